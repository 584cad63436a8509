// The exported collection's QueryLinkData and QueryExportNames events,
// which the collection layer installs; until it does, both fail with
// kNotBuilt and raise nothing.
#pragma once

#include <string>

#include "platform/core/status.h"
#include "render/links/link_events.h"

namespace vorta {

struct CollectionLinkEvents {
  Status (*queryLinkData)(void* collection, const LinkQuery& query, LinkAnswer* answer) = nullptr;
  Status (*queryExportNames)(void* collection, const char* exportType, std::string* path,
                             std::string* url) = nullptr;
};
void InstallCollectionLinkEvents(const CollectionLinkEvents& events);

Status RaiseCollectionQueryLinkData(void* collection, const LinkQuery& query, LinkAnswer* answer);
Status RaiseCollectionQueryExportNames(void* collection, const char* exportType, std::string* path,
                                       std::string* url);

}  // namespace vorta
