// Installs the renderer: the record loop, the text converter and the three
// output steps become the entries of script/rendering/render_hooks.h.
#pragma once

#include "script/rendering/render_hooks.h"

namespace vorta {

// The renderer's entries, for a caller that wraps one of them before
// installing.
RendererHooks RendererEntries();
void InstallRenderer();

}  // namespace vorta
