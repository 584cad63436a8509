// collection/dataexport/methods/:
// The collection's export, generator and document methods, which call
// both export layers, and what the data export gives the layers below it:
// the renderer's embedded views and the document exporter's JSON of one
// document, each through a temporary collection. InstallDataExportHooks
// installs them once when the library starts; they stay until the process
// ends. Its CMakeLists.txt also defines vorta_collection_data, every
// library of the data export in one name.
//
// The bodies of the collection's export, generator and document methods
// and of RenderingImproved. They call both export layers, so they live in
// the later one, which installs this lookup into the collection class.
#pragma once

#include "collection/core/object/coll_methods.h"

namespace vorta {

// The body of an export, generator or document method, or null.
CollectionMethodBody FindCollectionExportMethod(std::uint32_t memberId);

}  // namespace vorta
