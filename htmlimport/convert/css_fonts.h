// A rich-text font from one CSS rule of the import's style store: its
// selector (headings, links, pre) and its font declarations, and the
// nearest palette colour of a colour value.
#pragma once

#include <cstdint>

#include "foundation/elements/fonts/fontspec.h"

namespace vorta {

struct ImportHtmlContext;
struct OperationState;
struct CssRule;

// Changes `font` (and `colour`, red in the low byte) by the rule; 1 when
// any part of the font was set, else 0. 0 and nothing changed for a null
// rule, selector or font.
std::uint32_t BuildFontFromCSS(ImportHtmlContext* context, OperationState* state, CssRule* rule, FontId* font,
                               std::uint32_t* colour);
// The palette index nearest the colour (the first of equal distance);
// with `replace`, the colour becomes that palette colour unless it was
// one already.
std::uint16_t NearestPaletteIndex(std::uint32_t* colour, std::uint32_t replace);
// A font hook that changes nothing.
std::uint32_t CssFontNoChange(const void* first, const void* second);

}  // namespace vorta
