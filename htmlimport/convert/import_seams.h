// What a test may replace in the HTML import: the drivers the entry points
// call, the note calls of the XPage copy (xpage_copy.h), and the chain
// allocation that fails (import_chain.h). The library only reads them;
// each keeps its built value for the process unless a test changes it
// (tests/support/import_seams.h).
#pragma once

#include <cstdint>

#include "htmlimport/context/import_chain.h"
#include "htmlimport/convert/import_drivers.h"
#include "htmlimport/xpage/xpage_copy.h"

namespace vorta {

extern const ImportDrivers kBuiltImportDrivers;
extern ImportDrivers gImportDrivers;

}  // namespace vorta
