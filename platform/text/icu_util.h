// ICU converter helpers shared by the text services (internal to this area).
#pragma once

#include <unicode/ucnv.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vorta {

struct IcuConverterCloser {
  void operator()(UConverter* conv) const { ucnv_close(conv); }
};
using IcuConverter = std::unique_ptr<UConverter, IcuConverterCloser>;

// Opens a converter by ICU name, or gives null. Unconvertible characters
// come out as "?" in the target set, which is what callers test for.
IcuConverter OpenIcuConverter(const char* name);

// Opens a converter for stepping through characters (IcuNextChar): it
// stops at malformed bytes instead of substituting, so cut characters show.
IcuConverter OpenIcuWalker(const char* name);

// Whole-text conversions through `conv` (reset first). Malformed input
// becomes substitutes. False only when ICU fails outright.
bool IcuDecode(UConverter* conv, std::string_view bytes, std::u16string* out);
// The same bytes straight into UTF-8, in pieces through a small pivot: no
// text of UTF-16 as long as the source is made.
bool IcuDecodeToUtf8(UConverter* conv, std::string_view bytes, std::string* out);
bool IcuEncode(UConverter* conv, std::u16string_view units, std::string* out);
// The same, with a decimal character reference ("&#252;") for each
// character the set lacks instead of "?": for markup.
bool IcuEncodeWithReferences(UConverter* conv, std::u16string_view units, std::string* out);

// UTF-8 <-> UTF-16; malformed input becomes U+FFFD, or `substitute`.
bool IcuUtf8ToUtf16(std::string_view bytes, std::u16string* out);
bool IcuUtf16ToUtf8(std::u16string_view units, std::string* out, UChar32 substitute = 0xFFFD);

// Bytes of the UTF-8 character at the start of `bytes` (1..4, cut to what
// is there; a stray byte counts as one).
std::uint32_t Utf8CharLength(std::string_view bytes);

// Steps one character of a text in the set of `walker` (from
// OpenIcuWalker), which the caller reset at the start of the text. Gives
// the bytes taken (at least 1 when p < end, unless only a shift sequence
// was left) and the code point: U+FFFD for a malformed character,
// U_SENTINEL when no character was left. `cut` (optional) tells a
// character cut by `end`.
std::uint32_t IcuNextChar(UConverter* walker, const char* p, const char* end, UChar32* cp,
                          bool* cut = nullptr);

}  // namespace vorta
