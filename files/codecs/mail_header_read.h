// Header values of a received message as text: folded lines joined, RFC
// 2047 encoded words decoded from their character sets, raw 8-bit bytes
// read as UTF-8 when they are, else as Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace vorta {

// The UTF-8 text of a raw header value (the part after the colon, line
// ends and continuations included), on one line (a line end an encoded
// word holds is a blank); leading and trailing blanks dropped.
// An encoded word is read in the set it names (NamedCharsetToUtf8).
std::string DecodeHeaderValue(std::string_view raw);

}  // namespace vorta
