// The library's single-document exporters behind the collection export.
#include "collection/coll_doc_exporters.h"

#include <cstring>
#include <vector>

#include "export/html_export.h"
#include "export/pending.h"
#include "export/render_note.h"
#include "foundation/base/hook_slot.h"
#include "foundation/base/status.h"

namespace vorta {

namespace {

// The HTML exporter writes a document into a buffer of its own; the text
// then joins the collection's output at the shared position.
Status ExportHtml(const CollectionDocumentExport& d) {
  HtmlExport r;
  r.item = d.item;
  r.targetName = d.fileName;
  r.outputKind = d.htmlType;
  r.options = d.htmlOptions;
  r.optionsLength = d.htmlOptionsLength;
  r.toFile = d.toFile;
  r.collection = d.collection;
  r.documentIdentity = d.originatorId;
  r.documentNumber = d.databaseNumber;
  // With no shared output to join, the exporter runs without the private buffer.
  if (d.buffer == nullptr || d.position == nullptr) return ExportOneDocumentToHTML(r);
  // The block is zeroed and new for each document, so no text from an earlier one can be picked
  // up.
  std::vector<char> own(kHtmlExportBlock, '\0');
  std::uint32_t length = 0;
  r.outputBuffer = own.data();
  r.outputLength = &length;
  const Status status = ExportOneDocumentToHTML(r);
  // The text starts 8 bytes into the block. Its length is measured by strnlen, which stops at the
  // capacity if there is no terminator; the reported length is not used.
  const char* text = own.data() + 8;
  const Status appended = AppendDocumentOutput(d, text, strnlen(text, kHtmlExportCapacity));
  // Text is appended even after a failed export, and the export's status then takes precedence
  // over the append's.
  return status != 0 ? status : appended;
}

// Unlike ExportHtml, this passes the shared buffer, position and capacity straight on and appends
// nothing itself.
Status ExportMime(const CollectionDocumentExport& d) {
  CollectionMimeExport r;
  r.item = d.item;
  r.fileName = d.fileName;
  r.mailHeaders = d.mailHeaders;
  r.htmlType = d.htmlType;
  r.mimeOptions = d.mimeOptions;
  r.mimeOptionsLength = d.mimeOptionsLength;
  r.htmlOptions = d.htmlOptions;
  r.htmlOptionsLength = d.htmlOptionsLength;
  r.buffer = d.buffer;
  r.position = d.position;
  r.capacity = d.capacity;
  r.collection = d.collection;
  r.originatorId = d.originatorId;
  r.databaseNumber = d.databaseNumber;
  return ExportOneDocumentToMIME(r);
}

constexpr CollectionDocumentExporters kLibrary{&ExportHtml, &ExportMime, &RenderNote};
CollectionDocumentExporters gExporters = kLibrary;

}  // namespace

// The reference is to the live table, so a later install or reset shows through it.
const CollectionDocumentExporters& CurrentCollectionDocumentExporters() { return gExporters; }

void InstallCollectionDocumentExporters(const CollectionDocumentExporters& e) {
  TakeHook(gExporters.exportHtml, e.exportHtml);
  TakeHook(gExporters.exportMime, e.exportMime);
  TakeHook(gExporters.renderNote, e.renderNote);
}

void ResetCollectionDocumentExporters() { gExporters = kLibrary; }

Status AppendDocumentOutput(const CollectionDocumentExport& d, const char* text, std::size_t length) {
  if (d.buffer == nullptr || d.position == nullptr || d.capacity == 0) return lib::kInvalid;
  // A position at or past the end is pulled back to the last byte, which is kept for the
  // terminator.
  const std::size_t at = *d.position < d.capacity ? *d.position : d.capacity - 1;
  const std::size_t room = d.capacity - 1 - at;
  // With capacity 10, position 7 and length 5, room is 2: two bytes are copied, the terminator
  // goes to index 9, the position becomes 9 and the answer is kNoRoom.
  const std::size_t n = length < room ? length : room;
  if (n != 0) std::memcpy(d.buffer + at, text, n);
  // The position stays on the terminator, so the next append overwrites it and the texts join.
  d.buffer[at + n] = '\0';
  *d.position = static_cast<std::uint32_t>(at + n);
  return n < length ? lib::kNoRoom : 0;
}

}  // namespace vorta
