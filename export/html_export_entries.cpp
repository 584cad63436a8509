// The entries in front of the document export: the item methods' back
// ends, the text-item and attachment exports, and the default callback of
// the event-driven export.
#include <cstring>

#include "export/html_export.h"
#include "files/attachments.h"
#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "foundation/base/named_buffers.h"
#include "foundation/elements/option_value.h"
#include "platform/store/item.h"
#include "richtext/chunk/chunk_session.h"
#include "richtext/item/rtitem.h"

namespace vorta {

namespace {

// Gathers the arguments both back ends share into one request. It leaves toFile untouched, because
// that field is what tells a file export from a conversion.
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

// Differs from ConvertToHTMLBackend only in raising toFile, so here the target name is a file's
// name rather than an item's.
Status ExportToHTMLBackend(KeldoRTItem* item, const char* fileName, const char* outputKind, const char* options,
                           std::uint32_t optionsLength, std::uint32_t renderArgument) {
  HtmlExport r = Request(item, fileName, outputKind, options, optionsLength, renderArgument);
  r.toFile = 1;
  return ExportOneDocumentToHTML(r);
}

Status ConvertToHTMLBackend(KeldoRTItem* item, const char* itemName, const char* outputKind, const char* options,
                            std::uint32_t optionsLength, std::uint32_t renderArgument) {
  // The check guards only this read of the session; a null item still goes on to
  // ExportOneDocumentToHTML, whose status is the answer.
  if (item != nullptr) GetDebugLevel(item->ItemBase::session);
  return ExportOneDocumentToHTML(Request(item, itemName, outputKind, options, optionsLength, renderArgument));
}

// Adds each piece of text to the session's kActOnTextBuffer, so successive calls gather there in
// call order. A missing chunk, session or text, or a length of 0, adds nothing and also answers 0.
Status ActOnTextCallback(KeldoRTChunk* chunk, const char* text, std::uint16_t length) {
  KeldoSession* session = chunk != nullptr ? chunk->session() : nullptr;
  if (session == nullptr || text == nullptr || length == 0) return 0;
  AppendNamedText(session, length, kActOnTextBuffer, text, 0);
  return 0;
}

}  // namespace vorta
