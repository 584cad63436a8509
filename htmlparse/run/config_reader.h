// The reader of configuration texts ("name: value" lines); a tag list it
// reads defines tags, so it comes after the tag dictionary.
#pragma once

#include <cstdint>

namespace vorta {

// Reads "name: value" lines from a zero-terminated text and sets each named
// option; unknown names and lines without ":" are skipped.
void ReadConfigText(const char* text);

}  // namespace vorta
