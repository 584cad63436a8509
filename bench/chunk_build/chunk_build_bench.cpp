// A body built element by element through the chunk methods, as report
// scripts build documents: styled paragraphs, texts, links, and tables whose
// first row is appended again through an ordinal "Table n" chunk. Ten times
// the elements should take at most twelve times as long: each call costs
// what it writes, not what the item already holds. The ratio is a counter
// of thread processor time, measured in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/ratio.h"
#include "bench/engine/bench_store.h"

namespace vorta {
namespace {

constexpr int kFewElements = 1000;
constexpr int kTableEvery = 25;
const char* const kColumns[20] = {"North", "South", "West"};
const char* const kStyles[] = {"", "CENTER", "LEFTMARGIN=2", "KEEP_WITH_NEXT", "RIGHT;Above=1"};

// One element of the mix; false when its call failed.
bool AppendElement(NewBody& body, KeldoRTChunk& table, int i, int* tables) {
  KeldoRTChunk* all = &body.chunk;
  if (i % kTableEvery == kTableEvery - 1) {
    if (KeldoRTChunk::AppendTable(all, 2, 3, 0, nullptr, kColumns, kAppendAfter) != 0) return false;
    const std::string definition = "Table " + std::to_string(++*tables);
    if (KeldoRTChunk::DefineChunk(&table, &body.item, definition.c_str()) == nullptr) return false;
    return KeldoRTChunk::AppendRow(&table, 0, 0, kColumns, kAppendAfter) == 0;
  }
  switch (i % 5) {
    case 0: return KeldoRTChunk::AppendParagraph(all, kStyles[(i / 5) % 5], nullptr, nullptr, 0);
    case 2: {
      const std::string text = "link " + std::to_string(i);
      return KeldoRTChunk::AppendOrInsertLink(all, text.c_str(), static_cast<std::uint16_t>(text.size()),
                                              "https://example.com/report", nullptr, nullptr, nullptr, 0, nullptr, 0,
                                              nullptr, 0, kAppendAfter) == 0 &&
             all->status == 0;
    }
    default: {
      const std::string text = "Figure " + std::to_string(i) + " of the report, as measured. ";
      return KeldoRTChunk::AppendText(all, text.c_str(), static_cast<std::uint32_t>(text.size()),
                                      i % 3 == 0 ? "Bold" : nullptr) == 0;
    }
  }
}

// `elements` elements into a new body and a save; the processor time, or
// a negative value when a call failed.
double Build(const BenchStore& store, int elements) {
  NewBody body(store);
  KeldoRTChunk table(store.session(), nullptr);
  table.item = &body.item;
  int tables = 0;
  bool ok = true;
  const double seconds = CpuSeconds([&] {
    for (int i = 0; i < elements && ok; ++i) ok = AppendElement(body, table, i, &tables);
    ok = ok && UpdateItemNote(&body.item) == 0;
  });
  table.item = nullptr;
  return ok ? seconds : -1;
}

void BM_BuildMixedElementsScaling(benchmark::State& state) {
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  bench::TenTimesRatio(state, kFewElements, "ten_times_elements_ratio", "an append failed",
                [&](int elements) { return Build(store, elements); });
}
BENCHMARK(BM_BuildMixedElementsScaling)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorta
