// Placeholder until the chunk class's events are built; it never reports
// a success it did not have.
#include "foundation/base/status.h"
#include "richtext/records/scan/pending_scan.h"

namespace vorta {

Status RaiseActOnReplaceText(KeldoRTChunk*, const char*, std::uint16_t, const char** replacement,
                             std::uint16_t* replacementLength) {
  if (replacement != nullptr) *replacement = nullptr;
  if (replacementLength != nullptr) *replacementLength = 0;
  return lib::kNotBuilt;
}

}  // namespace vorta
