// htmlparse/print/:
// The printers of a node tree: the printer's current line with its
// character rules, the markup writers (attributes, tags, comments,
// doctypes, sections), and the XML printer of MIME write-back and the
// printer of the classic HTML layout. The line is process-wide: one print
// runs at a time, and FreePrintLine ends it.
//
// The two walkers over a node tree: the XML printer that MIME write-back
// runs, and the printer of the classic HTML layout.
#pragma once

#include <cstdint>

#include "htmlparse/print/print_line.h"
#include "htmlparse/tree/html_node.h"

namespace vorta {

// Prints the node and its subtree as XML; a body start tag is followed once
// by the sink's pending text.
void PPrintXMLTree(PrinterSink* sink, std::uint32_t mode, std::uint32_t indent, const HtmlLexer* lexer,
                   const HtmlNode* node);
// Prints the node and its subtree as HTML. The body always prints whole:
// there is no slide writer.
void PrintHtmlTree(PrinterSink* sink, std::uint32_t mode, std::uint32_t indent, const HtmlLexer* lexer,
                   const HtmlNode* node);
bool ShouldIndentContent(const HtmlNode* node);

// The record layer's printer entries, and their installation.
PrinterHooks HtmlPrinterEntries();
void InstallHtmlPrinter();

}  // namespace vorta
