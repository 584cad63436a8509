// Entries of the MIME conversion that the document export calls and that
// are not built yet. Each has its real signature and an honest body in
// pending.cpp that fails with a status.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;
struct KeldoSession;

// Readies the MIME body of the item's note for the export: its parts and
// pictures beside the files under `basePath`; *flags receives what was done.
Status ConvertMimeBodyForExport(KeldoRTItem* item, const char* basePath, std::uint32_t* flags);

}  // namespace vorta
