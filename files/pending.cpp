// Entries of the files subsystem that its callers already use and that are
// not built yet. Each fails with lib::kNotBuilt and writes nothing.
#include "foundation/base/status.h"

namespace vorta {}  // namespace vorta
