// Named text buffers: the session's chains of text blocks by name
// ("ActOnText", "JSONresult", ...), through which exporters hand their
// output to the script.
//
// The script layer implements the buffers with the session; the layers
// below it append through this entry.
#pragma once

#include <cstdint>

namespace vorta {

struct KeldoSession;

// Appends `count` bytes to the buffer `name`; `tag` 0 is plain text, 1 and 2
// mark a piece that names an attachment. Returns the bytes appended, 0 when
// the name, the count or the bytes are missing or no block can be had.
std::uint32_t AppendNamedText(KeldoSession* session, std::uint32_t count, const char* name,
                              const void* bytes, std::uint16_t tag);

}  // namespace vorta
