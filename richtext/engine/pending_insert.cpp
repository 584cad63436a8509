// Element insertion while it is not in the build: it fails, so no target
// is silently left without its new elements.
#include "richtext/engine/op_processor.h"

namespace vorta {

Status InsertElementsBefore(const std::uint8_t*, std::uint16_t, std::uint32_t, OperationState*) {
  return kStatusOperationNotBuilt;
}
Status InsertElementsAfter(const std::uint8_t*, std::uint16_t, std::uint32_t, OperationState*) {
  return kStatusOperationNotBuilt;
}

}  // namespace vorta
