// Hotspots: the handler the record loop calls at a hotspot begin record
// (links, pop-ups, actions, buttons, attachments, embedded elements and
// section titles), and the text of a hotspot formula's value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/status.h"
#include "script/rendering/render_context.h"

namespace vorta {

// Takes over the cursor at a hotspot begin record (or the BEGIN record of
// one, or a section bar) and returns with it past the hotspot. 0; 263 when
// memory runs out; the status of a part that ended the walk (the record
// loop, a handed-over handler, a formula that does not compile).
Status ProcessXMLHotspot(RenderContext* c, std::uint16_t beginSignature, std::uint16_t depth);

}  // namespace vorta
