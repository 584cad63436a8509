/*
 * Turns single characters of platform text into what the page can carry, and writes line breaks.
 * Callers measure a character with PlatformCharLength, pass those bytes to AppendSpecialChar, and
 * write the character by their own rules when it returns false. The choice between entity, numeric
 * reference, UTF-8 and untouched platform bytes follows the CharHtmlOptions, which CharOptionsOf
 * fills from the context. Two further functions decode a UTF-8 sequence and write it as a numeric
 * reference.
 */
#include "render/text/char_html.h"

#include <cstdio>

#include "htmlparse/streams/entities.h"
#include "platform/text/charset_ids.h"
#include "platform/text/platform_set.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"

namespace vorta {
namespace {

// Number of bytes that follow each lead byte; a byte below 0xC0 counts as a whole sequence.
constexpr std::uint8_t kTrailing[256] = {
#define R16(x) x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x
    R16(0), R16(0), R16(0), R16(0), R16(0), R16(0), R16(0), R16(0), R16(0), R16(0), R16(0), R16(0),
    R16(1), R16(1), R16(2), 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5
#undef R16
};
// What the marker bits of the lead and trailing bytes add up to, by number of trailing bytes. With
// one, they are (0xC0 << 6) + 0x80 = 0x3080.
constexpr std::uint32_t kOffsets[4] = {0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u};

void AppendUtf8(std::uint32_t cp, std::string* out) {
  if (cp < 0x80) {
    *out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out += static_cast<char>(0xC0 | (cp >> 6));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out += static_cast<char>(0xE0 | (cp >> 12));
    *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (cp >> 18));
    *out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A character beyond U+FFFF is stored as two Unicode-group characters, its
// surrogate halves; they are written as the one character they make. A unit
// whose low byte is zero is written with the zero marker before its high byte.
constexpr std::uint8_t kUnicodeGroup = 0x14;
constexpr std::uint8_t kZeroLowByte = 0xF6;
// High byte of the UTF-16 unit held in a Unicode-group character, or 0 for other text, which
// neither surrogate test matches. 14 D8 3D gives D8 from its second byte; 14 F6 D8 has a zero low
// byte and gives D8 from its third.
std::uint8_t UnitHighByte(std::string_view ch) {
  if (ch.size() < 3 || static_cast<std::uint8_t>(ch[0]) != kUnicodeGroup) return 0;
  const auto b = static_cast<std::uint8_t>(ch[1]);
  return b == kZeroLowByte ? static_cast<std::uint8_t>(ch[2]) : b;
}
bool IsHighSurrogateChar(std::string_view ch) { return (UnitHighByte(ch) & 0xFC) == 0xD8; }
bool IsLowSurrogateChar(std::string_view ch) { return (UnitHighByte(ch) & 0xFC) == 0xDC; }

void AppendReference(std::string_view ref, std::string* out) {
  *out += '&';
  *out += ref;
  *out += ';';
}

}  // namespace

void WriteLineBreak(RenderContext* c, bool clearAllowed, bool tight) {
  RenderWork* w = RunWork(c);
  const bool html = c->dialect == render_dialect::kHtml;
  // A pending clear that is not allowed here stays pending, and the next break that allows it
  // writes it.
  if (w == nullptr || w->floatClearPending == 0 || !clearAllowed) {
    // A break ends every paragraph: its four forms are fixed texts.
    if (tight) Emit(c, html ? "<br style=\"line-height:1px;\">" : "<br style=\"line-height:1px;\" />");
    else Emit(c, html ? "<br>" : "<br />");
    return;
  }
  if ((c->flags4 & rf4::kLogImprovements) != 0) ++w->improvementCount;
  if ((c->flags1 & rf1::kStandardFontTags) != 0) Emit(c, html ? "<br clear=\"all\">" : "<br clear=\"all\"/>");
  else EmitFormat(c, html ? "<br style=\"clear:both;%s\">" : "<br style=\"clear:both;%s\"/>", tight ? "line-height:1px;" : "");
  w->floatClearPending = 0;
}

std::uint32_t DecodeUtf8Sequence(const std::uint8_t* bytes, std::int32_t length) {
  if (bytes == nullptr || length <= 0) return 0;
  const std::uint32_t t = kTrailing[bytes[0]];
  if (static_cast<std::int32_t>(t) >= length || t > 3) return 0;
  // The bytes are summed with their marker bits, which come off in one subtraction at the end: C3
  // A9 gives 0x30C0 + 0xA9 = 0x3169, and less 0x3080 that is 0xE9.
  std::uint32_t cp = 0;
  for (std::uint32_t i = 0; i <= t; ++i) {
    cp += bytes[i];
    if (i < t) cp <<= 6;
  }
  return cp - kOffsets[t];
}

std::size_t WriteUtf8CharRef(const std::uint8_t* bytes, std::int32_t length, char* dest, std::size_t capacity) {
  if (dest == nullptr || capacity == 0) return 0;
  const std::uint32_t cp = DecodeUtf8Sequence(bytes, length);
  const int n = cp >= 32 ? std::snprintf(dest, capacity, "&#%lu;", static_cast<unsigned long>(cp))
                         : std::snprintf(dest, capacity, "?");
  if (n < 0) return 0;
  // snprintf returns the length it needed, not what it wrote: "&#233;" with a capacity of 4 leaves
  // "&#2", and the result is 3.
  return static_cast<std::size_t>(n) < capacity ? static_cast<std::size_t>(n) : capacity - 1;
}

CharHtmlOptions CharOptionsOf(const RenderContext* c, std::uint16_t symbolTable) {
  CharHtmlOptions o;
  o.charset = c->charset;
  o.symbolTable = symbolTable;
  o.xmlEntities = (c->flags3 & rf3::kXmlEntities) != 0;
  o.translated = (c->flags1 & rf1::kTranslate) != 0;
  o.trademarkFallback = (c->flags2 & rf2::kNoExtendedSpecials) == 0;
  return o;
}

std::uint32_t PlatformCharLength(std::string_view text) {
  if (text.empty()) return 1;
  const auto b = static_cast<std::uint8_t>(text[0]);
  if (b >= 0x20 && b <= 0x7D) return 1;
  const std::uint32_t n = TextCharLength(text);
  // Both halves are taken together, 3 + 3 = 6 bytes, so that the pair is converted as one
  // character.
  if (n == 3 && IsHighSurrogateChar(text) && text.size() >= 6 && IsLowSurrogateChar(text.substr(3))) return 6;
  // The result is never 0, so a loop that steps by this length moves on.
  return n == 0 || n > 5 ? 1 : n;
}

bool AppendSpecialChar(const CharHtmlOptions& o, std::string_view ch, std::string* out) {
  if (ch.empty()) return false;
  const auto lead = static_cast<std::uint8_t>(ch[0]);
  // Tested before the ASCII case, because under a symbol face even a letter byte may stand for a
  // symbol.
  if (ch.size() == 1 && o.symbolTable != 0) {
    if (const char* ref = SymbolFontEntity(lead, o.symbolTable, !o.xmlEntities && !o.preferNumeric)) {
      AppendReference(ref, out);
      return true;
    }
  }
  if (ch.size() == 1 && lead < 0x80) return false;
  // The platform set writes every control of several bytes in group 0x0F.
  if (lead == 0x0F && IsMarkupControl(TextCodePoint(ch))) {
    *out += ' ';
    return true;
  }
  // XML output in UTF-8 skips the entity lookup: the character goes out as platform bytes or as
  // UTF-8 instead.
  if (!(o.xmlEntities && o.charset == kCharsetUtf8)) {
    // The numeric form is asked for only where it is written.
    const bool numericWanted = o.xmlEntities || o.preferNumeric;
    char numeric[16];
    if (const char* name = FindEntityForChars(ch, numericWanted ? numeric : nullptr, sizeof numeric)) {
      AppendReference(numericWanted && numeric[0] != '\0' ? numeric : name, out);
      return true;
    }
  }
  if (o.translated) {  // the back end turns the platform bytes into the output set
    out->append(ch);
    return true;
  }
  std::uint32_t used = 0;
  const char32_t cp = TextCodePoint(ch, &used);
  if (o.charset == kCharsetUtf8) {
    AppendUtf8(static_cast<std::uint32_t>(cp), out);
  } else {
    char ref[16];
    std::snprintf(ref, sizeof ref, "&#%lu;", static_cast<unsigned long>(cp));
    *out += ref;
  }
  return true;
}

}  // namespace vorta
