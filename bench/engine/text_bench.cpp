// Reading the text of an item: the joined text and the rich-text length
// over items of 1,000 and 10,000 paragraphs, beside one read of the item's
// record chain, so that the cost per paragraph and the cost against a
// plain read can be compared.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/engine/bench_store.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "richtext/chunk/rtchunk.h"
#include "richtext/engine/op_run.h"
#include "richtext/item/rtitem.h"
#include "richtext/item/rtitemi.h"
#include "richtext/records/chain/item_state.h"
#include "richtext/records/chain/record_chain.h"
#include "platform/store/item.h"
#include "platform/store/note.h"

namespace vorta {
namespace {

constexpr std::uint16_t kTextGet = 9;
constexpr std::uint16_t kRichTextLen = 83;

// An item of `count` paragraphs, each a paragraph start and a text run,
// stored as "Body" items of at most about 60,000 bytes.
Status FillParagraphs(NewBody& body, int count) {
  ItemDelete(body.note, "Body", 4);
  std::vector<std::uint8_t> value;
  Status failed = 0;
  for (int i = 0; i < count && failed == 0; ++i) {
    const std::string text = "Paragraph " + std::to_string(i) + " of the benchmark text.";
    value.push_back(129);
    value.push_back(2);
    const std::size_t at = value.size();
    value.resize(at + 8 + text.size() + text.size() % 2, 0);
    PutU16(value.data(), at, 0xFF85);
    PutU16(value.data(), at + 2, static_cast<std::uint16_t>(8 + text.size()));
    value[at + 4] = 1;
    value[at + 7] = 10;
    std::memcpy(value.data() + at + 8, text.data(), text.size());
    if (value.size() > 60000 || i + 1 == count) {
      failed = ItemAppend(body.note, 0, "Body", 4, 1, value.data(), static_cast<std::uint32_t>(value.size()));
      value.clear();
    }
  }
  return failed != 0 ? failed : NoteUpdate(body.note, 1);
}

// Each iteration reads the item afresh from its note, as a script's first
// read does.
void DropChain(NewBody& body) {
  ItemStateBlock* block = body.item.state;
  if (block == nullptr || block->records == nullptr) return;
  FreeParsedItem(body.item.ItemBase::session, block->records);
  KeldoFree(body.item.ItemBase::session, __LINE__, "bench", block->records);
  block->records = nullptr;
}

void RunOperation(benchmark::State& state, std::uint16_t op, std::uint32_t arg2, const char* text1) {
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  NewBody body(store);
  if (FillParagraphs(body, static_cast<int>(state.range(0))) != 0) {
    state.SkipWithError("the item could not be made");
    return;
  }
  for (auto _ : state) {
    DropChain(body);
    const Status status = RunOperationOverItem(&body.chunk, body.note, op, op, arg2, 0, 0, text1, nullptr, nullptr,
                                               nullptr);
    if (status != 0) {
      state.SkipWithError("the run failed");
      break;
    }
  }
  state.counters["paragraphs"] = static_cast<double>(state.range(0));
}

void BM_JoinedText(benchmark::State& state) { RunOperation(state, kTextGet, 1, " "); }
BENCHMARK(BM_JoinedText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RichTextLen(benchmark::State& state) { RunOperation(state, kRichTextLen, 0, nullptr); }
BENCHMARK(BM_RichTextLen)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One read of the item's record chain from its note.
void BM_ReadChain(benchmark::State& state) {
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  NewBody body(store);
  if (FillParagraphs(body, static_cast<int>(state.range(0))) != 0) {
    state.SkipWithError("the item could not be made");
    return;
  }
  DropChain(body);
  KeldoSession* session = body.item.ItemBase::session;
  double records = 0;
  for (auto _ : state) {
    ParsedItem* chain = CreateParsedItem(&body.item, 0, 0, nullptr, 1, 0, body.note, "Body");
    if (chain == nullptr) {
      state.SkipWithError("the read failed");
      break;
    }
    records = 0;
    for (const RecordNode* n = chain->firstRecord; n != nullptr; n = n->next) ++records;
    FreeParsedItem(session, chain);
    KeldoFree(session, __LINE__, "bench", chain);
  }
  state.counters["records"] = records;
  state.counters["paragraphs"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ReadChain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorta
