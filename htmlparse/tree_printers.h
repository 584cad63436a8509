// The walker over a node tree that MIME write-back runs: the XML printer.
#pragma once

#include <cstdint>

#include "htmlparse/html_node.h"
#include "htmlparse/print_line.h"

namespace vorta {

// Prints the node and its subtree as XML; a body start tag is followed once
// by the sink's pending text.
void PPrintXMLTree(PrinterSink* sink, std::uint32_t mode, std::uint32_t indent, const HtmlLexer* lexer,
                   const HtmlNode* node);

// The record layer's printer entries, and their installation.
PrinterHooks HtmlPrinterEntries();
void InstallHtmlPrinter();

}  // namespace vorta
