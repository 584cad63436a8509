// The status a test may have the next read of a view index's entries
// fail with, to see what its callers do with a failed read. Tests set it
// through tests/support/platform_seams.h; it holds for one read, and the
// library only reads it.
#pragma once

#include <atomic>

#include "platform/core/status.h"

namespace vorta {

std::atomic<Status>& ViewNextReadFailure();

}  // namespace vorta
