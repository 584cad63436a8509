// The entries in front of the document export: the item methods' back
// ends, the text-item and attachment exports, and the event-driven export
// with its default callback.
#include <cstdio>
#include <cstring>

#include "export/html/html_export.h"
#include "files/attach/attachments.h"
#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "foundation/base/named_buffers.h"
#include "foundation/elements/properties/option_value.h"
#include "platform/store/core/item.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/item/object/rtitem.h"

namespace vorta {

namespace {


HtmlExport Request(KeldoRTItem* item, const char* name, const char* kind, const char* options,
                   std::uint32_t optionsLength, std::uint32_t renderArgument) {
  HtmlExport r;
  r.item = item;
  r.targetName = name;
  r.outputKind = kind;
  r.options = options;
  r.optionsLength = static_cast<std::uint16_t>(optionsLength);
  r.renderArgument = renderArgument;
  return r;
}

}  // namespace

Status ExportToHTMLBackend(KeldoRTItem* item, const char* fileName, const char* outputKind, const char* options,
                           std::uint32_t optionsLength, std::uint32_t renderArgument) {
  HtmlExport r = Request(item, fileName, outputKind, options, optionsLength, renderArgument);
  r.toFile = 1;
  return ExportOneDocumentToHTML(r);
}

Status ConvertToHTMLBackend(KeldoRTItem* item, const char* itemName, const char* outputKind, const char* options,
                            std::uint32_t optionsLength, std::uint32_t renderArgument) {
  if (item != nullptr) GetDebugLevel(item->ItemBase::session);
  return ExportOneDocumentToHTML(Request(item, itemName, outputKind, options, optionsLength, renderArgument));
}

Status ExportToTextItemBackend(KeldoRTItem* item, const char* itemName, const char* outputKind, const char* options,
                               std::uint32_t optionsLength, std::uint32_t renderArgument) {
  if (item == nullptr) return lib::kInvalid;
  ChunkSessionState* state = ChunkSessionOf(item->ItemBase::session);
  if (state == nullptr) return lib::kNoMemory;
  GetDebugLevel(item->ItemBase::session);
  state->exportItemName = itemName;
  const Status status =
      ExportOneDocumentToHTML(Request(item, itemName, outputKind, options, optionsLength, renderArgument));
  state->exportItemName = nullptr;
  return status;
}

Status ExportToHTMLAttachmentBackend(KeldoRTItem* item, const char* fileName, const char* outputKind,
                                     const char* options, std::uint32_t optionsLength,
                                     std::uint32_t renderArgument) {
  if (item == nullptr) return lib::kInvalid;
  KeldoSession* session = item->ItemBase::session;
  KeldoBlock* block = KeldoAllocateSmallBlock(session, __LINE__, __FILE_NAME__, kHtmlExportBlock, 1);
  if (block == nullptr) return item->lastStatus = lib::kNoMemory;
  char* buffer = static_cast<char*>(block->data);
  HtmlExport r = Request(item, fileName, outputKind, options, optionsLength, renderArgument);
  r.outputBuffer = buffer;
  Status status = ExportOneDocumentToHTML(r);
  const char* html = buffer + 8;
  const auto length = static_cast<std::uint32_t>(strnlen(html, kHtmlExportCapacity));
  if (status == 0 && length > 0) {
    OptionReader o(nullptr, options != nullptr ? options : "");
    const NoteHandle note = item->renderNoteHandle != 0 ? item->renderNoteHandle : item->noteHandle;
    if (o.Get("IncludeAsField=") && o.Is("Yes"))
      status = ItemSetTextSummary(note, "HTML", std::string_view(html, length), false);
    else
      status = AttachBufferAsFile(item->dbHandle, note, fileName, html, length);
    if (status != 0) item->lastStatus = status;
  }
  KeldoReleaseBlock(session, block);
  return status;
}

Status ExportDocumentToActOnText(const ActOnTextExport& a) {
  if (a.item == nullptr) return lib::kInvalid;
  if (!((a.outputBuffer != nullptr && a.outputLength != nullptr) || a.openStream != nullptr)) return lib::kInvalid;
  ChunkTextCallback callback = a.textCallback;
  if (callback == nullptr) {
    callback = &ActOnTextCallback;
    if (a.documentNumber == 0) FreeNamedBuffer(a.item->ItemBase::session, kActOnTextBuffer);
  }
  char name[8];
  std::snprintf(name, sizeof name, "%d", a.documentNumber);
  HtmlExport r;
  r.item = a.item;
  r.targetName = name;
  r.outputKind = a.outputKind;
  r.options = a.options;
  r.optionsLength = a.optionsLength;
  r.outputBuffer = a.outputBuffer;
  r.outputLength = a.outputLength;
  r.textCallback = callback;
  r.renderArgument = a.renderArgument;
  r.documentNumber = a.documentNumber;
  r.openStream = a.openStream;
  r.attachmentCount = a.attachmentCount;
  r.graphicCount = a.graphicCount;
  return ExportDocumentToHTML(r);
}

Status ExportOneDocumentToActOnText(ActOnTextExport request) {
  request.openStream = nullptr;
  return ExportDocumentToActOnText(request);
}

Status ActOnTextCallback(KeldoRTChunk* chunk, const char* text, std::uint16_t length) {
  KeldoSession* session = chunk != nullptr ? chunk->session() : nullptr;
  if (session == nullptr || text == nullptr || length == 0) return 0;
  AppendNamedText(session, length, kActOnTextBuffer, text, 0);
  return 0;
}

}  // namespace vorta
