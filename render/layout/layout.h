// Positioned content: layers (a div with the layer's position, size and
// background around its content) and layout regions (a div with one
// absolutely placed div per text box, field and graphic).
#pragma once

#include <cstdint>

#include "platform/core/status.h"
#include "script/rendering/render_context.h"

namespace vorta {

// At a layer's BEGIN record (or its layer record). Renders the content
// through the record loop; returns the loop's status (0 without content).
// The cursor ends after the layer's END.
Status ProcessXMLLayer(RenderContext* c, std::uint16_t nestedKind, std::uint16_t nestingLevel);

// At a layout region record; leaves the cursor after the region's end
// record. Returns the first failure of the content handlers (0 when none).
Status RenderLayoutRegion(RenderContext* c, std::uint16_t nestingLevel);

}  // namespace vorta
