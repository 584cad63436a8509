// Stand-ins for entries of subsystems that are not built yet.
#include "foundation/base/status.h"
#include "richtext/item/pending.h"
#include "richtext/item/rtitem.h"

#include "platform/core/log.h"

namespace vorta {

namespace {
// Every entry below answers this: the subsystem that owns it is not built.
Status NotBuilt(const char* what) {
  LogMessage(lib::kNotBuilt, "%s is not available", what);
  return lib::kNotBuilt;
}
}  // namespace

namespace {
// The back end's failure, where the item's method reports it.
Status ExportMissing(KeldoRTItem* item, const char* what) {
  const Status status = NotBuilt(what);
  if (item != nullptr) item->lastStatus = status;
  return status;
}
}  // namespace

Status ExportOneDocumentToMIME(KeldoRTItem* item, const char*, const char*, const char*, const char*, const char*,
                               std::uint32_t, const char*, std::uint32_t, const std::array<std::uint32_t, 9>&) {
  return ExportMissing(item, "Exporting a document as MIME");
}

}  // namespace vorta
