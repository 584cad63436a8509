// Handlers the record loop dispatches to that are not built yet. Each has
// its real signature and fails with kHandlerMissing; the loop logs the
// status, keeps it in the run and ends the walk.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/base/status.h"
#include "richtext/records/chain/record_chain.h"
#include "render/styles/border_style.h"
#include "script/render_context.h"

namespace vorta {

constexpr Status kHandlerMissing = lib::kNotBuilt;

Status ProcessXMLHotspot(RenderContext* context, std::uint16_t nestedKind, std::uint16_t nestingLevel);
Status ProcessXMLLayer(RenderContext* context, std::uint16_t nestedKind, std::uint16_t nestingLevel);
Status ProcessXMLDoclink(RenderContext* context, std::uint16_t nestedKind, std::uint16_t nestingLevel,
                         std::uint32_t first, std::uint32_t second);
Status RenderLayoutRegion(RenderContext* context, std::uint16_t nestingLevel);
Status RenderFieldRecord(RenderContext* context, std::uint16_t nestedKind);
Status RenderKeywordField(RenderContext* context);
// The CSS of a border record: render/styles/border_style.h.
// The text value of a hotspot formula (its text form), evaluated on the
// rendered note, into `out` of `capacity` bytes.
Status FormulaValueText(RenderContext* context, const char* formula, std::uint16_t length, char* out,
                        std::size_t capacity);

}  // namespace vorta
