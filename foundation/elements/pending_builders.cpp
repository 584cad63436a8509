// Entries of the element builders that the layers below call, until the
// builders are built. Each fails, so nothing is reported as written.
#include "foundation/base/status.h"
#include "foundation/elements/popup_text.h"

namespace vorta {

Status AddPopupText(const char*, const char*, const char*, OperationState*, std::uint32_t) {
  return lib::kNotBuilt;
}

Status AppendHotspotEnd(OperationState*, std::uint16_t, std::uint32_t) { return lib::kNotBuilt; }

}  // namespace vorta
