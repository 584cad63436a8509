// The exported collection's QueryLinkData and QueryExportNames events and
// the place of a document among its entries, which the collection layer
// installs; until it does, the events fail with kNotBuilt and raise
// nothing, and no document is the collection's.
#pragma once

#include <string>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "render/events/link_events.h"

namespace vorta {

struct CollectionLinkEvents {
  Status (*queryLinkData)(void* collection, const LinkQuery& query, LinkAnswer* answer) = nullptr;
  Status (*queryExportNames)(void* collection, const char* exportType, std::string* path,
                             std::string* url) = nullptr;
  std::uint32_t (*documentPlace)(void* collection, const Unid& note) = nullptr;
};
void InstallCollectionLinkEvents(const CollectionLinkEvents& events);

Status RaiseCollectionQueryLinkData(void* collection, const LinkQuery& query, LinkAnswer* answer);
Status RaiseCollectionQueryExportNames(void* collection, const char* exportType, std::string* path,
                                       std::string* url);
// The place, counted from 1 over all the collection's entries, of its first
// document entry for the note; 0 when it has none.
std::uint32_t CollectionDocumentPlace(void* collection, const Unid& note);

}  // namespace vorta
