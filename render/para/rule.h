// Horizontal rules: an hr element aligned as its paragraph, with its size,
// shading and solid or gradient colour.
#pragma once

#include "platform/core/status.h"
#include "script/rendering/render_context.h"

namespace vorta {

// At a rule record (the current record); the caller moves past it. A
// record too short for its fields writes nothing.
Status WriteHorizontalRule(RenderContext* c);

}  // namespace vorta
