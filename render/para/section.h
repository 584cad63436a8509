// Collapsible sections: the markup a section record opens (the legacy
// markup with its optional script-driven divisions, or the table-styled
// container, header and content divisions), and its closing at the
// hotspot end record.
#pragma once

#include <cstdint>

#include "platform/core/status.h"
#include "script/rendering/render_context.h"

namespace vorta {

// At a section record (the current record): writes its opening markup,
// counts it and moves to the next record. Never stops the run: a record
// too short for its fixed part is passed over with no markup.
Status RenderSection(RenderContext* c, std::uint16_t nestingLevel);

// At a hotspot end record: closes the section markup opened at the current
// hotspot depth. Leaves the current record where it is.
Status CloseHotspotSections(RenderContext* c);

// At the end of a top-level run: table-styled sections still open (their
// hotspot end never came) are closed after what their content left open.
void CloseOpenSections(RenderContext* c);

}  // namespace vorta
