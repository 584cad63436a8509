// Installs the renderer: the record loop, the text converter and the three
// output steps become the entries of script/render_hooks.h.
#pragma once

namespace vorta {

void InstallRenderer();

}  // namespace vorta
