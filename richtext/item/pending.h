// Entries of other subsystems that the item class calls and that are not
// built yet. Each has its real signature and an honest body in pending.cpp
// that fails with a status; none reports a success it did not have.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "platform/runtime/lsx.h"

namespace vorta {

class KeldoRTItem;
class KeldoRTChunk;
struct KeldoSession;

// MIME export (export_backends.h): fails with lib::kNotBuilt in lastStatus.
Status ExportOneDocumentToMIME(KeldoRTItem* item, const char* name, const char* htmlHeaders, const char* textHeaders,
                               const char* type, const char* properties, std::uint32_t propertiesLength,
                               const char* htmlOptions, std::uint32_t htmlOptionsLength,
                               const std::array<std::uint32_t, 9>& words);

}  // namespace vorta
