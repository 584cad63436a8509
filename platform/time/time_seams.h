// The clock a test may freeze: while it holds seconds since 1970 UTC other
// than 0, TimeNow gives that instant. Tests set it through
// tests/support/platform_seams.h; the library only reads it.
#pragma once

#include <atomic>
#include <cstdint>

namespace vorta {

std::atomic<std::int64_t>& FrozenClockSeconds();

}  // namespace vorta
