#include "htmlparse/print/tree_printers.h"

#include <cstring>

#include "htmlparse/print/markup_writers.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/streams/cleaner_output.h"
#include "htmlparse/tree/parsers.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta {

namespace {

std::uint32_t Step() { return gCleanerOptions.indentSpaces; }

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
  bool mixed = HasTextChild(node);
  CondFlushPrintLine(sink, indent);
  std::uint32_t inner = mixed ? indent : indent + Step();
  if (IsXmlSpacePreserved(node)) {
    indent = inner = 0;
    mixed = false;
  }
  WriteStartTag(lexer, sink, mode, indent, node);
  if (!mixed) FlushPrintLine(sink, indent);
  if (IsTag(node, gTags.body) && sink->pendingText != nullptr) WriteBodyInsertText(sink, lexer);
  for (const HtmlNode* c = node->content; c != nullptr; c = c->next) PPrintXMLTree(sink, mode, inner, lexer, c);
  if (!mixed) CondFlushPrintLine(sink, inner);
  WriteEndTag(sink, mode, indent, node);
  CondFlushPrintLine(sink, indent);
  if (node->next != nullptr) FlushPrintLine(sink, indent);
}

bool IsPreformatted(const HtmlNode* node) {
  return (node->tag != nullptr && node->tag->parser == &ParsePreformatted) || IsTag(node, gTags.style) ||
         IsTag(node, gTags.script);
}

bool IsHeadLevel(const HtmlNode* node) {
  return HasModel(node, ModelHtml) || IsTag(node, gTags.noframes) ||
         (HasModel(node, ModelHead) && !IsTag(node, gTags.title));
}

void PrintHtmlChildren(PrinterSink* sink, std::uint32_t mode, std::uint32_t indent, const HtmlLexer* lexer,
                       const HtmlNode* node) {
  for (const HtmlNode* c = node->content; c != nullptr; c = c->next) PrintHtmlTree(sink, mode, indent, lexer, c);
}

void PrintHtmlEmpty(PrinterSink* sink, std::uint32_t mode, std::uint32_t indent, const HtmlLexer* lexer,
                    const HtmlNode* node) {
  const CleanerOptions& o = gCleanerOptions;
  if (!HasModel(node, ModelInline)) CondFlushPrintLine(sink, indent);
  if (IsTag(node, gTags.br) && node->prev != nullptr && !IsTag(node->prev, gTags.br) && o.breakBeforeBr != 0)
    FlushPrintLine(sink, indent);
  if (o.clean != 0 && IsTag(node, gTags.wbr)) PrintString(" ");
  else WriteStartTag(lexer, sink, mode, indent, node);
  if (IsTag(node, gTags.param) || IsTag(node, gTags.area)) CondFlushPrintLine(sink, indent);
  else if (IsTag(node, gTags.br) || IsTag(node, gTags.hr)) FlushPrintLine(sink, indent);
}

void PrintHtmlPreformatted(PrinterSink* sink, std::uint32_t mode, std::uint32_t indent, const HtmlLexer* lexer,
                           const HtmlNode* node) {
  CondFlushPrintLine(sink, indent);
  CondFlushPrintLine(sink, 0);
  WriteStartTag(lexer, sink, mode, 0, node);
  FlushPrintLine(sink, 0);
  std::uint32_t inner = mode | PrintPreformatted | PrintNoWrap;
  if (IsTag(node, gTags.style) || IsTag(node, gTags.script)) inner |= PrintCData;
  PrintHtmlChildren(sink, inner, 0, lexer, node);
  CondFlushPrintLine(sink, 0);
  WriteEndTag(sink, mode, 0, node);
  FlushPrintLine(sink, 0);
  if (gCleanerOptions.indent == 0 && node->next != nullptr) FlushPrintLine(sink, 0);
}

void PrintHtmlInline(PrinterSink* sink, std::uint32_t mode, std::uint32_t indent, const HtmlLexer* lexer,
                     const HtmlNode* node) {
  if (gCleanerOptions.clean != 0 && IsTag(node, gTags.font)) return PrintHtmlChildren(sink, mode, indent, lexer, node);
  if (gCleanerOptions.clean != 0 && IsTag(node, gTags.nobr))
    return PrintHtmlChildren(sink, mode | PrintNoWrap, indent, lexer, node);
  WriteStartTag(lexer, sink, mode, indent, node);
  if (ShouldIndentContent(node)) {
    CondFlushPrintLine(sink, indent);
    PrintHtmlChildren(sink, mode, indent + Step(), lexer, node);
    CondFlushPrintLine(sink, indent + Step());
    CondFlushPrintLine(sink, indent);
  } else {
    PrintHtmlChildren(sink, mode, indent, lexer, node);
  }
  WriteEndTag(sink, mode, indent, node);
}

void PrintHtmlBlock(PrinterSink* sink, std::uint32_t mode, std::uint32_t indent, const HtmlLexer* lexer,
                    const HtmlNode* node) {
  const CleanerOptions& o = gCleanerOptions;
  const bool hide = o.hideEndTags != 0;
  const bool indentContent = ShouldIndentContent(node);
  CondFlushPrintLine(sink, indent);
  if (o.smartIndent != 0 && node->prev != nullptr) FlushPrintLine(sink, indent);
  if (!(hide && HasModel(node, ModelOptStart))) {
    WriteStartTag(lexer, sink, mode, indent, node);
    if (indentContent) CondFlushPrintLine(sink, indent);
    else if (IsHeadLevel(node)) FlushPrintLine(sink, indent);
  }
  const std::uint32_t inner = indentContent ? indent + Step() : indent;
  const HtmlNode* last = nullptr;
  for (const HtmlNode* c = node->content; c != nullptr; last = c, c = c->next) {
    if (o.indent == 0 && last != nullptr && last->type == NodeText && HasModel(c, ModelBlock)) {
      FlushPrintLine(sink, indent);
      FlushPrintLine(sink, indent);
    }
    PrintHtmlTree(sink, mode, inner, lexer, c);
  }
  if (indentContent || (IsHeadLevel(node) && !hide)) {
    CondFlushPrintLine(sink, o.indent != 0 ? indent + Step() : indent);
    if (!(hide && HasModel(node, ModelOptEnd))) {
      WriteEndTag(sink, mode, indent, node);
      FlushPrintLine(sink, indent);
    }
  } else {
    if (!(hide && HasModel(node, ModelOptEnd))) WriteEndTag(sink, mode, indent, node);
    FlushPrintLine(sink, indent);
  }
  if (o.indent == 0 && !hide && node->next != nullptr &&
      HasModel(node, ModelBlock | ModelList | ModelDefList | ModelTable))
    FlushPrintLine(sink, indent);
}

// The record layer's entries over the parser's types: its parser context
// is the lexer that made the attached trees.
PrinterSink* OpenBuffer(PrinterSink* sink, char* buffer, std::uint32_t capacity) {
  return OpenCleanerOutput(sink, buffer, capacity);
}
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
    case NodeRoot:
      for (const HtmlNode* c = node->content; c != nullptr; c = c->next) PPrintXMLTree(sink, mode, indent, lexer, c);
      return;
    default: break;
  }
  if (WriteSpecialNode(sink, indent, lexer, node)) return;
  if (IsEmptyElement(node)) {
    CondFlushPrintLine(sink, indent);
    WriteStartTag(lexer, sink, mode, indent, node);
    FlushPrintLine(sink, indent);
    if (node->next != nullptr) FlushPrintLine(sink, indent);
    return;
  }
  PrintXmlElement(sink, mode, indent, lexer, node);
}

void PrintHtmlTree(PrinterSink* sink, std::uint32_t mode, std::uint32_t indent, const HtmlLexer* lexer,
                   const HtmlNode* node) {
  if (node == nullptr || sink == nullptr) return;
  switch (node->type) {
    case NodeText: return PrintTextRange(sink, mode, indent, lexer, node->start, node->end);
    case NodeComment: return WriteComment(sink, indent, lexer, node);
    case NodeRoot: return PrintHtmlChildren(sink, mode, indent, lexer, node);
    default: break;
  }
  if (WriteSpecialNode(sink, indent, lexer, node)) return;
  if (IsEmptyElement(node)) return PrintHtmlEmpty(sink, mode, indent, lexer, node);
  if (IsPreformatted(node)) return PrintHtmlPreformatted(sink, mode, indent, lexer, node);
  if (HasModel(node, ModelInline)) return PrintHtmlInline(sink, mode, indent, lexer, node);
  PrintHtmlBlock(sink, mode, indent, lexer, node);
}

bool ShouldIndentContent(const HtmlNode* node) {
  const CleanerOptions& o = gCleanerOptions;
  if (o.indent == 0) return false;
  if (o.smartIndent != 0) {
    if (node->content != nullptr && HasModel(node, ModelNoIndent)) {
      for (const HtmlNode* c = node->content; c != nullptr; c = c->next)
        if (HasModel(c, ModelBlock)) return true;
      return false;
    }
    if (HasModel(node, ModelHeading) || IsTag(node, gTags.p) || IsTag(node, gTags.title)) return false;
  }
  if (HasModel(node, ModelField | ModelObject) || IsTag(node, gTags.map)) return true;
  return !HasModel(node, ModelInline);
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
