/*
 * Walks a parsed node tree and writes it to a printer sink as XML. PPrintXMLTree chooses by node
 * type and recurses through PrintXmlElement for elements with content, passing the indent down.
 * The lexer goes along because text nodes hold only a range of positions. The small adapters at
 * the end wrap this walker and the output settings as hooks, which InstallHtmlPrinter registers.
 */
#include "htmlparse/tree_printers.h"

#include <cstring>

#include "htmlparse/cleaner_options.h"
#include "htmlparse/cleaner_output.h"
#include "htmlparse/markup_writers.h"
#include "htmlparse/tag_dictionary.h"

namespace vorta {

namespace {

std::uint32_t Step() { return gCleanerOptions.indentSpaces; }

// Looks at direct children only; text deeper down counts for the element that holds it.
bool HasTextChild(const HtmlNode* node) {
  for (const HtmlNode* c = node->content; c != nullptr; c = c->next)
    if (c->type == NodeText) return true;
  return false;
}

bool IsEmptyElement(const HtmlNode* node) {
  return node->type == NodeStartEndTag || HasModel(node, ModelEmpty);
}

// The sink's pending text, markup unchanged, once per sink.
void WriteBodyInsertText(PrinterSink* sink, const HtmlLexer* lexer) {
  const char* text = sink->pendingText;
  // Cleared before writing, so a second body element finds nothing pending. The caller has checked
  // that the text is not null.
  sink->pendingText = nullptr;
  const std::size_t length = std::strlen(text);
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint32_t code = NextTextChar(text, i, length);
    if (code == '\n') FlushPrintLine(sink, 0);
    else PrintChar(lexer, code, PrintCData);
  }
}

void PrintXmlElement(PrinterSink* sink, std::uint32_t mode, std::uint32_t indent, const HtmlLexer* lexer,
                     const HtmlNode* node) {
  // An element with text among its children is printed without added line breaks around its
  // content, since such white space would become part of the text.
  bool mixed = HasTextChild(node);
  CondFlushPrintLine(sink, indent);
  // With a step of 2, children of an element at indent 4 are printed at 6, but at 4 when the
  // content is mixed.
  std::uint32_t inner = mixed ? indent : indent + Step();
  if (IsXmlSpacePreserved(node)) {
    indent = inner = 0;
    mixed = false;
  }
  WriteStartTag(lexer, sink, mode, indent, node);
  if (!mixed) FlushPrintLine(sink, indent);
  // Placed between the start tag and the first child, so the pending text becomes the first
  // content of the body.
  if (IsTag(node, gTags.body) && sink->pendingText != nullptr) WriteBodyInsertText(sink, lexer);
  for (const HtmlNode* c = node->content; c != nullptr; c = c->next) PPrintXMLTree(sink, mode, inner, lexer, c);
  if (!mixed) CondFlushPrintLine(sink, inner);
  WriteEndTag(sink, mode, indent, node);
  CondFlushPrintLine(sink, indent);
  if (node->next != nullptr) FlushPrintLine(sink, indent);
}

// The record layer's entries over the parser's types: its parser context
// is the lexer that made the attached trees.
PrinterSink* OpenBuffer(PrinterSink* sink, char* buffer, std::uint32_t capacity) {
  return OpenCleanerOutput(sink, buffer, capacity);
}
// The context must really be the lexer that produced the tree, as the cast is not checked and text
// ranges are resolved through it.
void PrintAttachedTree(PrinterSink* sink, std::uint16_t mode, std::uint16_t indent, HtmlParserContext* context,
                       HtmlNode* node) {
  PPrintXMLTree(sink, mode, indent, reinterpret_cast<const HtmlLexer*>(context), node);
}
HtmlNode* NextTree(const HtmlNode* tree) { return tree != nullptr ? tree->next : nullptr; }
std::uint16_t OutputEncoding() { return static_cast<std::uint16_t>(gCleanerOptions.charEncoding); }

}  // namespace

void PPrintXMLTree(PrinterSink* sink, std::uint32_t mode, std::uint32_t indent, const HtmlLexer* lexer,
                   const HtmlNode* node) {
  if (node == nullptr || sink == nullptr) return;
  switch (node->type) {
    case NodeText: return PrintTextRange(sink, mode, indent, lexer, node->start, node->end);
    case NodeComment:
      CondFlushPrintLine(sink, indent);
      WriteComment(sink, 0, lexer, node);
      return CondFlushPrintLine(sink, 0);
    // The root has no tags of its own, so its children keep the indent they were given.
    case NodeRoot:
      for (const HtmlNode* c = node->content; c != nullptr; c = c->next) PPrintXMLTree(sink, mode, indent, lexer, c);
      return;
    default: break;
  }
  // Nodes that WriteSpecialNode takes care of end here; the rest are printed as elements.
  if (WriteSpecialNode(sink, indent, lexer, node)) return;
  // An empty element gets a start tag only, with no content and no end tag call.
  if (IsEmptyElement(node)) {
    CondFlushPrintLine(sink, indent);
    WriteStartTag(lexer, sink, mode, indent, node);
    FlushPrintLine(sink, indent);
    if (node->next != nullptr) FlushPrintLine(sink, indent);
    return;
  }
  PrintXmlElement(sink, mode, indent, lexer, node);
}

PrinterHooks HtmlPrinterEntries() {
  PrinterHooks hooks;
  hooks.openOutputToBuffer = &OpenBuffer;
  hooks.printXmlTree = &PrintAttachedTree;
  hooks.nextHtmlTree = &NextTree;
  hooks.outputEncoding = &OutputEncoding;
  return hooks;
}

void InstallHtmlPrinter() { InstallPrinterHooks(HtmlPrinterEntries()); }

}  // namespace vorta
