// What a test may replace in the HTML import: the drivers the entry points
// call, the note calls of the XPage copy, and the chain allocation that
// fails. The library only reads them; each keeps its built value for the
// process unless a test changes it (tests/support/import_seams.h).
#pragma once

#include <cstdint>

#include "htmlimport/import_drivers.h"
#include "htmlimport/xpage_copy.h"

namespace vorta {

extern const ImportDrivers kBuiltImportDrivers;
extern ImportDrivers gImportDrivers;
extern XPageNoteCalls gXPageNoteCalls;  // null entries: the store's calls
extern std::uint32_t gChainFailAfter;   // the chain allocation that many from now fails; 0: none

}  // namespace vorta
