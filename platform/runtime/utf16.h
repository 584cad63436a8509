// UTF-8 and UTF-16 conversion for script strings (which are UTF-16) and the
// host set (UTF-8). Ill-formed input becomes U+FFFD; nothing fails.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorta {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// The offset of the first byte of `text` that begins no well-formed UTF-8
// character (a stray continuation byte, an overlong form, a surrogate, a
// value beyond U+10FFFF, a cut sequence); npos when the text is well formed.
std::size_t Utf8IllFormedAt(std::string_view text);
// The longest prefix of `text` of at most `max` bytes that ends at a
// character boundary.
std::size_t Utf8CutLength(std::string_view text, std::size_t max);

}  // namespace vorta
