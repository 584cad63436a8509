// Text runs of the HTML import: the font, colour, highlight and direction
// of a text node from the elements around it, their attributes and CSS,
// and the run that carries its text.
#pragma once

#include <cstdint>

#include "foundation/elements/fonts/fontspec.h"
#include "platform/core/status.h"

namespace vorta {

struct OperationState;
struct ImportHtmlContext;
struct HtmlNode;

// Writes the text node's text as text runs (text longer than one run takes
// several in the same font), between BEGIN and END with a 0xD2 colour
// record when the text has an RGB colour or a highlight. The status of the
// last record append (0 when nothing was written). The item's text header
// holds the default font again afterwards.
Status CalcFontFromHTML(OperationState* state, ImportHtmlContext* context, HtmlNode* textNode);

// Fills `font` (and the 6-byte colour value, when given) from one
// element's own CSS and its first child; with `reset` both start from
// face 1, 10 points.
void ApplyCssFontToFontId(OperationState* state, ImportHtmlContext* context, HtmlNode* element, FontId* font,
                          std::uint8_t* colour, std::uint32_t reset);

// Installs CalcFontFromHTML for the element builders' link texts.
void InstallImportTextFont();

}  // namespace vorta
