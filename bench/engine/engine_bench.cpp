// Appending 10,000 paragraphs of text and a 50 x 10 table to a new item
// through the chunk class and the engine, and saving the note.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/base/session.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/install/engine.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "bench/engine/bench_store.h"

namespace vorta {
namespace {

constexpr int kParagraphs = 10000;

std::string Paragraphs() {
  std::string text;
  for (int i = 0; i < kParagraphs; ++i) {
    text += "Paragraph ";
    text += std::to_string(i);
    text += " of the benchmark text, long enough to look like prose.";
    if (i + 1 < kParagraphs) text += '\n';
  }
  return text;
}

double PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);
}

// Records of the saved item, read back from the note.
double CountRecords(KeldoRTItem* item) {
  ParsedItem* chain = CreateParsedItem(item, 0, 0, nullptr, 0, 0, 0, nullptr);
  if (chain == nullptr) return 0;
  double count = 0;
  for (RecordNode* n = chain->firstRecord; n != nullptr; n = n->next) ++count;
  FreeParsedItem(item->ItemBase::session, chain);
  KeldoFree(item->ItemBase::session, __LINE__, "bench", chain);
  return count;
}

// One note per iteration; the text goes in pieces of at most 60,000
// bytes, since one append takes at most 65,535.
void BM_AppendTextAndTable(benchmark::State& state) {
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  const std::string text = Paragraphs();
  const char* columns[20] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
  Status failed = 0;
  double records = 0;
  for (auto _ : state) {
    NewBody body(store);
    std::size_t at = 0;
    while (at < text.size() && failed == 0) {
      // Pieces end at a line break.
      std::size_t end = std::min(text.size(), at + 60000);
      if (end < text.size()) end = text.rfind('\n', end) + 1;
      failed = KeldoRTChunk::AppendText(&body.chunk, text.data() + at, static_cast<std::uint16_t>(end - at), nullptr);
      at = end;
    }
    if (failed == 0) failed = KeldoRTChunk::AppendTable(&body.chunk, 50, 10, 0, nullptr, columns, kAppendAfter);
    if (failed == 0) failed = UpdateItemNote(&body.item);
    if (failed == 0) records = CountRecords(&body.item);
    if (failed != 0) {
      state.SkipWithError("an append or the save failed");
      break;
    }
  }
  state.counters["peak_rss_kb"] = PeakKilobytes();
  state.counters["records"] = records;
}
BENCHMARK(BM_AppendTextAndTable)->Unit(benchmark::kMillisecond)->Iterations(3);

// One run per paragraph: each append walks the whole item written so far,
// so this shows the cost of a run against the item's size.
void BM_AppendParagraphsOneByOne(benchmark::State& state) {
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  const auto count = static_cast<int>(state.range(0));
  Status failed = 0;
  for (auto _ : state) {
    NewBody body(store);
    body.item.cacheRecords = 1;  // keep the chain in memory between the runs
    for (int i = 0; i < count && failed == 0; ++i) {
      const std::string text = "Paragraph " + std::to_string(i) + " of the benchmark text.";
      failed = KeldoRTChunk::AppendText(&body.chunk, text.data(), static_cast<std::uint16_t>(text.size()), nullptr);
    }
    if (failed == 0) failed = UpdateItemNote(&body.item);
    if (failed != 0) {
      state.SkipWithError("an append or the save failed");
      break;
    }
  }
  state.counters["peak_rss_kb"] = PeakKilobytes();
}
BENCHMARK(BM_AppendParagraphsOneByOne)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorta
