// The head's style sheet and script functions that tabbed, on-click and
// captioned tables, collapsible sections and form fields rely on.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/rendering/render_context.h"

namespace vorta {

// Written once per document, inside the open head, after the pre-scan.
void WriteHeadScripts(RenderContext* c, std::uint32_t unused, std::string_view extraScript);

}  // namespace vorta
