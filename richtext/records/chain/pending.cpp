// Placeholders until the item class, the chunk class, the chunk definitions,
// the HTML import and the HTML printer are built. Nothing here can be handed
// an object those parts make, so a non-null one is reported, not touched.
#include "richtext/records/chain/pending.h"

#include "platform/core/log.h"
#include "richtext/records/chain/item_state.h"

namespace vorta {

void FreeStyleMappings(ItemBase* item, std::uint16_t list) {
  if (item == nullptr || item->state == nullptr) return;
  StyleMapping*& mappings = list == 0 ? item->state->styleMappings : item->state->rendererStyleMappings;
  if (mappings != nullptr) {
    LogMessage(0, "Style mapping list %u left unreleased", list);
    mappings = nullptr;
  }
}

Status AppendImportRecord(const std::uint8_t*, std::uint16_t, std::uint32_t, void*) { return lib::kNotBuilt; }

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
