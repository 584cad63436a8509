// Entries of other parts of the library that the record layer calls and
// that are not built yet. Each has its real signature and an honest body in
// pending.cpp: none reports a success it did not have. They move to their
// own modules (item class, chunk class, chunk definitions, HTML import, HTML
// printer) when those are built.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/core/status.h"
#include "richtext/records/chain/chunk_hooks.h"

namespace vorta {

struct KeldoSession;
class KeldoRTChunk;
struct ElementSpecClause;
struct ItemBase;
struct HtmlParserContext;
struct HtmlNode;

// HTML printer output sink: where the pretty printer writes, and the file it
// spills into when the buffer is full.
struct PrinterSink {
  std::uint16_t outputEncoding = 0;
  std::uint16_t isoState = 0;  // ISO-2022 escape state of the output
  std::FILE* file = nullptr;
  char fileName[260] = {};
  char tempPath[260] = {};
  std::uint32_t written = 0;
  const char* pendingText = nullptr;  // inserted once at the element the printer chooses
  char* buffer = nullptr;
  std::uint32_t capacity = 0;
  Status status = 0;  // non-zero when printing failed
};
// Points the sink at a buffer (a null buffer or capacity 0 leaves it alone).
PrinterSink* OpenOutputToBuffer(PrinterSink* sink, char* buffer, std::uint32_t capacity);
// Pretty-prints a node tree into the sink.
void PPrintXMLTree(PrinterSink* sink, std::uint16_t mode, std::uint16_t indent, HtmlParserContext* context,
                   HtmlNode* node);
// The next sibling of an attached node tree, or null.
HtmlNode* NextHtmlTree(const HtmlNode* tree);
// The output encoding the cleaner is configured with.
std::uint16_t CleanerOutputEncoding();

}  // namespace vorta
