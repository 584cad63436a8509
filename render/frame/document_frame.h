// The rest of a document's head and the start of its body, written at the
// start of a top-level HTML or XHTML run inside the head its caller opened:
// the paragraph class sheet, the body font, links and scripts, the head
// scripts, the body tag with the page's colours, and the body's first texts.
#pragma once

#include "platform/core/status.h"
#include "script/rendering/render_context.h"

namespace vorta {

// Runs the record pre-scan too. Never fails the run. `opensBody` is set
// when the frame's texts open the body, whether or not they are still
// pending at its end.
Status WriteDocumentFrame(RenderContext* c, bool* opensBody);

}  // namespace vorta
