// export/mime/:
// The MIME export of one document: an RFC 822 message (EML, MBOX, MHT) to a
// file, the caller's buffer, MIME part items or JSON; its state and output,
// set-up, mail header block (from the note's items), identity, multipart
// levels, text, HTML and calendar parts, images, icons and resources,
// attachments and the finish.
//
// The MIME export of one document: an RFC 822 message (EML, MBOX, MHT) to
// a file or stream, into the caller's buffer handed to a text callback,
// into MIME part items of the note, or as JSON describing the MIME tree.
//
// The outcome is the item's: lastStatus and errorToRaise (20014 for every
// failure but an unopenable file, which is logged and leaves 546 without a
// script error). The entries answer the same status.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/core/status.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/export_backends.h"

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

Status ExportDocumentToMIME(const MimeExport& request);
// The item methods and the collection exporter: no stream, no counters.
Status ExportOneDocumentToMIME(MimeExport request);
// Per-document MHT files of the collection data exporter.
Status ExportDocumentToMIMEForCollection(MimeExport request);
// MIME text into the caller's buffer: `tag` becomes the output name;
// without context and callback the text goes to the named buffer
// "ActOnText" (emptied first for tag 0). Nothing happens without a buffer
// and its length (lib::kInvalid).
Status ExportDocumentToMIMEBuffer(MimeExport request, std::uint16_t tag);

// The item methods' back end (richtext/item/object/export_backends.h).
Status ExportToMimeBackend(KeldoRTItem* item, const char* name, const char* htmlHeaders, const char* textHeaders,
                           const char* type, const char* properties, std::uint32_t propertiesLength,
                           const char* htmlOptions, std::uint32_t htmlOptionsLength, const MimeExportWords& words);

}  // namespace vorta
