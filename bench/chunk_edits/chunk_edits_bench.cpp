// Chunk edits against a read-only run of the engine over the same item of
// 10,000 paragraphs: Remove should cost at most a few read-only walks.
// The ratio is reported as a counter, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

#include "bench/engine/bench_store.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/item/object/rtitem.h"

namespace vorta {
namespace {

constexpr int kParagraphs = 10000;
// An operation code without a case: the engine walks every record and
// passes it unchanged.
constexpr std::uint16_t kReadOnlyWalk = chunk_member::kChangeLanguage;

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Status Fill(NewBody& body) {
  for (int i = 0; i < kParagraphs; ++i) {
    const std::string text = "Paragraph " + std::to_string(i) + " of the benchmark text.\n";
    if (Status s = KeldoRTChunk::AppendText(&body.chunk, text.data(), static_cast<std::uint16_t>(text.size()), nullptr);
        s != 0)
      return s;
  }
  return UpdateItemNote(&body.item);
}

void BM_RemoveAgainstReadOnlyRun(benchmark::State& state) {
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  NewBody body(store);
  if (Fill(body) != 0) {
    state.SkipWithError("the item could not be filled");
    return;
  }
  double removal = 0;
  double walk = 0;
  for (auto _ : state) {
    walk += Seconds([&] {
      ExecuteChunkOperation(&body.chunk, kReadOnlyWalk, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    });
    // Everything goes: every record of the item is the target.
    removal += Seconds([&] { KeldoRTChunk::Remove(&body.chunk); });
    if (body.chunk.status != 0) {
      state.SkipWithError(("Remove failed with status " + std::to_string(body.chunk.status)).c_str());
      return;
    }
    state.PauseTiming();
    const bool refilled = Fill(body) == 0;
    state.ResumeTiming();
    if (!refilled) {
      state.SkipWithError("the item could not be filled again");
      return;
    }
  }
  state.counters["remove_to_read"] = walk > 0 ? removal / walk : 0;
}
BENCHMARK(BM_RemoveAgainstReadOnlyRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorta
