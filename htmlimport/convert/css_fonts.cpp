#include "htmlimport/convert/css_fonts.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/base/text.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/colors/palette_table.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/convert/convert_support.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/styles/font_rules.h"
#include "htmlparse/clean/style_props.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr std::uint8_t kCssHeadingSizes[import_html::kHeadingCount] = {20, 16, 12, 10, 9, 7};
constexpr std::uint8_t kBlueIndex = 4;
constexpr std::uint8_t kMonospaceFace = 4;
constexpr std::size_t kShorthandText = 79;

int Distance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (int shift = 0; shift < 24; shift += 8)
    sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
  return sum;
}

// The heading level 1 to 6 of an element name, or 0.
int HeadingLevel(std::string_view name) {
  if (name.size() < 2 || (name[0] != 'h' && name[0] != 'H') || name[1] < '1' || name[1] > '6') return 0;
  return name[1] - '0';
}

void SetBits(FontId* font, std::uint8_t bits) { font->attributes |= bits; }
void ClearBits(FontId* font, std::uint8_t bits) { font->attributes &= static_cast<std::uint8_t>(~bits); }

struct FontBuild {
  ImportHtmlContext* context;
  OperationState* state;
  FontId* font;
  std::uint32_t* colour;
  bool changed = false;
  bool weightSet = false;
};

void ApplyDecoration(FontBuild& b, const char* v) {
  if (StrFindNoCase(v, "none") != nullptr) {
    ClearBits(b.font, kAttrUnderline | kAttrStrike);
    b.changed = true;
    return;
  }
  if (StrFindNoCase(v, "underline") != nullptr) {
    SetBits(b.font, kAttrUnderline);
    b.changed = true;
  }
  if (StrFindNoCase(v, "line-through") != nullptr) {
    SetBits(b.font, kAttrStrike);
    b.changed = true;
  }
}

void ApplyWeight(FontBuild& b, const char* v) {
  if (StrFindNoCase(v, "bold") != nullptr) SetBits(b.font, kAttrBold);
  else if (StrFindNoCase(v, "lighter") != nullptr) ClearBits(b.font, kAttrBold);
  else return;
  b.weightSet = true;
  b.changed = true;
}

void ApplySize(FontBuild& b, const char* v) {
  SizeRules rules;
  rules.percentBase = ReadFontId(CurrentTextTemplate(b.state, b.context) + 4).pointSize;
  b.font->pointSize = CssSizeToPoints(b.context, v, *b.font, rules);
  b.changed = true;
}

void ApplyColour(FontBuild& b, const char* v) {
  std::uint16_t index = 0;
  std::uint32_t rgb = 0;
  if (ParseColor(v, &index, &rgb, nullptr) != 0) return;
  *b.colour = rgb;
  if (index == 0 && rgb != 0) index = NearestPaletteIndex(b.colour, 1);
  b.font->color = static_cast<std::uint8_t>(index);
  b.changed = true;
}

void ApplyProperty(FontBuild& b, const StyleProp* p) {
  const char* name = p->name;
  const char* v = p->value;
  if (AsciiEqualNoCase(name, "font-family")) {
    b.font->face = FaceFromAttribute(b.state, b.context, v, b.font->face);
    b.changed = true;
  } else if (AsciiEqualNoCase(name, "text-decoration")) {
    ApplyDecoration(b, v);
  } else if (AsciiEqualNoCase(name, "font-weight")) {
    ApplyWeight(b, v);
  } else if (AsciiEqualNoCase(name, "font-style")) {
    if (StrFindNoCase(v, "italic") != nullptr) {
      SetBits(b.font, kAttrItalic);
      b.changed = true;
    }
  } else if (AsciiEqualNoCase(name, "font-size")) {
    ApplySize(b, v);
  } else if (AsciiEqualNoCase(name, "color")) {
    ApplyColour(b, v);
  } else if (AsciiEqualNoCase(name, "font")) {
    const std::string_view text = std::string_view(v).substr(0, kShorthandText);
    if (ApplyFontShorthand(b.state, b.context, text, b.font, ShorthandRules{true, true})) b.changed = true;
  }
}

}  // namespace

std::uint16_t NearestPaletteIndex(std::uint32_t* colour, std::uint32_t replace) {
  const std::uint32_t value = *colour;
  std::uint16_t best = 0;
  int bestDistance = 766;
  for (std::uint16_t i = 0; i < kPaletteSize; ++i) {
    const int d = Distance(value, kColorPalette[i]);
    if (d == 0) return i;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  if (replace != 0) *colour = kColorPalette[best];
  return best;
}

std::uint32_t CssFontNoChange(const void*, const void*) { return 0; }

std::uint32_t BuildFontFromCSS(ImportHtmlContext* context, OperationState* state, CssRule* rule, FontId* font,
                               std::uint32_t* colour) {
  if (rule == nullptr || rule->selector == nullptr || font == nullptr || colour == nullptr || context == nullptr)
    return 0;
  FontBuild b{context, state, font, colour};
  const std::string& element = rule->selector->name;
  const int heading = HeadingLevel(element);
  if (heading != 0) {
    const FontId& given = context->headingFonts[heading - 1];
    if (given.pointSize >= 1 && given.pointSize <= 64) {
      font->pointSize = given.pointSize;
      font->attributes = given.attributes;
      b.weightSet = true;
    } else {
      font->pointSize = kCssHeadingSizes[heading - 1];
    }
    b.changed = true;
  } else if (AsciiEqualNoCase(element, "a")) {
    font->color = kBlueIndex;
    b.changed = true;
  } else if (AsciiEqualNoCase(element, "pre")) {
    font->face = kMonospaceFace;
    b.changed = true;
  }
  if (rule->properties == nullptr && !rule->declarations.empty())
    rule->properties = ParseStyleProperties(nullptr, std::string(rule->declarations.view()).c_str());
  for (const StyleProp* p = rule->properties; p != nullptr; p = p->next)
    if (p->name != nullptr && p->value != nullptr) ApplyProperty(b, p);
  if (heading != 0 && !b.weightSet) {
    SetBits(font, kAttrBold);
    b.changed = true;
  }
  return b.changed ? 1 : 0;
}

}  // namespace vorta
