// Placeholders until the chunk class and the operation engine are built.
// None of them reports a success it did not have.
#include "richtext/records/pending_scan.h"

namespace vorta {

Status RaiseActOnReplaceText(KeldoRTChunk*, const char*, std::uint16_t, const char** replacement,
                             std::uint16_t* replacementLength) {
  if (replacement != nullptr) *replacement = nullptr;
  if (replacementLength != nullptr) *replacementLength = 0;
  return st::kNotSupported;
}

Status PendingEngineProcessor(const std::uint8_t*, std::uint16_t, std::uint32_t, RecordWalk*) {
  return st::kNotSupported;
}

}  // namespace vorta
