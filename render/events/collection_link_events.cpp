#include "render/events/collection_link_events.h"

#include "foundation/base/status.h"

namespace vorta {
namespace {
CollectionLinkEvents g_events;
}  // namespace

void InstallCollectionLinkEvents(const CollectionLinkEvents& events) { g_events = events; }

Status RaiseCollectionQueryLinkData(void* collection, const LinkQuery& query, LinkAnswer* answer) {
  if (g_events.queryLinkData == nullptr) return lib::kNotBuilt;
  return g_events.queryLinkData(collection, query, answer);
}

Status RaiseCollectionQueryExportNames(void* collection, const char* exportType, std::string* path,
                                       std::string* url) {
  if (g_events.queryExportNames == nullptr) return lib::kNotBuilt;
  return g_events.queryExportNames(collection, exportType, path, url);
}

std::uint32_t CollectionDocumentPlace(void* collection, const Unid& note) {
  if (g_events.documentPlace == nullptr || collection == nullptr) return 0;
  return g_events.documentPlace(collection, note);
}

}  // namespace vorta
