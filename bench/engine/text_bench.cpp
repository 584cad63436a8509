// Reading the text of an item: the joined text and the rich-text length
// over items of 1,000 and 10,000 paragraphs, beside one read of the item's
// record chain, so that the cost per paragraph and the cost against a
// plain read can be compared.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/engine/bench_store.h"
#include "bench/engine/stored_body.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/walk/op_run.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

namespace vorta {
namespace {

// An item of `count` paragraphs, each a paragraph start and a text run.
Status FillParagraphs(NewBody& body, int count) {
  return StoreParagraphs(body.note, count,
                         [](int i) { return "Paragraph " + std::to_string(i) + " of the benchmark text."; });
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
    DropChain(body.item);
    const Status status = RunOperationOverItem(&body.chunk, body.note, op, op, arg2, 0, 0, text1, nullptr, nullptr,
                                               nullptr);
    if (status != 0) {
      state.SkipWithError("the run failed");
      break;
    }
  }
  state.counters["paragraphs"] = static_cast<double>(state.range(0));
}

void BM_JoinedText(benchmark::State& state) { RunOperation(state, op::kTextGet, 1, " "); }
BENCHMARK(BM_JoinedText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RichTextLen(benchmark::State& state) { RunOperation(state, op::kRichTextLength, 0, nullptr); }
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
  DropChain(body.item);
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
