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
Status ProcessXMLHotspot(RenderContext* context, std::uint16_t beginSignature, std::uint16_t depth);

// The value of a hotspot formula on the rendered note as text, into `out`
// of `capacity` bytes: a text, list entries joined with ";", "%g" of a
// number, time-dates and their ranges. The data may be the compiled form
// or its text. 0, or the status of compiling it; a formula that fails
// leaves `out` empty, never its own text.
Status FormulaValueText(RenderContext* context, const char* formula, std::uint16_t length, char* out,
                        std::size_t capacity);

}  // namespace vorta
