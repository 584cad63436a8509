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

#include "export/mime/mime_request.h"
#include "platform/core/status.h"
#include "richtext/item/object/export_backends.h"

namespace vorta {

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
