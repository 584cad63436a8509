// The platform character set: LMBCS, as ICU's "LMBCS-1" reads and writes it.
//
// Every text inside items, records and platform calls is in this set. A
// character is one byte, or a group byte followed by one or two bytes:
//   1 byte   0x00, 0x09, 0x0A, 0x0D, 0x20-0x7F (ASCII), 0x80-0xFF (code
//            page 850, group 1: the Latin-1 letters), and the bytes ICU
//            takes as lone bytes: 0x07, 0x0C, 0x0E, 0x15-0x1F;
//   2 bytes  groups 0x01-0x06, 0x08, 0x0B, 0x0F (0x0F + byte: C0/C1 controls);
//   3 bytes  groups 0x10-0x13 (double-byte Asian sets) and 0x14 (UCS-2,
//            big-endian). A character outside the BMP is two 3-byte
//            characters, one per surrogate.
// Encoding follows ICU with three overrides, so that the fallbacks and entity
// matches that name these forms hold: U+20AC -> 14 20 AC, U+2122 -> 01 76,
// U+2026 -> 01 28 (ICU alone writes 03 80, 03 99, 03 85; it reads both).
// TAB, LF and CR stay single bytes; no encoded character holds a zero byte
// after its first. Every character has one form, the one it takes alone,
// whatever stands before it, so that equal texts have equal bytes. Han
// characters come out in group 0x10 whatever their language (no language
// hint is passed), unless that group lacks them.
//
// The services here need no translation handle: the set is fixed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/status.h"

namespace vorta {

// A character count that means "up to the NUL, terminator included".
constexpr std::uint16_t kAllChars = 65535;
// No byte limit (the text is NUL-terminated).
constexpr std::uint32_t kNoByteLimit = 0xFFFFFFFFu;

// Length of the character that starts with `lead` (1..3).
constexpr std::uint32_t TextLeadLength(std::uint8_t lead) {
  if (lead >= 0x10 && lead <= 0x14) return 3;
  if (lead >= 0x01 && lead <= 0x0F && lead != 0x07 && lead != 0x09 && lead != 0x0A &&
      lead != 0x0C && lead != 0x0D && lead != 0x0E)
    return 2;
  return 1;
}

// True when `b` starts a character of two or more bytes.
constexpr bool TextIsLeadByte(std::uint8_t b) { return TextLeadLength(b) > 1; }

// Byte length of the character at the start of `text`: 0 for an empty text,
// else 1..3, cut to what `text` holds (a character cut at the end gives the
// bytes that are left).
std::uint32_t TextCharLength(std::string_view text);

// Number of characters in `bytes` bytes (NUL bytes count as characters; a
// character cut at the end counts as one).
Status TextCharCount(const char* text, std::uint32_t bytes, std::uint32_t* outChars);

// Bytes taken by the first `chars` characters of a NUL-terminated text. The
// walk stops at a NUL, which is not counted; with kAllChars it walks up to
// the NUL and counts it. It never reads past a NUL or past `limit` bytes; a
// character cut by either counts with the bytes before the cut.
Status TextBytesOfChars(const char* text, std::uint16_t chars, std::uint32_t* outBytes,
                        std::uint32_t limit = kNoByteLimit);

// Code point of the character at the start of `text` (U+FFFD when it is
// malformed or cut; 0 for an empty text). A surrogate pair written as two
// characters is joined; `outLen` (optional) receives the bytes taken.
char32_t TextCodePoint(std::string_view text, std::uint32_t* outLen = nullptr);

// Platform text <-> UTF-16. Malformed or cut characters become
// U+FFFD; these never fail short of memory. No line-break handling.
std::u16string PlatformToUtf16(std::string_view text);
// Appends the text as UTF-8, without a UTF-16 copy of the whole: runs of
// plain bytes (ASCII, TAB, LF, CR) are copied as they are, a zero byte that
// starts a character becomes LF, and only the characters between the runs
// go through ICU. A surrogate without its pair becomes `loneSurrogate`
// (the UTF-8 output converter writes '?').
void AppendPlatformAsUtf8(std::string_view text, std::string* out, char32_t loneSurrogate = U'\uFFFD');
// The length of the leading run of plain bytes (those the same in both sets).
std::size_t PlainPrefixLength(std::string_view text);
std::string Utf16ToPlatform(std::u16string_view text);
// One Unicode character (below U+110000, no surrogate) in the platform set.
std::string CodePointToPlatform(char32_t code);

}  // namespace vorta
