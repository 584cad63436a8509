// The method-call counter of counted item methods: every 250th call (the
// first included) makes the platform's periodic service call.
#pragma once

#include <cstdint>

namespace vorta {

struct KeldoSession;

// Counts one call; answers the value before the count (it wraps at 65,535).
std::uint16_t CountMethodCall(KeldoSession* session);

}  // namespace vorta
