// Stand-ins for the data export engine, which is not
// built yet: each leaves lib::kNotBuilt in the status word and a script
// error.
#include "collection/pending.h"

#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "script/error_table.h"

namespace vorta {

namespace {

void NotBuilt(KeldoCollection* collection, const char* what) {
  LogMessage(lib::kNotBuilt, "%s of a collection is not available", what);
  if (collection == nullptr) return;
  collection->status = lib::kNotBuilt;
  collection->errorCode = script_error::kApiError;
}

}  // namespace

void ExportCollectionData(KeldoCollection* c, const char*, const char*, const char*, const char*, std::uint16_t,
                          const char*, std::uint32_t, char* output, std::uint16_t, const Unid*, std::uintptr_t,
                          CollectionTextCallback) {
  if (output != nullptr) output[0] = '\0';
  NotBuilt(c, "The data export");
}

}  // namespace vorta
