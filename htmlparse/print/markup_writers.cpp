#include "htmlparse/print/markup_writers.h"
#include "htmlparse/tree/checkers.h"

#include <cstring>
#include <string_view>

#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/parsers.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta {

namespace {

// Element and attribute names may hold UTF-8 (XML names): each character
// is folded and appended whole.
void AppendName(const char* name, bool toUpper) {
  if (name == nullptr) return;
  const std::size_t length = std::strlen(name);
  for (std::size_t i = 0; i < length; ++i) AppendLineChar(FoldNameCase(NextTextChar(name, i, length), toUpper));
}

void AppendElementName(const HtmlNode* node) { AppendName(node->element, gCleanerOptions.upperCaseTags != 0); }

bool StartsWithServerScript(const char* value) {
  if (value == nullptr || value[0] != '<') return false;
  return value[1] == '%' || value[1] == '@' || std::strncmp(value, "<?php", 5) == 0;
}

std::uint32_t AttrValueMode(const char* value, bool wrappable) {
  std::uint32_t mode = PrintAttrValue;
  if (!wrappable) mode |= PrintPreformatted;
  if (StartsWithServerScript(value)) mode |= PrintCData;
  return mode;
}

void BreakBeforeValue(PrinterSink* sink, std::uint32_t indent) {
  MarkWrapPoint(indent);
  if (LineAtWrapColumn(indent)) WrapPrintLine(sink, indent);
  if (LineAtWrapColumn(indent)) CondFlushPrintLine(sink, indent);
  else CurrentPrintLine().wrapPoint = CurrentPrintLine().length;
}

void WriteValueChars(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const char* value,
                     std::uint32_t delimiter, bool wrappable, std::uint32_t mode) {
  PrintLine& line = CurrentPrintLine();
  const bool quoteMarks = gCleanerOptions.quoteMarks != 0;
  line.inString = false;
  bool remembered = false;
  const std::size_t length = std::strlen(value);
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(value[i]);
    if (wrappable && byte == ' ' && !LineAtWrapColumn(indent)) {
      line.wrapPoint = line.length;
      remembered = line.inString;
    }
    if (wrappable && line.wrapPoint > 0 && LineAtWrapColumn(indent)) WrapAttrValueLine(sink, indent, remembered);
    if (byte == delimiter) {
      PrintString(delimiter == '"' ? "&quot;" : "&#39;");
    } else if (byte == '"') {
      if (quoteMarks) PrintString("&quot;");
      else AppendLineChar('"');
      if (delimiter == '\'') line.inString = !line.inString;
    } else if (byte == '\'') {
      if (quoteMarks) PrintString("&#39;");
      else AppendLineChar('\'');
      if (delimiter == '"') line.inString = !line.inString;
    } else {
      const std::uint32_t code = NextTextChar(value, i, length);
      if (code == '\n') FlushPrintLine(sink, indent);
      else PrintChar(lexer, code, mode);
    }
  }
}

bool IsBooleanAttribute(const HtmlAttrValue* attribute) {
  return attribute->definition != nullptr && attribute->definition->checker == &CheckBool;
}

bool IsWrappable(const HtmlAttrValue* attribute) {
  const CleanerOptions& o = gCleanerOptions;
  const AttributeDef* def = attribute->definition;
  if (o.inputXml != 0 || o.outputXml != 0 || def == nullptr) return false;
  if (def->checker == &CheckScriptAttr) return o.wrapScriptLiterals != 0;
  return def->noWrap == 0 && o.wrapAttributes != 0;
}

bool HasXmlSpaceAttribute(const HtmlNode* node) {
  for (const HtmlAttrValue* a = node->attributes; a != nullptr; a = a->next)
    if (a->name != nullptr && std::strcmp(a->name, "xml:space") == 0) return true;
  return false;
}

void WriteListEntry(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node,
                    const HtmlAttrValue* attribute) {
  if (attribute->name != nullptr) return WriteAttribute(sink, indent, lexer, node, attribute);
  if (attribute->aspBlock != nullptr) {
    AppendLineChar(' ');
    WriteAspSection(sink, indent, lexer, attribute->aspBlock);
  } else if (attribute->phpBlock != nullptr) {
    AppendLineChar(' ');
    WritePhpSection(sink, indent, lexer, attribute->phpBlock);
  }
}

// The list reversed in place and back: a long list costs no stack.
HtmlAttrValue* ReverseList(HtmlAttrValue* head) {
  HtmlAttrValue* reversed = nullptr;
  while (head != nullptr) {
    HtmlAttrValue* next = head->next;
    head->next = reversed;
    reversed = head;
    head = next;
  }
  return reversed;
}

bool MayBreakAfterStartTag(const HtmlNode* node) {
  if (!HasModel(node, ModelInline) || IsTag(node, gTags.br)) return true;
  return HasModel(node, ModelEmpty) && node->next == nullptr && IsTag(node->parent, gTags.a);
}

// A section with its wrap column replaced while it is written.
void WriteSection(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node,
                  std::string_view opening, std::string_view closing, bool wrapOff, bool cdata) {
  const std::uint32_t column = gCleanerOptions.wrap;
  if (wrapOff) gCleanerOptions.wrap = kNoWrapColumn;
  PrintString(opening);
  PrintTextRange(sink, cdata ? PrintCData : PrintComment, indent, lexer, node->start, node->end);
  PrintString(closing);
  gCleanerOptions.wrap = column;
}

}  // namespace

void WriteAttrValue(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const char* value,
                    std::uint32_t delimiter, bool wrappable) {
  const std::uint32_t mode = AttrValueMode(value, wrappable);
  if (delimiter == 0) delimiter = '"';
  AppendLineChar('=');
  if (gCleanerOptions.outputXml == 0) BreakBeforeValue(sink, indent);
  AppendLineChar(delimiter);
  if (value != nullptr) WriteValueChars(sink, indent, lexer, value, delimiter, wrappable, mode);
  CurrentPrintLine().inString = false;
  AppendLineChar(delimiter);
}

void WriteAttribute(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node,
                    const HtmlAttrValue* attribute) {
  const CleanerOptions& o = gCleanerOptions;
  if (o.indentAttributes != 0) {
    FlushPrintLine(sink, indent);
    indent += o.indentSpaces;
  }
  if (LineAtWrapColumn(indent)) WrapPrintLine(sink, indent);
  const bool wrappable = IsWrappable(attribute);
  if (!LineAtWrapColumn(indent)) CurrentPrintLine().wrapPoint = CurrentPrintLine().length;
  else CondFlushPrintLine(sink, indent);
  AppendLineChar(' ');
  AppendName(attribute->name, o.upperCaseAttributes != 0);
  if (LineAtWrapColumn(indent)) WrapPrintLine(sink, indent);
  if (attribute->value != nullptr) {
    WriteAttrValue(sink, indent, lexer, attribute->value, static_cast<std::uint32_t>(attribute->quote), wrappable);
  } else if (o.inputXml != 0 || o.outputXml != 0) {
    WriteAttrValue(sink, indent, lexer, attribute->name, static_cast<std::uint32_t>(attribute->quote), true);
  } else if (!IsBooleanAttribute(attribute) && !IsAddedElement(node)) {
    WriteAttrValue(sink, indent, lexer, "", static_cast<std::uint32_t>(attribute->quote), true);
  } else {
    MarkWrapPoint(indent);
  }
}

void WriteAttributeList(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node,
                        const HtmlAttrValue* attribute) {
  auto* head = const_cast<HtmlAttrValue*>(attribute);
  HtmlAttrValue* reversed = ReverseList(head);
  for (const HtmlAttrValue* a = reversed; a != nullptr; a = a->next) WriteListEntry(sink, indent, lexer, node, a);
  ReverseList(reversed);
  const CleanerOptions& o = gCleanerOptions;
  if (o.outputXml != 0 && o.addXmlSpace != 0 && IsXmlSpacePreserved(node) && !HasXmlSpaceAttribute(node))
    PrintString(" xml:space=\"preserve\"");
}

bool IsAfterSpace(const HtmlLexer* lexer, const HtmlNode* node) {
  for (; node != nullptr; node = node->parent) {
    if (!HasModel(node, ModelInline)) return true;
    const HtmlNode* prev = node->prev;
    if (prev == nullptr) continue;
    if (prev->type != NodeText || prev->end <= prev->start) return false;
    const std::string_view text = NodeSpan(lexer, prev);
    if (text.empty()) return false;
    return text.back() == '\n' || TrailingSpaceBytes(lexer, text) != 0;
  }
  return true;
}

void WriteStartTag(const HtmlLexer* lexer, PrinterSink* sink, std::uint32_t mode, std::uint32_t indent,
                   const HtmlNode* node) {
  AppendLineChar('<');
  if (node->type == NodeEndTag) AppendLineChar('/');
  AppendElementName(node);
  WriteAttributeList(sink, indent, lexer, node, node->attributes);
  const bool empty = node->type == NodeStartEndTag || HasModel(node, ModelEmpty);
  if ((gCleanerOptions.outputXml != 0 || (lexer != nullptr && lexer->isXhtml != 0)) && empty) PrintString(" /");
  AppendLineChar('>');
  if (node->type == NodeStartEndTag || (mode & PrintPreformatted) != 0) return;
  if (LineAtWrapColumn(indent)) WrapPrintLine(sink, indent);
  if (LineAtWrapColumn(indent)) CondFlushPrintLine(sink, indent);
  else if (IsAfterSpace(lexer, node) && (mode & PrintNoWrap) == 0 && MayBreakAfterStartTag(node))
    CurrentPrintLine().wrapPoint = CurrentPrintLine().length;
}

void WriteEndTag(PrinterSink*, std::uint32_t, std::uint32_t, const HtmlNode* node) {
  PrintString("</");
  AppendElementName(node);
  AppendLineChar('>');
}

void WriteComment(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node) {
  MarkWrapPoint(indent);
  PrintString("<!--");
  PrintTextRange(sink, PrintComment, indent, lexer, node->start, node->end);
  AppendLineChar('>');
  if (node->linebreak != 0) FlushPrintLine(sink, indent);
}

void WriteDocType(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node) {
  const std::uint32_t quoteMarks = gCleanerOptions.quoteMarks;
  gCleanerOptions.quoteMarks = 0;
  MarkWrapPoint(indent);
  CondFlushPrintLine(sink, indent);
  PrintString("<!DOCTYPE ");
  MarkWrapPoint(indent);
  PrintTextRange(sink, PrintNormal, indent, lexer, node->start, node->end);
  MarkWrapPoint(0);
  AppendLineChar('>');
  gCleanerOptions.quoteMarks = quoteMarks;
  CondFlushPrintLine(sink, indent);
}

void WriteProcIns(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node) {
  MarkWrapPoint(indent);
  PrintString("<?");
  PrintTextRange(sink, PrintCData, indent, lexer, node->start, node->end);
  const std::string_view text = NodeSpan(lexer, node);
  if (text.empty() || text.back() != '?') AppendLineChar('?');
  AppendLineChar('>');
  CondFlushPrintLine(sink, indent);
}

void WriteAspSection(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node) {
  const CleanerOptions& o = gCleanerOptions;
  WriteSection(sink, indent, lexer, node, "<%", "%>", o.wrapAsp == 0 || o.wrapJste == 0, o.wrapAsp != 0);
}

void WriteJsteSection(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node) {
  const CleanerOptions& o = gCleanerOptions;
  WriteSection(sink, indent, lexer, node, "<#", "#>", o.wrapAsp == 0, o.wrapJste != 0);
}

void WritePhpSection(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node) {
  const CleanerOptions& o = gCleanerOptions;
  WriteSection(sink, indent, lexer, node, "<?", "?>", o.wrapPhp == 0, o.wrapPhp != 0);
}

void WriteMarkedSection(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node) {
  const CleanerOptions& o = gCleanerOptions;
  WriteSection(sink, indent, lexer, node, "<![", "]>", o.wrapSections == 0, o.wrapSections != 0);
}

void WriteCDataSection(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node) {
  CondFlushPrintLine(sink, indent);
  const std::uint32_t column = gCleanerOptions.wrap;
  gCleanerOptions.wrap = kNoWrapColumn;
  PrintString("<![CDATA[");
  PrintTextRange(sink, PrintComment, indent, lexer, node->start, node->end);
  PrintString("]]>");
  CondFlushPrintLine(sink, indent);
  gCleanerOptions.wrap = column;
}

bool WriteSpecialNode(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node) {
  switch (node->type) {
    case NodeDocType: WriteDocType(sink, indent, lexer, node); return true;
    case NodeProcIns: WriteProcIns(sink, indent, lexer, node); return true;
    case NodeCData: WriteCDataSection(sink, indent, lexer, node); return true;
    case NodeSection: WriteMarkedSection(sink, indent, lexer, node); return true;
    case NodeAsp: WriteAspSection(sink, indent, lexer, node); return true;
    case NodeJste: WriteJsteSection(sink, indent, lexer, node); return true;
    case NodePhp: WritePhpSection(sink, indent, lexer, node); return true;
    default: return false;
  }
}

}  // namespace vorta
