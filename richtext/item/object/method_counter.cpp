#include "richtext/item/object/method_counter.h"

#include "platform/core/log.h"

namespace vorta {

namespace {
// The session state has no counter field yet, so the count is kept here
// for the process.
std::uint16_t methodCalls = 0;
}  // namespace

std::uint16_t CountMethodCall(KeldoSession*) {
  const std::uint16_t before = methodCalls;
  methodCalls = static_cast<std::uint16_t>(before + 1);
  if (before % 250 == 0) HostPeriodic();
  return before;
}

}  // namespace vorta
