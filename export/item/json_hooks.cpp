#include "export/item/json_hooks.h"

#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "richtext/item/object/rtitem.h"

namespace vorta {

namespace {

Status WriterMissing(KeldoSession*, DbHandle, NoteHandle, const char*, const char*, const char*, std::uint32_t,
                     std::string* json) {
  if (json != nullptr) json->clear();
  LogMessage(lib::kNotBuilt, "A document as JSON needs the collection exporter, which is not installed");
  return lib::kNotBuilt;
}

Status UpdaterMissing(KeldoSession*, KeldoRTItem* item, DbHandle, NoteHandle, std::uint16_t, const char*,
                      const char*) {
  LogMessage(lib::kNotBuilt, "Updating a document from JSON needs the JSON services, which are not installed");
  if (item != nullptr) item->lastStatus = lib::kNotBuilt;
  return lib::kNotBuilt;
}

DocumentJsonHooks gJsonHooks = {&WriterMissing, &UpdaterMissing};

}  // namespace

void InstallDocumentJsonHooks(const DocumentJsonHooks& hooks) {
  if (hooks.writeDocumentJson != nullptr) gJsonHooks.writeDocumentJson = hooks.writeDocumentJson;
  if (hooks.updateDocumentFromJson != nullptr) gJsonHooks.updateDocumentFromJson = hooks.updateDocumentFromJson;
}

const DocumentJsonHooks& CurrentDocumentJsonHooks() { return gJsonHooks; }

}  // namespace vorta
