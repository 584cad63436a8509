// Stand-ins for the MIME conversion entries that are not built yet.
#include "export/pending.h"

#include "foundation/base/status.h"
#include "platform/core/log.h"

namespace vorta {

namespace {
Status NotBuilt(const char* what, const char* itemName) {
  LogMessage(lib::kNotBuilt, "%s of %s is not available", what, itemName != nullptr ? itemName : "");
  return lib::kNotBuilt;
}
}  // namespace

Status ConvertMimeBodyForExport(KeldoRTItem*, const char*, std::uint32_t* flags) {
  if (flags != nullptr) *flags = 0;
  return NotBuilt("Converting the MIME body", "the document");
}

Status ExportOneDocumentToMIME(const CollectionMimeExport&) {
  return NotBuilt("The MIME export", "a collection's document");
}

}  // namespace vorta
