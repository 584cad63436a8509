// The stand-in for the EPUB entry that is not built yet: it leaves
// lib::kNotBuilt in the status word and a script error.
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

bool ExportCollectionToEpubFile(KeldoCollection* c, const char*, const char*, const char*, std::uint16_t,
                                const void*, KeldoRTItem*, KeldoRTItem*) {
  NotBuilt(c, "The EPUB export");
  return false;
}

}  // namespace vorta
