// Entries of the MIME conversion that the document export calls and that
// are not built yet. Each has its real signature and an honest body in
// pending.cpp that fails with a status.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;
struct KeldoSession;

// Readies the MIME body of the item's note for the export: its parts and
// pictures beside the files under `basePath`; *flags receives what was done.
Status ConvertMimeBodyForExport(KeldoRTItem* item, const char* basePath, std::uint32_t* flags);
// The MIME items of `itemName` written as a message to `stream`.
Status WriteMimeItemsToFile(KeldoSession* session, NoteHandle note, const char* itemName, std::FILE* stream,
                            std::uint32_t withHeaders);
// The MIME items of `itemName` into the session's named text buffers.
Status WriteMimeItemsToBuffer(KeldoSession* session, NoteHandle note, const char* itemName,
                              std::uint32_t withHeaders);

}  // namespace vorta
