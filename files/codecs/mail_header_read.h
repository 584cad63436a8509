// Header values of a received message as text: folded lines joined, RFC
// 2047 encoded words decoded from their character sets, raw 8-bit bytes
// read as UTF-8 when they are, else as Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace vorta {

// The UTF-8 text of a raw header value (the part after the colon, line
// ends and continuations included); leading and trailing blanks dropped.
// An encoded word of a character set that cannot be converted stays as
// it is written.
std::string DecodeHeaderValue(std::string_view raw);

// Bytes of the character set named `charset` as UTF-8; the bytes as they
// are when the set cannot be converted.
std::string TextToUtf8(std::string_view bytes, const std::string& charset);

}  // namespace vorta
