// Entries of other subsystems that the item class calls and that are not
// built yet. Each has its real signature and an honest body in pending.cpp
// that fails with a status; none reports a success it did not have.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;

// MIME conversion: turns the MIME item `fieldName` of the note into rich text.
Status ConvertFromMIMEBackend(KeldoRTItem* item, NoteHandle note, const char* fieldName, const char* options,
                              std::uint32_t flags, const char* text, std::uint32_t textLength);

}  // namespace vorta
