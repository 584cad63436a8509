// The bodies of the collection's adding and sorting methods.
#pragma once

#include "platform/runtime/rsx.h"

namespace vorta {

class KeldoCollection;

using CollectionMethodBody = void (*)(KeldoCollection* collection, RsxMethodCall* call);

// The body of a member id, or null when the id has none.
CollectionMethodBody FindCollectionMethod(std::uint32_t memberId);

// The export, generator and document methods live in the data export's
// layer, which comes later and installs their lookup; until then those ids
// have no body.
using CollectionMethodLookup = CollectionMethodBody (*)(std::uint32_t memberId);
void InstallCollectionExportMethods(CollectionMethodLookup lookup);
// Gives back the argument texts a body filled.
void ReleaseCollectionMethodTexts(KeldoCollection* collection);

}  // namespace vorta
