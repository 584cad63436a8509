// Entries of the collection's later parts that are not built yet. Each has
// its real signature and an honest body in pending.cpp: it leaves a
// failing status word (and a script error) in the collection and reports
// no success it did not have.
#pragma once

#include <cstdint>

#include "collection/coll.h"
#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;

// The collection as one EPUB package: true when the status word is 0.
bool ExportCollectionToEpubFile(KeldoCollection* collection, const char* fileName, const char* format,
                                const char* options, std::uint16_t optionsLength, const void* reserved,
                                KeldoRTItem* frontPages, KeldoRTItem* endPages);

}  // namespace vorta
