// Placeholders until the chunk class, the chunk definitions,
// the HTML import and the HTML printer are built. Nothing here can be handed
// an object those parts make, so a non-null one is reported, not touched.
#include "richtext/records/chain/pending.h"

#include "platform/core/log.h"

namespace vorta {

PrinterSink* OpenOutputToBuffer(PrinterSink* sink, char* buffer, std::uint32_t capacity) {
  if (sink == nullptr || buffer == nullptr || capacity == 0) return sink;
  sink->buffer = buffer;
  sink->capacity = capacity;
  sink->written = 0;
  return sink;
}

// No printer yet: the sink says so and holds nothing.
void PPrintXMLTree(PrinterSink* sink, std::uint16_t, std::uint16_t, HtmlParserContext*, HtmlNode*) {
  if (sink != nullptr) sink->status = lib::kNotBuilt;
}

// No parser yet: no tree can have been attached, so none has a sibling.
HtmlNode* NextHtmlTree(const HtmlNode*) { return nullptr; }

std::uint16_t CleanerOutputEncoding() { return 0; }

}  // namespace vorta
