// Character-set converters: text between the platform set and the set of a
// character-set id (see charset_ids.h).
//
// A converter is made for an id, used with a flag word that gives the
// direction, and freed (or dropped: it frees itself). An unsupported id
// fails with st::kCharsetUnsupported; callers then copy the text unchanged.
//
// Flag words (only the direction bits 0x10, 0x08 and 0x0100 are read; one
// of them must be set):
//   kConvFromPlatform 0x90  platform set -> converter's set
//   kConvCharToUtf8   0x30  the same direction, as passed for one character
//                           into a UTF-8 converter
//   kConvToPlatform   0x08  converter's set -> platform set
//   kConvToUtf8       0x100 converter's set -> UTF-8 (for MIME text)
// With kConvFromPlatform, kConvCharRefs (0x200) writes a character the
// target set lacks as a decimal character reference ("&#20320;"), for
// markup. Otherwise a character the target set lacks becomes "?"; malformed source bytes
// become the target's substitute (U+FFFD or "?"). Zero bytes are kept.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/status.h"
#include "platform/text/platform_set.h"

namespace vorta {

constexpr std::uint16_t kConvFromPlatform = 0x90;
constexpr std::uint16_t kConvCharToUtf8 = 0x30;
constexpr std::uint16_t kConvToPlatform = 0x08;
constexpr std::uint16_t kConvToUtf8 = 0x0100;
constexpr std::uint16_t kConvCharRefs = 0x0200;

struct CharsetConverterState;

// Owns one converter and frees it.
class CharsetConverter {
 public:
  CharsetConverter();
  ~CharsetConverter();
  CharsetConverter(const CharsetConverter&) = delete;
  CharsetConverter& operator=(const CharsetConverter&) = delete;

  bool valid() const { return state_ != nullptr; }
  std::uint16_t id() const;  // 0 when not open
  CharsetConverterState* state() const { return state_.get(); }  // for this area

 private:
  friend Status CharsetConverterOpen(std::uint16_t charsetId, CharsetConverter* out);
  friend void CharsetConverterFree(CharsetConverter* conv);
  std::unique_ptr<CharsetConverterState> state_;
};

// Makes a converter for `charsetId` into *out (an open one is freed first).
// 65535 is the host set, 160 16-bit Unicode (UTF-16LE), 256-258 the platform
// set. Fails with st::kCharsetUnsupported (out left closed).
Status CharsetConverterOpen(std::uint16_t charsetId, CharsetConverter* out);

// Frees the converter; it is closed afterwards. Safe on a closed one.
void CharsetConverterFree(CharsetConverter* conv);

// Converts `srcLen` bytes of `src` in the direction of `flags` into `dst`.
// *inCapOutLen holds the capacity of `dst` and receives the output length
// (no terminator is written or counted). When the output does not fit, the
// whole characters that fit are written, *inCapOutLen receives their length
// and the call fails with st::kBufferTooSmall. src and dst may overlap.
// Other failures: st::kBadHandle (closed converter), st::kConvertFlags,
// st::kBadArgument (null pointers), st::kConvertFailed.
Status CharsetConvert(const CharsetConverter& conv, std::uint16_t flags, const char* src,
                      std::uint32_t srcLen, char* dst, std::uint32_t* inCapOutLen);

// Bytes taken by the first `chars` characters of a NUL-terminated text in
// the converter's set; kAllChars walks up to the NUL and counts it (two zero
// bytes in UTF-16). Never reads past the NUL or `limit` bytes. For text in
// the platform set use TextBytesOfChars.
Status CharsetBytesOfChars(const CharsetConverter& conv, const char* text, std::uint16_t chars,
                           std::uint32_t* outBytes, std::uint32_t limit = kNoByteLimit);

// Longest prefix of at most `maxBytes` of `text` (in the converter's set)
// that holds only whole characters; 0 when the first character is longer.
Status CharsetWholeCharBytes(const CharsetConverter& conv, const char* text,
                             std::uint32_t textLen, std::uint32_t maxBytes,
                             std::uint32_t* outBytes);

// Bytes in the character set of `name` (a name or alias as pages and
// messages give them: "shift_jis", "windows-1251", "UTF-16BE", ...) decoded
// into UTF-8, each malformed sequence as U+FFFD. False, with `out` left as
// it was, when no set has the name.
bool DecodeNamedCharsetToUtf8(std::string_view name, std::string_view bytes, std::string* out);

// True when `name` names UTF-8 (any of its aliases).
bool NamesUtf8(std::string_view name);

// True when `bytes` is well-formed UTF-8: what decoding it as UTF-8 would
// give back byte for byte.
bool WellFormedUtf8(std::string_view bytes);

// The length of the well-formed UTF-8 character `bytes` starts with; 0 when
// it starts with none (or is empty). Inline: text readers ask it of every
// character.
inline std::size_t Utf8CharAt(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong form
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  const auto second = static_cast<unsigned char>(bytes[1]);
  if (second < low || second > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return 0;
  return length;
}

// The whole of `bytes`, in the set of the converter, as UTF-8 (malformed
// sequences as U+FFFD); false when it cannot be converted.
bool CharsetToUtf8(const CharsetConverter& conv, std::string_view bytes, std::string* out);

}  // namespace vorta
