// Where the record writer hands records while an HTML import runs: the
// import, which sits above the record layer, installs its chain append when
// the library starts. Until then a record handed over fails with
// lib::kNotBuilt, so none is reported written that went nowhere.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

using ImportRecordSinkFn = Status (*)(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                                      void* importContext);

// A null sink goes back to the failing default.
void InstallImportRecordSink(ImportRecordSinkFn sink);

// One record of the writer for the import named by `importContext`.
Status HandRecordToImport(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                          void* importContext);

}  // namespace vorta
