// Pieces the form writers share: document text made safe for element text
// and for quoted attribute values, the class of form controls, and
// lengths in pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"

namespace vorta {

// Platform text as HTML: "&", "<", ">" and '"' as references, characters
// beyond ASCII as the output set needs them. Serves both element text and
// double-quoted attribute values.
std::string FormText(RenderContext* c, std::string_view text);

// " class=\"zuzudu-field\"" with OpenFormElement=, else "".
const char* FormClass(const RenderContext* c);
// " /" in XHTML, else "".
const char* EmptyTagEnd(const RenderContext* c);

// Twips (1,440 to the inch) at 96 pixels to the inch, toward zero; never
// below 0.
inline std::uint32_t TwipsToPixels(std::int32_t twips) { return twips <= 0 ? 0 : static_cast<std::uint32_t>(twips) / 15; }

}  // namespace vorta

namespace vorta {

// Closes the font and attribute tags a text-run style opened (writing
// their closing texts), from "</font>" to "</sub>".
void CloseRunStyleTags(RenderContext* c);

}  // namespace vorta

namespace vorta {

// The colour, background and width declarations of a control-size record
// (0xFFEA), then its height (as `heightProperty`) and scroll bar, each
// ending in ";".
std::string ControlSizeDeclarations(const RecordNode* size, const char* heightProperty);

// The group of a hotspot begin: the records after it up to a hotspot,
// table or cell end, or the chain's end.
bool EndsHotspotGroup(std::uint16_t signature);

// The text runs of the group after `begin`, joined: as one value attribute
// (line ends as character references; nothing without a run), or as
// element text.
void WriteGroupRuns(RenderContext* c, const RecordNode* begin, bool asValue);

}  // namespace vorta
