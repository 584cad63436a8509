// The reader of configuration texts ("name: value" lines) and the
// consistency rules between the options; both may define tags, so they come
// after the tag dictionary.
#pragma once

#include <cstdint>

namespace vorta {

// The seven consistency rules, in order.
void ReconcileOptions();

// Reads "name: value" lines from a zero-terminated text and sets each named
// option; unknown names and lines without ":" are skipped.
void ReadConfigText(const char* text);
// Bad values met by the reader since the run began.
std::uint32_t BadOptionCount();

}  // namespace vorta
