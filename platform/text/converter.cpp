/*
 * Converts text between the platform set, UTF-8 and the set a converter was opened for, and
 * measures text in whole characters. CharsetConverterOpen must succeed first; the other calls on a
 * converter report failure while it has no state. Conversions pass through UTF-16 or straight to
 * UTF-8 and build the whole result in memory, and CharsetConvert then cuts it to the caller's
 * buffer at a character boundary. Opened state carries two ICU converters, one for converting and
 * one for stepping.
 */
#include "platform/text/converter.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/text/charset_ids.h"
#include "platform/text/icu_util.h"
#include "platform/text/text_status.h"

namespace vorta {

// Both ICU converters stay null for CharsetKind::Platform, so the kind has to be tested before
// either is used. They hold decoding state and change even through a const CharsetConverter, so
// one converter must not serve two threads at once.
struct CharsetConverterState {
  std::uint16_t id = 0;
  CharsetKind kind = CharsetKind::Unsupported;
  IcuConverter icu;      // CharsetKind::Icu only
  IcuConverter walker;   // the same set, for stepping through characters
  unsigned nulBytes = 1;  // width of the terminator in the set
};

namespace {

enum class Direction { FromPlatform, ToPlatform, ToUtf8 };

// Only the direction bits are read; the other bits of the words callers
// pass (0x80, 0x20) change nothing here.
bool DirectionOf(std::uint16_t flags, Direction* dir) {
  const bool from = (flags & 0x10) != 0;
  const bool to = (flags & kConvToPlatform) != 0;
  const bool utf8 = (flags & kConvToUtf8) != 0;
  // Exactly one direction bit may be set. None, or two together, is refused and `dir` stays unset.
  if (from + to + utf8 != 1) return false;
  *dir = from ? Direction::FromPlatform : to ? Direction::ToPlatform : Direction::ToUtf8;
  return true;
}

// EUC-KR and ISO-2022-KR share the Korean id; the 7-bit form announces
// itself with ESC $ ) C before its first shift.
constexpr std::uint16_t kCharsetKorean = 3303;
constexpr std::string_view kIso2022KrMark = "\x1b$)C";

// Decodes bytes of the converter's set to UTF-16. The mark is looked for anywhere in the source,
// and a hit opens an ISO-2022-KR converter for this call alone, because the EUC-KR one does not
// read shift sequences.
bool DecodeSource(CharsetConverterState& s, std::string_view src, std::u16string* units) {
  if (s.kind == CharsetKind::Platform) {
    *units = PlatformToUtf16(src);
    return true;
  }
  if (s.id == kCharsetKorean && src.find(kIso2022KrMark) != std::string_view::npos) {
    const IcuConverter iso = OpenIcuConverter("ISO-2022-KR");
    return iso != nullptr && IcuDecode(iso.get(), src, units);
  }
  return IcuDecode(s.icu.get(), src, units);
}

// `references` matters for ICU sets only; the platform set ignores it.
bool EncodeTarget(CharsetConverterState& s, std::u16string_view units, bool references, std::string* out) {
  if (s.kind == CharsetKind::Platform) {
    *out = Utf16ToPlatform(units);
    return true;
  }
  return references ? IcuEncodeWithReferences(s.icu.get(), units, out) : IcuEncode(s.icu.get(), units, out);
}

// Length of the whole characters of `text` that fit in `max` bytes. Every
// character of `text` is complete (it is our own output).
std::uint32_t WholePrefix(const std::string& text, std::uint32_t max,
                          std::uint32_t (*charLen)(std::string_view)) {
  std::uint32_t pos = 0;
  while (pos < text.size()) {
    const std::uint32_t len = charLen(std::string_view(text).substr(pos));
    // With characters of 1, 3 and 1 bytes and max 3, the first fits, the second would end at 4,
    // and the result is 1. A zero length ends the loop, which would otherwise stand still.
    if (len == 0 || pos + len > max) break;
    pos += len;
  }
  return pos;
}

// As WholePrefix, but with ICU finding the character lengths, and a character cut off by the end
// of the text is left out. Six bytes of UTF-16LE letters with max 3 give 2.
std::uint32_t IcuWholePrefix(UConverter* conv, const char* text, std::uint32_t size,
                             std::uint32_t max) {
  // An earlier call may have stopped in the middle of a text, and a shift state left over from it
  // would misread this one.
  ucnv_resetToUnicode(conv);
  std::uint32_t pos = 0;
  while (pos < size) {
    UChar32 cp = 0;
    bool cut = false;
    const std::uint32_t len = IcuNextChar(conv, text + pos, text + size, &cp, &cut);
    if (len == 0 || cut || pos + len > max) break;
    pos += len;
  }
  return pos;
}

// Bytes before the first terminator of `text`, plus the terminator, looked
// for within `limit` bytes.
std::uint32_t TerminatedSize(const char* text, std::uint32_t limit, unsigned nulBytes) {
  std::uint32_t pos = 0;
  if (nulBytes == 2) {
    // Steps by whole units, so zero bytes of two neighbours are not taken for a terminator: 41 00
    // 00 01 is U+0041 U+0100, and its middle zeros never form a pair.
    for (; pos + 1 < limit; pos += 2) {
      if (text[pos] == 0 && text[pos + 1] == 0) return pos + 2;
    }
    // No terminator within reach: the whole limit counts as text.
    return limit;
  }
  for (; pos < limit; ++pos) {
    if (text[pos] == 0) return pos + 1;
  }
  return limit;
}

}  // namespace

// Defined here, where CharsetConverterState is complete, so that its state can be destroyed.
CharsetConverter::CharsetConverter() = default;
CharsetConverter::~CharsetConverter() = default;

std::uint16_t CharsetConverter::id() const { return state_ ? state_->id : 0; }

// Any state `out` had is dropped first, and the new one is stored only when everything has opened.
// A failed open therefore leaves the converter empty, not on its former set.
Status CharsetConverterOpen(std::uint16_t charsetId, CharsetConverter* out) {
  if (out == nullptr) return st::kBadArgument;
  out->state_.reset();
  const CharsetSet set = CharsetLookup(charsetId);
  if (set.kind == CharsetKind::Unsupported) return st::kCharsetUnsupported;
  auto state = std::make_unique<CharsetConverterState>();
  state->id = charsetId;
  state->kind = set.kind;
  if (set.kind == CharsetKind::Icu) {
    // Table names are literals, so they are NUL-terminated.
    state->icu = OpenIcuConverter(set.icuName.data());
    state->walker = OpenIcuWalker(set.icuName.data());
    if (state->icu == nullptr || state->walker == nullptr) return st::kCharsetUnsupported;
    // Only the 16-bit set ends its text with two zero bytes; a one-byte search there would stop
    // inside the first ASCII letter.
    state->nulBytes = charsetId == kCharsetUnicode ? 2 : 1;
  }
  out->state_ = std::move(state);
  return st::kOk;
}

void CharsetConverterFree(CharsetConverter* conv) {
  if (conv != nullptr) conv->state_.reset();
}

// `inCapOutLen` brings the room at `dst` and takes back the bytes written, without a terminator.
// On kBufferTooSmall it holds the size of the prefix that fitted, not the size needed. The other
// errors leave it and `dst` untouched.
Status CharsetConvert(const CharsetConverter& conv, std::uint16_t flags, const char* src,
                      std::uint32_t srcLen, char* dst, std::uint32_t* inCapOutLen) {
  CharsetConverterState* s = conv.state();
  if (s == nullptr) return st::kBadHandle;
  if (inCapOutLen == nullptr || (src == nullptr && srcLen != 0) ||
      (dst == nullptr && *inCapOutLen != 0))
    return st::kBadArgument;
  Direction dir;
  if (!DirectionOf(flags, &dir)) return st::kConvertFlags;

  const std::string_view source(src == nullptr ? "" : src, srcLen);
  std::u16string units;
  std::string out;
  bool ok = true;
  std::uint32_t (*charLen)(std::string_view) = nullptr;  // null: the converter's set
  switch (dir) {
    case Direction::FromPlatform:
      units = PlatformToUtf16(source);
      ok = EncodeTarget(*s, units, (flags & kConvCharRefs) != 0, &out);
      // Platform output is measured by its own character lengths; for an ICU set charLen stays
      // null and the walker measures.
      if (s->kind == CharsetKind::Platform) charLen = TextCharLength;
      break;
    case Direction::ToPlatform:
      ok = DecodeSource(*s, source, &units);
      out = Utf16ToPlatform(units);
      charLen = TextCharLength;
      break;
    case Direction::ToUtf8:
      ok = DecodeSource(*s, source, &units) && IcuUtf16ToUtf8(units, &out);
      charLen = Utf8CharLength;
      break;
  }
  if (!ok) return st::kConvertFailed;

  const std::uint32_t cap = *inCapOutLen;
  std::uint32_t n = static_cast<std::uint32_t>(out.size());
  Status status = st::kOk;
  if (n > cap) {
    n = charLen != nullptr ? WholePrefix(out, cap, charLen)
                           : IcuWholePrefix(s->walker.get(), out.data(), n, cap);
    status = st::kBufferTooSmall;
  }
  // The source has been read completely by now, so `dst` may overlap `src`. The test also keeps a
  // null `dst` with capacity 0 away from memmove.
  if (n != 0) std::memmove(dst, out.data(), n);
  *inCapOutLen = n;
  return status;
}

// Counts the bytes of the first `chars` characters, or of the text with its terminator for
// kAllChars. For "ab" in a one-byte set, kAllChars gives 3, a count of 5 gives 2 and a count of 1
// gives 1.
Status CharsetBytesOfChars(const CharsetConverter& conv, const char* text, std::uint16_t chars,
                           std::uint32_t* outBytes, std::uint32_t limit) {
  CharsetConverterState* s = conv.state();
  if (s == nullptr) return st::kBadHandle;
  if (s->kind == CharsetKind::Platform) return TextBytesOfChars(text, chars, outBytes, limit);
  if (text == nullptr || outBytes == nullptr) return st::kBadArgument;

  // The end is fixed before stepping, so the walker never reads past the terminator or `limit`.
  const std::uint32_t size = TerminatedSize(text, limit, s->nulBytes);
  UConverter* walker = s->walker.get();
  ucnv_resetToUnicode(walker);
  std::uint32_t pos = 0;
  for (std::uint32_t n = 0; pos < size && (chars == kAllChars || n < chars); ++n) {
    UChar32 cp = 0;
    const std::uint32_t len = IcuNextChar(walker, text + pos, text + size, &cp);
    if (len == 0) break;
    // The terminator is included only for kAllChars; a numbered request stops in front of it.
    if (cp == 0) {
      if (chars == kAllChars) pos += len;
      break;
    }
    pos += len;
  }
  *outBytes = pos;
  return st::kOk;
}

// Finds the longest run of whole characters within both `maxBytes` and `textLen`. Cutting a text
// at the result splits no character.
Status CharsetWholeCharBytes(const CharsetConverter& conv, const char* text,
                             std::uint32_t textLen, std::uint32_t maxBytes,
                             std::uint32_t* outBytes) {
  CharsetConverterState* s = conv.state();
  if (s == nullptr) return st::kBadHandle;
  if (outBytes == nullptr || (text == nullptr && textLen != 0)) return st::kBadArgument;
  if (s->kind == CharsetKind::Platform) {
    std::uint32_t pos = 0;
    while (pos < textLen) {
      // The length comes from the lead byte alone, so a last character whose bytes are not all
      // present shows up only in the comparison with textLen.
      const std::uint32_t len = TextLeadLength(static_cast<std::uint8_t>(text[pos]));
      if (pos + len > maxBytes || pos + len > textLen) break;
      pos += len;
    }
    *outBytes = pos;
    return st::kOk;
  }
  *outBytes = textLen == 0 ? 0 : IcuWholePrefix(s->walker.get(), text, textLen, maxBytes);
  return st::kOk;
}

// The name is copied because ICU wants it NUL-terminated. `out` is replaced only on success.
bool DecodeNamedCharsetToUtf8(std::string_view name, std::string_view bytes, std::string* out) {
  const std::string icuName(name);
  IcuConverter conv = OpenIcuConverter(icuName.c_str());
  std::string utf8;
  if (conv == nullptr || !IcuDecodeToUtf8(conv.get(), bytes, &utf8)) return false;
  *out = std::move(utf8);
  return true;
}

// Asks ICU which converter the name opens instead of comparing spellings, so aliases of UTF-8
// count too.
bool NamesUtf8(std::string_view name) {
  const std::string icuName(name);
  const IcuConverter conv = OpenIcuConverter(icuName.c_str());
  return conv != nullptr && ucnv_getType(conv.get()) == UCNV_UTF8;
}

bool WellFormedUtf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<std::int64_t>(bytes.size());
  for (std::int64_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    // U8_NEXT gives a negative value for overlong forms, surrogates and sequences cut short, so C0
    // 80 fails. An empty text passes.
    if (c < 0) return false;
  }
  return true;
}

// Takes the same Korean branch as DecodeSource, but ICU sets go to UTF-8 without UTF-16 units in
// between. A change to the detection belongs in both places.
bool CharsetToUtf8(const CharsetConverter& conv, std::string_view bytes, std::string* out) {
  CharsetConverterState* s = conv.state();
  if (s == nullptr) return false;
  if (s->kind == CharsetKind::Platform) return IcuUtf16ToUtf8(PlatformToUtf16(bytes), out);
  if (s->id == kCharsetKorean && bytes.find(kIso2022KrMark) != std::string_view::npos) {
    const IcuConverter iso = OpenIcuConverter("ISO-2022-KR");
    return iso != nullptr && IcuDecodeToUtf8(iso.get(), bytes, out);
  }
  return IcuDecodeToUtf8(s->icu.get(), bytes, out);
}

}  // namespace vorta
