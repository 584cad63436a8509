// The markup writers of the printers: attribute values with their quoting
// and wrap points, attributes, start and end tags, comments, doctypes,
// processing instructions, server-script, marked and CDATA sections.
#pragma once

#include <cstdint>

#include "htmlparse/print/print_line.h"
#include "htmlparse/tree/html_node.h"

namespace vorta {

void WriteAttrValue(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const char* value,
                    std::uint32_t delimiter, bool wrappable);
void WriteAttribute(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node,
                    const HtmlAttrValue* attribute);
// Writes the list in source order (the lexer keeps it newest first).
void WriteAttributeList(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node,
                        const HtmlAttrValue* attribute);
bool IsAfterSpace(const HtmlLexer* lexer, const HtmlNode* node);
void WriteStartTag(const HtmlLexer* lexer, PrinterSink* sink, std::uint32_t mode, std::uint32_t indent,
                   const HtmlNode* node);
void WriteEndTag(PrinterSink* sink, std::uint32_t mode, std::uint32_t indent, const HtmlNode* node);

void WriteComment(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node);
void WriteDocType(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node);
void WriteProcIns(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node);
void WriteAspSection(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node);
void WriteJsteSection(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node);
void WritePhpSection(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node);
void WriteMarkedSection(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node);
void WriteCDataSection(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node);

// The writer of a doctype, processing-instruction, CDATA, marked or
// server-script node; false for other kinds.
bool WriteSpecialNode(PrinterSink* sink, std::uint32_t indent, const HtmlLexer* lexer, const HtmlNode* node);

}  // namespace vorta
