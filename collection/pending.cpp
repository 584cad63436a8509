// Stand-ins for the data export and EPUB entries that are not built yet:
// each leaves lib::kNotBuilt in the status word and a script error.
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

bool FileNotBuilt(KeldoCollection* collection, const char* what) {
  NotBuilt(collection, what);
  return false;
}

}  // namespace

bool ExportCollectionToCsvFile(KeldoCollection* c, const char*, const char*, const char*, const char*, const char*,
                               std::uint16_t, std::uintptr_t) {
  return FileNotBuilt(c, "The CSV export");
}
bool ExportCollectionToJsonFile(KeldoCollection* c, const char*, const char*, const char*, const char*, const char*,
                                std::uint16_t, std::uintptr_t) {
  return FileNotBuilt(c, "The JSON export");
}
bool ExportCollectionToXmlFile(KeldoCollection* c, const char*, const char*, const char*, const char*, const char*,
                               std::uint16_t, std::uintptr_t) {
  return FileNotBuilt(c, "The XML export");
}

void GenerateCollectionCsv(KeldoCollection* c, const char*, const char*, const char*, const char*, std::uint16_t,
                           char*, std::uintptr_t, CollectionTextCallback) {
  NotBuilt(c, "The CSV text");
}
void GenerateCollectionJson(KeldoCollection* c, const char*, const char*, const char*, const char*, std::uint16_t,
                            char*, std::uintptr_t, CollectionTextCallback) {
  NotBuilt(c, "The JSON text");
}
void GenerateCollectionXml(KeldoCollection* c, const char*, const char*, const char*, const char*, std::uint16_t,
                           char*, std::uintptr_t, CollectionTextCallback) {
  NotBuilt(c, "The XML text");
}

bool ExportCollectionAsViewFile(KeldoCollection* c, const char*, const char*, DbHandle, const char*, const char*,
                                const char*, std::uint16_t) {
  return FileNotBuilt(c, "The view table export");
}

char* RenderDocByUnid(KeldoCollection* c, const char*, const char*, const char*, std::uint16_t) {
  NotBuilt(c, "The document by universal id");
  return nullptr;
}
char* RenderNextDoc(KeldoCollection* c, const char*, const char*, const char*, std::uint16_t) {
  NotBuilt(c, "The next document");
  return nullptr;
}
char* RenderFirstDoc(KeldoCollection* c, const char*, const char*, std::uint16_t) {
  NotBuilt(c, "The first document");
  return nullptr;
}

std::uint32_t CountRenderingFeatures(KeldoCollection* c, const char*, RenderingFeatureCounts&, std::uint32_t,
                                     std::uint32_t*, std::uint32_t*) {
  NotBuilt(c, "Counting the rendering features");
  return 0;
}

bool ExportCollectionToEpubFile(KeldoCollection* c, const char*, const char*, const char*, std::uint16_t,
                                const void*, KeldoRTItem*, KeldoRTItem*) {
  return FileNotBuilt(c, "The EPUB export");
}

}  // namespace vorta
