// The font and colour of a table record from the element's own CSS and
// its first child.
#include <algorithm>

#include "foundation/base/text.h"
#include "foundation/elements/colors/colors.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/handlers/text_fonts.h"
#include "htmlimport/styles/font_rules.h"
#include "htmlparse/tree/html_node.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/item_state.h"

namespace vorta {

namespace {

constexpr std::uint8_t kResetPoints = 10;

// The size byte at index 7 of the item's defaultText. A null state, item or item state gives the
// fallback, which the caller sets to the font's current size.
std::uint8_t HeaderSize(OperationState* state, std::uint8_t fallback) {
  ItemBase* item = state != nullptr ? StateItem(state) : nullptr;
  return item != nullptr && item->state != nullptr ? item->state->defaultText[7] : fallback;
}

}  // namespace

// Changes the caller's font in place. A property the CSS lacks leaves that part of the font as it
// came in, or as reset left it. colour may be null; then just the colour index in the font is set.
void ApplyCssFontToFontId(OperationState* state, ImportHtmlContext* context, HtmlNode* element, FontId* font,
                          std::uint8_t* colour, std::uint32_t reset) {
  if (font == nullptr || context == nullptr || element == nullptr) return;
  // The reset has to come first, because the face and size lookups below take the font's current
  // values as their fallbacks.
  if (reset != 0) {
    *font = FontId{1, 0, 0, kResetPoints};
    if (colour != nullptr) std::fill(colour, colour + kColorValueSize, std::uint8_t{0});
  }
  CssRuleStore* store = context->ruleStore;
  if (const StyleValue family = NodeStyle(element, "font-family", nullptr); family.has())
    font->face = FaceFromAttribute(state, context, family.view(), font->face);
  if (const StyleValue size = NodeStyle(element, "font-size", store); size.has())
    font->pointSize = CssSizeToPoints(context, size.view(), *font, SizeRules{false, HeaderSize(state, font->pointSize)});
  if (const StyleValue text = NodeStyle(element, "color", store); text.has()) {
    std::uint16_t index = 0, flags = 0;
    std::uint32_t rgb = 0;
    // ParseColor returns 0 on success. A text it refuses leaves both the font's index and the
    // caller's colour value as they were.
    if (ParseColor(text.c_str(), &index, &rgb, &flags) == 0) {
      font->color = static_cast<std::uint8_t>(index);
      if (colour != nullptr) {
        ColorValue value;
        value.flags = flags;
        SetRgb(value, rgb);
        WriteColorValue(colour, value);
      }
    }
  }
  HtmlNode* child = element->content;
  const bool childElement = IsElement(child);
  // The child's tags are applied before text-decoration, so that the element's CSS can still take
  // them away: a u child under text-decoration:none ends without underline.
  if (childElement && ElementNamed(child, "u")) font->attributes |= kAttrUnderline;
  if (childElement && (ElementNamed(child, "s") || ElementNamed(child, "strike"))) font->attributes |= kAttrStrike;
  if (const StyleValue decoration = NodeStyle(element, "text-decoration", store); decoration.has()) {
    const std::string value(decoration.view());
    if (StrFindNoCase(value.c_str(), "none") != nullptr) {
      // A value containing none wins over other words in it, and also clears bits the font brought
      // in.
      font->attributes &= static_cast<std::uint8_t>(~(kAttrUnderline | kAttrStrike));
    } else {
      // Two separate searches, so "underline line-through" sets both bits.
      if (StrFindNoCase(value.c_str(), "underline") != nullptr) font->attributes |= kAttrUnderline;
      if (StrFindNoCase(value.c_str(), "line-through") != nullptr) font->attributes |= kAttrStrike;
    }
  } else if (ElementNamed(child, "u")) {
    font->attributes |= kAttrUnderline;
  }
  // As the import always has: a first child em makes the font bold.
  if (ElementNamed(child, "em")) font->attributes |= kAttrBold;
}

}  // namespace vorta
