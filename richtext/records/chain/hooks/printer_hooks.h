// The record layer's road to the HTML printer, which sits above it: the
// sink that MIME write-back prints a part into, and the printer's entries.
// Until the printer installs itself the entries fail: a sink is marked
// failed and nothing is printed.
#pragma once

#include <cstdint>
#include <cstdio>

#include "foundation/base/status.h"

namespace vorta {

struct HtmlParserContext;  // the parser's lexer that made the attached trees
struct HtmlNode;

// Where the printer writes, and the file it spills into when the buffer is
// full.
struct PrinterSink {
  std::uint16_t outputEncoding = 0;
  std::uint16_t isoState = 0;  // ISO-2022 escape state of the output
  std::FILE* file = nullptr;
  char fileName[260] = {};
  char tempPath[260] = {};
  std::uint32_t written = 0;
  const char* pendingText = nullptr;  // written once, right after the first body start tag
  char* buffer = nullptr;
  std::uint32_t capacity = 0;
  Status status = 0;  // non-zero when printing failed
};

// Points the sink at a buffer (a null buffer or capacity 0 leaves it alone).
PrinterSink* OpenOutputToBuffer(PrinterSink* sink, char* buffer, std::uint32_t capacity);
// Prints a node tree into the sink as XML.
void PPrintXMLTree(PrinterSink* sink, std::uint16_t mode, std::uint16_t indent, HtmlParserContext* context,
                   HtmlNode* node);
// The next sibling of an attached node tree, or null.
HtmlNode* NextHtmlTree(const HtmlNode* tree);
// The output encoding the cleaner is configured with.
std::uint16_t CleanerOutputEncoding();

struct PrinterHooks {
  PrinterSink* (*openOutputToBuffer)(PrinterSink*, char*, std::uint32_t) = nullptr;
  void (*printXmlTree)(PrinterSink*, std::uint16_t, std::uint16_t, HtmlParserContext*, HtmlNode*) = nullptr;
  HtmlNode* (*nextHtmlTree)(const HtmlNode*) = nullptr;
  std::uint16_t (*outputEncoding)() = nullptr;
};

// Installs the printer's entries; a null entry keeps the failing default.
void InstallPrinterHooks(const PrinterHooks& hooks);

}  // namespace vorta
