// Shared by the harnesses that render records from their input: the input
// cut into a chain of memory-form records (signature word, body length
// word, body), and one rendering run of that chain into /dev/null.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"
#include "script/rendering/render_hooks.h"

namespace vorta::fuzz {

struct RecordChain {
  std::deque<std::vector<std::uint8_t>> bytes;
  std::deque<RecordNode> nodes;
};

// The records from `at` to the end of the input; a length past the end is cut there.
inline void CutRecords(const std::uint8_t* data, std::size_t size, std::size_t at, RecordChain* chain) {
  while (at + 4 <= size) {
    const std::uint16_t signature = static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
    std::size_t length = static_cast<std::size_t>(data[at + 2] | (data[at + 3] << 8));
    at += 4;
    if (length > size - at) length = size - at;
    std::vector<std::uint8_t>& record = chain->bytes.emplace_back(data + at - 4, data + at + length);
    record[2] = static_cast<std::uint8_t>(record.size());
    record[3] = static_cast<std::uint8_t>(record.size() >> 8);
    at += length;
    RecordNode& n = chain->nodes.emplace_back();
    n.signature = signature;
    n.length = static_cast<std::uint32_t>(record.size());
    n.recordNumber = static_cast<std::uint32_t>(chain->nodes.size());
    n.data = record.data();
    if (chain->nodes.size() > 1) {
      chain->nodes[chain->nodes.size() - 2].next = &n;
      n.previous = &chain->nodes[chain->nodes.size() - 2];
    }
  }
}

inline std::FILE* Sink() {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  return sink;
}

// Renders the chain with the options; `adjust` may change the context
// after the options are read.
template <typename Adjust>
void RenderRecords(RecordChain& chain, const std::string& options, DbHandle db, NoteHandle note, Adjust adjust) {
  if (chain.nodes.empty()) return;
  KeldoSession* session = Session();
  auto context = std::make_unique<RenderContext>();
  ParseRenderOptions(session, context.get(), 0, 0, "HTML", options.c_str(), static_cast<std::uint16_t>(options.size()),
                     0, nullptr);
  RenderContext& c = *context;
  adjust(c);
  std::vector<char> buffer(65407, '\0');
  c.run.session = session;
  c.run.outputBuffer = c.run.outputPosition = buffer.data();
  c.run.outputCapacity = c.run.outputLimit = 65406;
  c.run.outputFile = Sink();
  c.run.baseFont[0] = 1;
  c.run.baseFont[3] = 10;
  c.run.currentNote = note;
  ItemBase item;
  char name[] = "Body";
  item.fieldName = name;
  item.dbHandle = db;
  item.noteHandle = note;
  c.run.renderItem = &item;
  c.run.currentRecord = &chain.nodes.front();
  c.run.lastRecord = &chain.nodes.back();
  ProcessXMLStream(&c, 0, 0, 0);
  FreeRenderContext(session, &c);
}

}  // namespace vorta::fuzz
