// The parts of the HTML import not built yet. The drivers and handlers
// fail and say so; the recognisers answer "no" and "none", which makes the
// converter take its plain path.
#include "htmlimport/pending.h"

#include "foundation/base/status.h"
#include "htmlimport/import_context.h"
#include "platform/core/log.h"

namespace vorta {

namespace {

Status NotBuilt(const char* what) {
  LogMessage(lib::kNotBuilt, "%s is not available", what);
  return lib::kNotBuilt;
}

}  // namespace

Status ParseHtmlFileForImport(const char*, const char*, ImportHtmlContext*) { return NotBuilt("Parsing HTML files"); }
Status ParseHtmlTextForImport(const char*, std::uint32_t, const char*, std::uint32_t, ImportHtmlContext*,
                              OperationState*) {
  return NotBuilt("Parsing HTML text");
}
Status ParseHtmlRichTextForImport(ParsedItem*, std::uint32_t, const char*, ImportHtmlContext*) {
  return NotBuilt("Parsing the HTML of rich text");
}
Status ParseXmlTextForImport(const char*, std::uint32_t, const char*, ImportHtmlContext*) {
  return NotBuilt("Parsing XPage source");
}
Status ParseXmlFileForImport(const char*, const char*, ImportHtmlContext*) { return NotBuilt("Parsing XPage files"); }
Status ImportParsedHtml(const char*, OperationState*, ImportHtmlContext*) { return NotBuilt("Converting HTML"); }
Status ImportParsedXPage(const char*, ImportHtmlContext*) { return NotBuilt("Copying XPage dependencies"); }
Status RewriteParsedHtml(std::uint32_t, ImportHtmlContext*, ImportHtmlContext*, const MimeBodyLinks&) {
  return NotBuilt("Rewriting the links of a MIME body");
}

void ConvertHtmlTree(OperationState*, ImportHtmlContext* context, HtmlNode*, std::uint16_t) {
  context->lastStatus = static_cast<std::uint16_t>(NotBuilt("Converting HTML into rich text"));
}

}  // namespace vorta
