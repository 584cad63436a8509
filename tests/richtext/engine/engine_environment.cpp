// The engine's tests run operations over items directly, without the
// library's start: the walk finds its cases in the catalogues installed
// here before the first test, as the library installs them.
#include "richtext/engine/install/engine.h"

namespace {

const bool kCataloguesInstalled = (vorta::InstallOperationCatalogues(), true);

}  // namespace
