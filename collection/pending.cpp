// Honest failing bodies of the entries in pending.h.
#include "collection/pending.h"

#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "script/error_table.h"

namespace vorta {

// No data export engine yet: nothing is written and the caller learns why.
void ExportCollectionData(KeldoCollection* collection, const char*, const char*, const char*, const char*,
                          std::uint16_t mode, const char*, std::uint32_t, char* output, std::uint16_t, const Unid*,
                          std::uintptr_t, CollectionTextCallback) {
  LogMessage(lib::kNotBuilt, "Cannot export the collection (mode %u): the data export is not available",
             static_cast<unsigned>(mode));
  if (output != nullptr) output[0] = '\0';
  if (collection == nullptr) return;
  collection->status = lib::kNotBuilt;
  collection->errorCode = script_error::kApiError;
}

}  // namespace vorta
