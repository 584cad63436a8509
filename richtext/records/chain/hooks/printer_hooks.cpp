/*
 * Forwards the printing calls through a process-wide table whose entries are never null: it starts
 * with failing defaults, and InstallPrinterHooks puts one back for each null it is given.
 * Installing again therefore replaces the whole set.
 */
#include "richtext/records/chain/hooks/printer_hooks.h"

namespace vorta {
namespace {

// Hands back the sink it was given even though it fails, so the caller has to look at the sink's
// status, not at the returned pointer.
PrinterSink* NoOpen(PrinterSink* sink, char*, std::uint32_t) {
  if (sink != nullptr) sink->status = lib::kNotBuilt;
  return sink;
}
// Printing returns nothing, so the status in the sink is the only sign that no output was made.
void NoPrint(PrinterSink* sink, std::uint16_t, std::uint16_t, HtmlParserContext*, HtmlNode*) {
  if (sink != nullptr) sink->status = lib::kNotBuilt;
}
// Without the parser no tree can have been attached, so none has a sibling.
HtmlNode* NoNext(const HtmlNode*) { return nullptr; }
std::uint16_t NoEncoding() { return 0; }

PrinterHooks gPrinterHooks{&NoOpen, &NoPrint, &NoNext, &NoEncoding};

}  // namespace

void InstallPrinterHooks(const PrinterHooks& hooks) {
  gPrinterHooks.openOutputToBuffer = hooks.openOutputToBuffer != nullptr ? hooks.openOutputToBuffer : &NoOpen;
  gPrinterHooks.printXmlTree = hooks.printXmlTree != nullptr ? hooks.printXmlTree : &NoPrint;
  gPrinterHooks.nextHtmlTree = hooks.nextHtmlTree != nullptr ? hooks.nextHtmlTree : &NoNext;
  gPrinterHooks.outputEncoding = hooks.outputEncoding != nullptr ? hooks.outputEncoding : &NoEncoding;
}

PrinterSink* OpenOutputToBuffer(PrinterSink* sink, char* buffer, std::uint32_t capacity) {
  return gPrinterHooks.openOutputToBuffer(sink, buffer, capacity);
}
void PPrintXMLTree(PrinterSink* sink, std::uint16_t mode, std::uint16_t indent, HtmlParserContext* context,
                   HtmlNode* node) {
  gPrinterHooks.printXmlTree(sink, mode, indent, context, node);
}
HtmlNode* NextHtmlTree(const HtmlNode* tree) { return gPrinterHooks.nextHtmlTree(tree); }
std::uint16_t CleanerOutputEncoding() { return gPrinterHooks.outputEncoding(); }

}  // namespace vorta
