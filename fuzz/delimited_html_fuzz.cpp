// The import's marking of delimited stretches over a chain of fuzzed text
// records: the input is cut at NUL bytes into records; a record of one
// byte 1 or 2 is a pass-through begin or end record instead. The first
// byte picks the delimiters. The chain must stay well linked, every
// record's length word must match its node and stay storable, and the
// pass must never leave a region open that the item had closed.
#include <cstdint>
#include <cstring>
#include <string>

#include "htmlimport/context/import_context.h"
#include "htmlimport/parse/delimited_html.h"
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

bool RegionOpen(const ParsedItem& chain) {
  bool open = false;
  for (const RecordNode* n = chain.firstRecord; n != nullptr; n = n->next) {
    if (n->signature == SigHtmlBegin) open = true;
    if (n->signature == SigHtmlEnd) open = false;
  }
  return open;
}

void Check(const ParsedItem& chain, bool itemOpen) {
  const RecordNode* previous = nullptr;
  for (const RecordNode* n = chain.firstRecord; n != nullptr; n = n->next) {
    if (n->previous != previous) __builtin_trap();
    if ((n->data[2] | n->data[3] << 8) != static_cast<int>(n->length & 0xFFFF)) __builtin_trap();
    if (n->length > kMaxMemoryRecord) __builtin_trap();
    previous = n;
  }
  if (previous != chain.lastRecord) __builtin_trap();
  if (!itemOpen && RegionOpen(chain)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 70000) return 0;
  const std::string longMarker(300, '<');
  char s0[] = "{{", s1[] = "<", s2[] = "[<";
  char e0[] = "}}", e1[] = ">", e2[] = ">]";
  char* starts[] = {s0, s1, s2, const_cast<char*>(longMarker.c_str())};
  char* ends[] = {e0, e1, e2, e0};
  ImportHtmlContext context;
  context.passthruStart = starts[data[0] & 3];
  context.passthruEnd = ends[(data[0] >> 2) & 3];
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
  const bool itemOpen = RegionOpen(chain);
  if (MarkDelimitedTextAsHtml(&chain, &context) != 0) __builtin_trap();
  Check(chain, itemOpen);
  context.passthruStart = context.passthruEnd = nullptr;
  for (RecordNode* n = chain.firstRecord; n != nullptr;) n = FreeRecordNode(nullptr, n);
  return 0;
}
