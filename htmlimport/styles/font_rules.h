// The rules that turn HTML and CSS font texts into parts of a FontId:
// face names, CSS font sizes, highlight colours and the font shorthand.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/elements/fonts/fontspec.h"

namespace vorta {

struct OperationState;
struct ImportHtmlContext;

// A face attribute (or an element's own font-family): cut to 32
// characters and at the first comma, trimmed of blanks and quotes; the
// standard names, else the face cache, else the item's font table (which
// gains the face when missing).
std::uint8_t FaceFromAttribute(OperationState* state, ImportHtmlContext* context, std::string_view value,
                               std::uint8_t current);
// One CSS family name (in the page's set): the generic and standard names,
// else the item's font table.
std::uint8_t FaceFromCssFamily(OperationState* state, ImportHtmlContext* context, std::string_view family,
                               std::uint8_t current, bool generic);

// How a CSS font-size reads "pt" and "%".
struct SizeRules {
  bool roundtripPoints = false;  // pt x 1.25 for super- and subscript
  std::uint8_t percentBase = 0;  // the size "%" applies to
};
// The size in points (1 to 255) of a CSS font-size text.
std::uint8_t CssSizeToPoints(ImportHtmlContext* context, std::string_view value, const FontId& font,
                             const SizeRules& rules);

// The highlight flags of a background-color text, or 0.
std::uint16_t HighlightFlags(std::string_view value);

// How the font shorthand reads its words: whether "lighter" clears italic
// too, and whether the size before the unit is the whole decimal number
// (else only the digits right before it).
struct ShorthandRules {
  bool lighterClearsItalic = false;
  bool decimalSize = false;
};
// Applies the CSS font shorthand to the font; true when any word or the
// face set something.
bool ApplyFontShorthand(OperationState* state, ImportHtmlContext* context, std::string_view value, FontId* font,
                        const ShorthandRules& rules = {});

}  // namespace vorta
