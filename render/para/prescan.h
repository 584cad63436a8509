// The record pre-scan of a top-level HTML or XHTML run: the highest
// definition id, the hide-when formula results, the font usage that decides
// the body font, the kinds of tables and sections present, the cell border
// classes and the CSS text of every paragraph definition.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"

namespace vorta {

void RunPrescan(RenderContext* c);

// The border-class key of four widths (top, right, bottom, left; 0-15):
// one hexadecimal digit each, so that different widths never share a key.
std::string BorderClassKey(const std::array<std::uint16_t, 4>& widths);
// The class text made for a key in this run, or null.
const char* FindBorderClass(RenderContext* c, const std::string& key);

}  // namespace vorta
