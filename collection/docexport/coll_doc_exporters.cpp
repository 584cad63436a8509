// The library's single-document exporters behind the collection export.
#include "collection/docexport/coll_doc_exporters.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "collection/core/object/coll_entries.h"
#include "collection/docexport/docexport_seams.h"
#include "export/html/html_export.h"
#include "export/item/item_ready.h"
#include "export/item/render_note.h"
#include "export/mime/mime_export.h"
#include "foundation/base/logging.h"
#include "foundation/base/status.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/writeback/deferred_write.h"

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
  if (d.buffer == nullptr || d.position == nullptr) return ExportOneDocumentToHTML(r);
  std::vector<char> own(kHtmlExportBlock, '\0');
  std::uint32_t length = 0;
  r.outputBuffer = own.data();
  r.outputLength = &length;
  const Status status = ExportOneDocumentToHTML(r);
  const char* text = own.data() + 8;
  const Status appended = AppendDocumentOutput(d, text, strnlen(text, kHtmlExportCapacity));
  return status != 0 ? status : appended;
}

// The MIME exporter writes to the document's file, or into a block of its
// own whose text then joins the collection's output, as the HTML one does.
Status ExportMime(const CollectionDocumentExport& d) {
  MimeExport r;
  r.item = d.item;
  r.outputName = d.fileName;
  r.htmlPartHeader = d.mailHeaders;
  r.htmlDialect = d.htmlType;
  r.mimeOptions = d.mimeOptions;
  r.mimeOptionsLength = d.mimeOptionsLength;
  r.renderOptions = d.htmlOptions;
  r.renderOptionsLength = d.htmlOptionsLength;
  r.fullExport = 1;
  r.toFile = 1;
  r.contextDatabaseIndex = d.databaseNumber;
  r.collection = d.collection;
  if (d.buffer == nullptr || d.position == nullptr) return ExportOneDocumentToMIME(r);
  std::uint32_t length = d.capacity;
  std::vector<char> own(length + 1, '\0');
  r.callerBuffer = own.data();
  r.callerLength = &length;
  r.toFile = 0;
  const Status status = ExportOneDocumentToMIME(r);
  const Status appended = AppendDocumentOutput(d, own.data(), strnlen(own.data(), length < own.size() ? length : own.size()));
  return status != 0 ? status : appended;
}

}  // namespace

CollectionDocumentExporters gCollectionDocumentExporters{&ExportHtml, &ExportMime, &RenderNote};

void LogRenderFailure(const CollectionEntry* entry, Status status) {
  char text[512];
  std::size_t n = 0;
  if (entry->key != nullptr && entry->key->titleKey[0] != '\0')
    n = std::snprintf(text, sizeof text, "RenderWithForm [%s]: ", entry->key->titleKey.c_str());
  else
    n = std::snprintf(text, sizeof text, "RenderWithForm: ");
  StatusText(status, text + n, sizeof text - n);
  LogMessage(text);
}

const CollectionDocumentExporters& CurrentCollectionDocumentExporters() { return gCollectionDocumentExporters; }

void ConvertItemBitmaps(KeldoRTItem* item) {
  EnsureDefaultChunk(item);
  if (item->defaultChunk != nullptr) KeldoRTChunk::ConvertBitmaps(item->defaultChunk, "");
  if (WriteBackWaiting(item) && KeldoRTItem::Commit(item) == 0) ReadyRecords(item);
}

Status AppendDocumentOutput(const CollectionDocumentExport& d, const char* text, std::size_t length) {
  if (d.buffer == nullptr || d.position == nullptr || d.capacity == 0) return lib::kInvalid;
  const std::size_t at = *d.position < d.capacity ? *d.position : d.capacity - 1;
  const std::size_t room = d.capacity - 1 - at;
  const std::size_t n = length < room ? length : room;
  if (n != 0) std::memcpy(d.buffer + at, text, n);
  d.buffer[at + n] = '\0';
  *d.position = static_cast<std::uint32_t>(at + n);
  return n < length ? lib::kNoRoom : 0;
}

}  // namespace vorta
