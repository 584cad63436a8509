// Test fixtures over the HTML import's seams (htmlimport/convert/import_seams.h):
// replacing its drivers and note calls, and failing a chain allocation.
#pragma once

#include <cstdint>

#include "foundation/base/hook_slot.h"
#include "htmlimport/convert/import_seams.h"

namespace vorta {

// Puts the non-null entries in place; ResetImportDrivers goes back to the
// built ones.
inline void InstallImportDrivers(const ImportDrivers& d) {
  TakeHook(gImportDrivers.parseFile, d.parseFile);
  TakeHook(gImportDrivers.parseText, d.parseText);
  TakeHook(gImportDrivers.parseRichText, d.parseRichText);
  TakeHook(gImportDrivers.parseXmlText, d.parseXmlText);
  TakeHook(gImportDrivers.parseXmlFile, d.parseXmlFile);
  TakeHook(gImportDrivers.importParsed, d.importParsed);
  TakeHook(gImportDrivers.importParsedXPage, d.importParsedXPage);
  TakeHook(gImportDrivers.parseCss, d.parseCss);
}
inline void ResetImportDrivers() { gImportDrivers = kBuiltImportDrivers; }

inline void SetXPageNoteCalls(const XPageNoteCalls& calls) { gXPageNoteCalls = calls; }

// The chain allocation `n` from now fails (0: none).
inline void ImportChainFailAllocationAfter(std::uint32_t n) { gChainFailAfter = n; }

}  // namespace vorta
