// Entries of the MIME conversion that the document export calls and that
// are not built yet. Each has its real signature and an honest body in
// pending.cpp that fails with a status.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

}  // namespace vorta
