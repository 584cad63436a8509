/*
 * Turns font texts from HTML attributes and CSS into face ids, point sizes, highlight flags and
 * attribute bits. A face name is tried against the fixed names where the caller allows it, and
 * then against the item's font table, which may gain an entry; FaceFromAttribute also keeps a
 * cache of names in the import context. The font shorthand works on a copy of its text: words and
 * size are blanked out as they are read, and what remains supplies the family. Sizes pass through
 * Points, which keeps them within a byte and above 0.
 */
#include "htmlimport/styles/font_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/base/text.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/styles/css_units.h"
#include "htmlimport/context/document_text.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/fonts/note_fonts.h"

namespace vorta {

namespace {

constexpr std::size_t kFaceNameLimit = 32;
constexpr float kPixelPoints = 0.77f;  // points per pixel, as the import has always read them

struct NamedFace {
  const char* name;
  std::uint8_t face;
};
constexpr NamedFace kAttributeFaces[] = {
    {"sans-serif", 1}, {"Default Sans Serif", 1}, {"Swiss", 1}, {"serif", 0},
    {"Default Serif", 0}, {"Roman", 0}, {"Default MultiLingual", 2}, {"Courier", 4},
    {"Default Monospace", 4}, {"Default User Interface", 3},
};
// "monospace" stands here but not in the attribute table, so as an attribute that name goes on to
// the cache and the item's font table.
constexpr NamedFace kCssFaces[] = {
    {"serif", 0}, {"Roman", 0}, {"Default Serif", 0}, {"sans-serif", 1}, {"swiss", 1},
    {"Default Sans Serif", 1}, {"monospace", 4}, {"Courier", 4}, {"Default Monospace", 4},
};

struct Highlight {
  const char* value;
  std::uint16_t flags;
};
// Rows are compared as whole texts, so each spelling with or without blanks needs its own;
// "rgb(255,255, 194)" matches none.
constexpr Highlight kHighlights[] = {
    {"#ffffc2", 0x8000}, {"rgb(255,255,194)", 0x8000}, {"rgba(255,255,194,0.7)", 0x8000},
    {"rgb(255, 255, 194)", 0x8000}, {"yellow", 0x8000}, {"green", 0x8000},
    {"#ffe0e6", 0x4000}, {"rgb(255,224,230)", 0x4000}, {"rgba(255,224,230,0.7)", 0x4000},
    {"rgb(255, 224, 230)", 0x4000}, {"pink", 0x4000}, {"red", 0x4000},
    {"#e0ffff", 0x2000}, {"rgb(224,255,255)", 0x2000}, {"rgba(224,255,255,0.7)", 0x2000},
    {"rgb(224, 255, 255)", 0x2000}, {"blue", 0x2000}, {"aqua", 0x2000},
};

template <std::size_t N>
int NamedFaceOf(const NamedFace (&table)[N], std::string_view name) {
  for (const NamedFace& row : table)
    if (AsciiEqualNoCase(name, row.name)) return row.face;
  // No match is -1 because 0 is a real face here, that of "serif".
  return -1;
}

ItemBase* TargetItem(OperationState* state) { return state != nullptr ? StateItem(state) : nullptr; }

// The id of a face of the item's font table, added when missing; `current`
// when the item cannot give one. The page's name is in the page's set, the
// table's in the platform's.
std::uint8_t ItemFace(OperationState* state, ImportHtmlContext* context, std::string_view pageName,
                      std::uint8_t current) {
  ItemBase* item = TargetItem(state);
  if (item == nullptr || pageName.empty()) return current;
  const std::string name = context != nullptr ? ImportTextToPlatform(context, pageName) : std::string(pageName);
  if (item->state != nullptr) {
    const FontTable& table = item->state->fontTable;
    // The table is searched before a face is added, so a known name keeps its id. The loop stops
    // at kFontTableSize even if `count` is larger.
    for (std::uint16_t i = 0; i < std::min<std::uint16_t>(table.count, kFontTableSize); ++i)
      if (AsciiEqualNoCase(table.faces[i].name.data(), name)) return table.faces[i].id;
  }
  // Adding a face requires a connected item. An id of 0 from the call below counts as failure and
  // keeps the current face.
  if (item->isConnected == 0) return current;
  const std::uint32_t id = FontIdForFace(item, name.c_str(), 0);
  return id != 0 ? static_cast<std::uint8_t>(id) : current;
}

// `drop` is a set of characters, not a word: with a blank and both quotes in it, " 'Courier' "
// becomes "Courier".
std::string_view TrimAny(std::string_view text, std::string_view drop) {
  while (!text.empty() && drop.find(text.front()) != std::string_view::npos) text.remove_prefix(1);
  while (!text.empty() && drop.find(text.back()) != std::string_view::npos) text.remove_suffix(1);
  return text;
}

// strtof needs a terminating zero, which a view need not have, hence the copy of up to 64
// characters. A text without a number gives 0.
float LeadingNumber(std::string_view value) {
  const std::string text(value.substr(0, 64));
  return std::strtof(text.c_str(), nullptr);
}

long LeadingInteger(std::string_view value) {
  const std::string text(value.substr(0, 64));
  return std::strtol(text.c_str(), nullptr, 10);
}

// The clamp comes before the cast, since a double outside the byte's range must not be converted.
// A value of 0 becomes 1 point.
std::uint8_t Points(double value) { return static_cast<std::uint8_t>(std::clamp(value, 1.0, 255.0)); }
// Halves go up: "12px" is 12 x 0.77 = 9.24 and gives 9, while 9.5 gives 10.
std::uint8_t RoundedPoints(float value) { return Points(std::floor(value + 0.5f)); }

// Blanks out the first occurrence of a word (ignoring case) in the copy;
// true when there was one.
bool TakeWord(std::string& text, const char* word) {
  char* at = StrFindNoCase(text.data(), word);
  if (at == nullptr) return false;
  // Blanks of the same length keep the neighbouring words apart and stop ShorthandFamily from
  // taking the word for a family.
  std::memset(at, ' ', std::strlen(word));
  return true;
}

// The shorthand's size: the number directly before the first unit found
// (its digits, or with `decimal` the whole decimal number); true when one
// was found.
bool TakeShorthandSize(ImportHtmlContext* context, std::string& text, FontId* font, bool decimal) {
  // Units are tried in this order wherever they stand in the text, and one size is taken per call.
  for (const char* unit : {"pt", "px", "pc", "em"}) {
    char* at = StrFindNoCase(text.data(), unit);
    if (at == nullptr) continue;
    char* digits = at;
    // Walks back from the unit: in "1.5em" it collects "1.5" with `decimal`, otherwise "5".
    while (digits > text.data() && ((digits[-1] >= '0' && digits[-1] <= '9') || (decimal && digits[-1] == '.')))
      --digits;
    const std::string number(digits, at);
    const double n = decimal ? std::strtod(number.c_str(), nullptr)
                             : static_cast<double>(std::strtol(number.c_str(), nullptr, 10));
    // The second letter alone tells the four units apart; the default case is "em".
    switch (unit[1]) {
      case 't': font->pointSize = Points(std::trunc(n)); break;                                 // pt
      case 'x': font->pointSize = RoundedPoints(static_cast<float>(n) * kPixelPoints); break;  // px
      case 'c': font->pointSize = Points(std::trunc(n) * 12.0); break;                          // pc
      default: {
        // With a base size of 10, "1.5em" gives 15. A product below 2 becomes 2, whereas the other
        // units can go down to 1.
        const float product = static_cast<float>(context->basePtSize) * static_cast<float>(n);
        font->pointSize = product < 2.0f ? 2 : RoundedPoints(product);
      }
    }
    // Covers the number and the two letters of the unit, four characters for "12pt".
    std::memset(digits, ' ', static_cast<std::size_t>(at - digits) + 2);
    return true;
  }
  return false;
}

std::string ShorthandFamily(std::string_view rest) {
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r' || rest.front() == '\n'))
    rest.remove_prefix(1);
  std::string_view family;
  if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
    // A quoted family runs to the next mark of the same kind, so it may hold commas; without a
    // closing mark the whole rest is taken. An unquoted one ends at the first comma.
    const std::size_t close = rest.find(rest.front(), 1);
    family = rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
  } else {
    family = rest.substr(0, rest.find(','));
  }
  while (!family.empty() && family.back() == ' ') family.remove_suffix(1);
  return std::string(family);
}

}  // namespace

std::uint8_t FaceFromAttribute(OperationState* state, ImportHtmlContext* context, std::string_view value,
                               std::uint8_t current) {
  // The cut comes before the search for a comma, so a comma after the first 32 characters has no
  // effect.
  value = value.substr(0, kFaceNameLimit);
  value = TrimAny(value.substr(0, value.find(',')), " '\"");
  const int standard = NamedFaceOf(kAttributeFaces, value);
  if (standard >= 0) return static_cast<std::uint8_t>(standard);
  if (value.empty()) return current;
  // A cached name skips the text conversion and the font table search. `context` must not be null
  // here, though ItemFace accepts that.
  for (std::uint16_t i = 0; i < context->faceCacheCount && i < import_html::kFaceCacheSize; ++i)
    if (AsciiEqualNoCase(context->faceCacheNames[i], value)) return context->faceCacheIds[i];
  const std::string name(value);
  const std::uint8_t id = ItemFace(state, context, name, current);
  // ItemFace returns `current` on failure too, so an equal id may not belong to this name and is
  // not cached. Once the cache is full, further names are looked up each time.
  if (context->faceCacheCount < import_html::kFaceCacheSize && id != current) {
    const std::size_t slot = context->faceCacheCount++;
    std::snprintf(context->faceCacheNames[slot], import_html::kFaceNameSize, "%s", name.c_str());
    context->faceCacheIds[slot] = id;
  }
  return id;
}

std::uint8_t FaceFromCssFamily(OperationState* state, ImportHtmlContext* context, std::string_view family,
                               std::uint8_t current, bool generic) {
  // The font shorthand passes false, so its "serif" is looked up by that name in the item's font
  // table.
  if (generic) {
    const int standard = NamedFaceOf(kCssFaces, family);
    if (standard >= 0) return static_cast<std::uint8_t>(standard);
  }
  return ItemFace(state, context, family, current);
}

std::uint8_t CssSizeToPoints(ImportHtmlContext* context, std::string_view v, const FontId& font,
                             const SizeRules& rules) {
  if (v.empty()) return font.pointSize;
  if (AsciiContainsNoCase(v, "px")) return RoundedPoints(LeadingNumber(v) * kPixelPoints);
  if (AsciiContainsNoCase(v, "pt")) {
    // The whole part counts, so "10.5pt" is 10. With roundtripPoints, "10pt" in superscript is
    // 12.5, cut to 12.
    const long n = LeadingInteger(v);
    if (rules.roundtripPoints && (font.attributes & (kAttrSuperscript | kAttrSubscript)) != 0)
      return Points(std::trunc(static_cast<double>(n) * 1.25));
    return Points(static_cast<double>(n));
  }
  if (AsciiContainsNoCase(v, "pc")) return RoundedPoints(LeadingNumber(v) * 12.0f);
  if (AsciiContainsNoCase(v, "em")) {
    const float product = static_cast<float>(context->basePtSize) * LeadingNumber(v);
    return product < 2.0f ? 2 : RoundedPoints(product);
  }
  const char first = v.front();
  // Keywords are tested after the units, so a text reaching this point holds none of the four. An
  // unknown word keeps the font's own size.
  if ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')) {
    const std::string text(v);
    return Points(CssFontSizeToPoints(context, text.c_str(), font.pointSize));
  }
  // The caller has to set percentBase: "150%" of 10 is 15, but the default base of 0 yields 0,
  // which Points raises to 1.
  if (AsciiContainsNoCase(v, "%"))
    return Points(std::trunc(static_cast<double>(rules.percentBase) * static_cast<double>(LeadingNumber(v)) / 100.0));
  return Points(static_cast<double>(LeadingInteger(v)));
}

std::uint16_t HighlightFlags(std::string_view value) {
  for (const Highlight& row : kHighlights)
    if (AsciiEqualNoCase(value, row.value)) return row.flags;
  return 0;
}

bool ApplyFontShorthand(OperationState* state, ImportHtmlContext* context, std::string_view value, FontId* font,
                        const ShorthandRules& rules) {
  // The family is whatever remains in this copy, so it has to be read after the words and the size
  // are blanked out.
  std::string text(value);
  bool changed = false;
  const auto clear = [&](std::uint8_t bits) { font->attributes &= static_cast<std::uint8_t>(~bits); };
  if (TakeWord(text, "none")) {
    clear(kAttrUnderline | kAttrStrike);
    changed = true;
  }
  // Clearing comes before setting, so "normal bold" ends up bold in whichever order the words
  // stand.
  if (TakeWord(text, "normal")) {
    clear(kAttrBold | kAttrItalic);
    changed = true;
  } else if (TakeWord(text, "lighter")) {
    clear(rules.lighterClearsItalic ? kAttrBold | kAttrItalic : kAttrBold);
    changed = true;
  }
  if (TakeWord(text, "italic")) {
    font->attributes |= kAttrItalic;
    changed = true;
  }
  // "bolder" has to be tried first: blanking "bold" out of it would leave "er", which would then
  // be read as part of the family.
  if (TakeWord(text, "bolder") || TakeWord(text, "bold")) {
    font->attributes |= kAttrBold;
    changed = true;
  }
  if (TakeShorthandSize(context, text, font, rules.decimalSize)) changed = true;
  const std::string family = ShorthandFamily(text);
  if (!family.empty()) {
    // A family counts as a change even when the lookup gives back the current face.
    font->face = FaceFromCssFamily(state, context, family, font->face, false);
    changed = true;
  }
  return changed;
}

}  // namespace vorta
