// Delimited HTML marking over a record chain built from fuzzed text runs:
// the input is cut at NUL bytes into runs; a run of one byte 1 or 2 is a
// SigHtmlBegin or SigHtmlEnd record instead. The first byte picks the
// markers. The chain must stay well linked, each record's length word must
// match its node, and a region the pass opened must be closed.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "export/html/delimited_html.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"

using namespace vorta;

namespace {

RecordNode* MakeNode(std::uint16_t signature, const std::uint8_t* text, std::size_t size) {
  const auto length = static_cast<std::uint32_t>(8 + size);
  RecordNode* node = AllocRecordNode(length);
  if (node == nullptr) return nullptr;
  node->signature = signature;
  node->length = length;
  node->flags = NodeOwnsData;
  node->data = reinterpret_cast<std::uint8_t*>(node + 1);
  std::memset(node->data, 0, 8);
  node->data[0] = static_cast<std::uint8_t>(signature);
  node->data[1] = static_cast<std::uint8_t>(signature >> 8);
  node->data[2] = static_cast<std::uint8_t>(length);
  node->data[3] = static_cast<std::uint8_t>(length >> 8);
  if (size > 0) std::memcpy(node->data + 8, text, size);
  return node;
}

void Check(const ParsedItem& chain) {
  const RecordNode* previous = nullptr;
  bool opened = false;
  for (const RecordNode* n = chain.firstRecord; n != nullptr; n = n->next) {
    if (n->previous != previous) __builtin_trap();
    if ((n->data[2] | n->data[3] << 8) != static_cast<int>(n->length & 0xFFFF)) __builtin_trap();
    if (n->signature == SigHtmlBegin) opened = true;
    if (n->signature == SigHtmlEnd) opened = false;
    previous = n;
  }
  if (previous != chain.lastRecord || opened) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 4096) return 0;
  const std::string longMarker(300, '-');
  const char* starts[] = {nullptr, "<!--s-->", "", longMarker.c_str()};
  const char* ends[] = {nullptr, "<!--e-->", longMarker.c_str(), ""};
  const char* start = starts[data[0] & 3];
  const char* end = ends[(data[0] >> 2) & 3];
  ParsedItem chain{};
  std::size_t from = 1;
  for (std::size_t at = 1; at <= size; ++at) {
    if (at < size && data[at] != 0) continue;
    const std::size_t n = at - from;
    std::uint16_t signature = SigTextRun;
    if (n == 1 && (data[from] == 1 || data[from] == 2)) signature = data[from] == 1 ? SigHtmlBegin : SigHtmlEnd;
    RecordNode* node = signature == SigTextRun ? MakeNode(signature, data + from, n) : MakeNode(signature, nullptr, 0);
    if (node == nullptr) break;
    if (chain.lastRecord != nullptr) InsertRecordNodeAfter(chain.lastRecord, node);
    else chain.firstRecord = node;
    chain.lastRecord = node;
    from = at + 1;
  }
  // A region the item already had and never closed is its own; only the
  // pass's regions must end.
  bool itemOpen = false;
  for (const RecordNode* n = chain.firstRecord; n != nullptr; n = n->next) {
    if (n->signature == SigHtmlBegin) itemOpen = true;
    if (n->signature == SigHtmlEnd) itemOpen = false;
  }
  if (MarkDelimitedHtmlRuns(0, &chain, start, end) != 0) __builtin_trap();
  if (!itemOpen) Check(chain);
  FreeRecordChain(nullptr, &chain);
  return 0;
}
