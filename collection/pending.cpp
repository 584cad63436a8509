// Collection engines not built yet: they add nothing and say so.
#include "collection/pending.h"

#include "collection/coll.h"
#include "platform/core/log.h"

namespace vorta {

std::uint32_t CollectionAddByViewName(KeldoCollection* c, const char*, const char*, const char* viewName,
                                      const char*, const char*) {
  if (c != nullptr) c->status = lib::kNotBuilt;
  LogMessage(lib::kNotBuilt, "Collection: adding the documents of view '%s' is not built",
             viewName != nullptr ? viewName : "");
  return 0;
}

}  // namespace vorta
