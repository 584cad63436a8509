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

// The data export engine: writes the collection (or the one document of
// `selector`) as CSV, JSON, XML, plain text, HTML or a view table
// (`mode`, export_mode bits) to `path` (toFile 1) or into `output`
// (65,406 bytes). It reports through the collection's status word and
// error code; `callbackContext` and `textCallback` are stored in the
// collection when given.
void ExportCollectionData(KeldoCollection* collection, const char* path, const char* htmlType, const char* itemList,
                          const char* linkedItemListOrView, std::uint16_t mode, const char* options,
                          std::uint32_t optionsLength, char* output, std::uint16_t toFile, const Unid* selector,
                          std::uintptr_t callbackContext, CollectionTextCallback textCallback);

}  // namespace vorta
