// What an export of one document is asked for: the document, where its
// text goes, its options, and the collection exporter's side of it. The
// state of a running export holds the request; the entries take it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/core/status.h"
#include "richtext/chunk/object/rtchunk.h"

namespace vorta {

class KeldoRTItem;

// The collection exporter's side of an export: its text callback and its
// table of open databases (1-based index).
struct MimeExportContext {
  Status (*textCallback)(MimeExportContext* context, const char* text, std::uint32_t length) = nullptr;
  void* owner = nullptr;
  const DbHandle* databases = nullptr;
  std::uint16_t databaseCount = 0;
};

struct MimeExport {
  KeldoRTItem* item = nullptr;
  const char* outputName = nullptr;      // file, item, or the buffer tag's decimal text
  const char* htmlPartHeader = nullptr;  // built from the options when empty
  const char* textPartHeader = nullptr;
  const char* htmlDialect = nullptr;     // "HTML" or "XHTML"
  const char* mimeOptions = nullptr;
  std::uint16_t mimeOptionsLength = 0;   // 0: up to the NUL
  const char* renderOptions = nullptr;
  std::uint16_t renderOptionsLength = 0;
  char* callerBuffer = nullptr;          // buffer output
  std::uint32_t* callerLength = nullptr; // in: capacity; out: text left in it
  std::uint32_t fullExport = 0;
  std::uint32_t toFile = 0;
  MimeExportContext* exportContext = nullptr;
  ChunkTextCallback textCallback = nullptr;
  std::uint32_t rendererArgument = 0;    // handed to the renderer unchanged
  std::uint32_t noteArgument = 0;
  std::uint16_t contextDatabaseIndex = 0;
  std::uint16_t callerAttachments = 0;
  std::FILE* outputStream = nullptr;     // used instead of opening a file
  std::uint16_t* attachmentCounter = nullptr;
  std::uint16_t* iconCounter = nullptr;
  // The collection being exported (KeldoCollection), or null: the render
  // raises its events and resolves links against its entries.
  void* collection = nullptr;
};

}  // namespace vorta
