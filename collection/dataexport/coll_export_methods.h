// The bodies of the collection's export, generator and document methods
// and of RenderingImproved. They call both export layers, so they live in
// the later one, which installs this lookup into the collection class.
#pragma once

#include "collection/core/object/coll_methods.h"

namespace vorta {

// The body of an export, generator or document method, or null.
CollectionMethodBody FindCollectionExportMethod(std::uint32_t memberId);

}  // namespace vorta
