// Collection engines whose subsystems are not built yet. Each has its real
// signature and fails: the collection's status word says why.
#pragma once

#include <cstdint>

namespace vorta {

class KeldoCollection;

// Adds the documents of a view (or of its key's matches); the number added.
std::uint32_t CollectionAddByViewName(KeldoCollection* collection, const char* server, const char* path,
                                      const char* viewName, const char* key, const char* properties);

}  // namespace vorta
