// Entries of the MIME conversion that the document export calls and that
// are not built yet. Each has its real signature and an honest body in
// pending.cpp that fails with a status.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;
class KeldoCollection;
struct KeldoSession;

// Readies the MIME body of the item's note for the export: its parts and
// pictures beside the files under `basePath`; *flags receives what was done.
Status ConvertMimeBodyForExport(KeldoRTItem* item, const char* basePath, std::uint32_t* flags);

// The MIME export of one document for the collection exporters: the item
// as an MHT (kind 1) or EML (kind 2) message, to the file or appended at
// *position of the buffer (never past `capacity`).
struct CollectionMimeExport {
  KeldoRTItem* item = nullptr;
  const char* fileName = nullptr;
  const char* mailHeaders = nullptr;
  const char* htmlType = nullptr;
  const char* mimeOptions = nullptr;
  std::uint16_t mimeOptionsLength = 0;
  const char* htmlOptions = nullptr;
  std::uint16_t htmlOptionsLength = 0;
  char* buffer = nullptr;
  std::uint32_t* position = nullptr;
  std::uint32_t capacity = 0;
  std::uint32_t modeFlags[2] = {1, 1};
  KeldoCollection* collection = nullptr;
  const std::uint8_t* originatorId = nullptr;  // 28 bytes, or null
  std::uint16_t databaseNumber = 0;            // the collection's database slot plus one
};
Status ExportOneDocumentToMIME(const CollectionMimeExport& request);

}  // namespace vorta
