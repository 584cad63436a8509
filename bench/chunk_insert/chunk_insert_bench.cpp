// Content insertion at a chunk's target. AppendParagraph: ten times the
// calls should take at most about twelve times as long (each call costs
// what it changes, not what the item already holds). AppendRTItem of a
// 5 MB item against reading and writing back the same item. Ratios are
// reported as counters, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

#include "bench/support/ratio.h"
#include "bench/engine/bench_store.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/item/object/rtitem.h"

namespace vorta {
namespace {

constexpr int kFewCalls = 1000;
// A run that walks every record and changes nothing: a read and a write
// back of the item.
constexpr std::uint16_t kReadOnlyWalk = chunk_member::kChangeLanguage;
constexpr std::size_t kLargeItemBytes = 5u << 20;

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// `calls` paragraphs into a new body; false when one fails.
bool Paragraphs(const BenchStore& store, int calls, double* seconds) {
  NewBody body(store);
  bool ok = true;
  *seconds = Seconds([&] {
    for (int i = 0; i < calls && ok; ++i) ok = KeldoRTChunk::AppendParagraph(&body.chunk, "", nullptr, nullptr, 0);
  });
  return ok;
}

void BM_AppendParagraphScaling(benchmark::State& state) {
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  bench::TenTimesRatio(state, kFewCalls, "ten_times_calls_ratio", "AppendParagraph failed", [&](int calls) {
    double seconds = 0;
    return Paragraphs(store, calls, &seconds) ? seconds : -1;
  });
}
BENCHMARK(BM_AppendParagraphScaling)->Unit(benchmark::kMillisecond)->Iterations(2);

// A body of about 5 MB of text runs.
Status FillLarge(NewBody& body) {
  const std::string text(1000, 'x');
  for (std::size_t bytes = 0; bytes < kLargeItemBytes; bytes += text.size()) {
    if (Status s = KeldoRTChunk::AppendText(&body.chunk, text.data(), static_cast<std::uint32_t>(text.size()), nullptr);
        s != 0)
      return s;
    if (Status s = KeldoRTChunk::AppendNewLines(&body.chunk, 1, 1); s != 0) return s;
  }
  return UpdateItemNote(&body.item);
}

void BM_AppendRTItemAgainstReadAndWrite(benchmark::State& state) {
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  NewBody source(store);
  if (FillLarge(source) != 0) {
    state.SkipWithError("the source item could not be filled");
    return;
  }
  double copy = 0;
  double walk = 0;
  for (auto _ : state) {
    walk += Seconds([&] {
      ExecuteChunkOperation(&source.chunk, kReadOnlyWalk, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    });
    NewBody target(store);
    copy += Seconds([&] { KeldoRTChunk::AppendRTItem(&target.chunk, &source.item); });
    if (target.chunk.status != 0) {
      state.SkipWithError(("AppendRTItem failed with status " + std::to_string(target.chunk.status)).c_str());
      return;
    }
  }
  state.counters["copy_to_read_write"] = walk > 0 ? copy / walk : 0;
}
BENCHMARK(BM_AppendRTItemAgainstReadAndWrite)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace vorta
