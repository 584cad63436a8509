// The wildcard search of "*x" over a run of text without an "x" (the worst
// case: the whole run is read): over 1 MB beside a plain memchr scan for
// "x" over the same bytes (target: at most 3 times), and over ten times the
// text beside the text (linear: at most 12 times). Ratios are counters of
// thread processor time measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/engine/bench_store.h"
#include "richtext/records/scan/text_search.h"

namespace vorta {
namespace {

constexpr std::size_t kRunBytes = 1u << 20;

bool SearchStarX(const std::string& text) {
  TextSearchSettings settings;
  settings.wildcards = 1;
  TextMatch found;
  return FindTextMatch(text, "*x", settings, &found);
}

// The processor time of `repeat` calls of `work`, per call.
template <typename Work>
double PerCall(int repeat, Work work) {
  return CpuSeconds([&] {
           for (int i = 0; i < repeat; ++i) benchmark::DoNotOptimize(work());
         }) /
         repeat;
}

void BM_WildcardStarXOverMemchr(benchmark::State& state) {
  const std::string text(kRunBytes, 'a');
  double search = 0;
  double scan = 0;
  for (auto _ : state) {
    search += PerCall(3, [&] { return SearchStarX(text); });
    scan += PerCall(300, [&] { return std::memchr(text.data(), 'x', text.size()); });
  }
  state.counters["search_over_memchr"] = scan > 0 ? search / scan : 0;
  state.counters["search_ms"] = search * 1e3 / static_cast<double>(state.iterations());
  state.counters["memchr_us"] = scan * 1e6 / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRunBytes));
}
BENCHMARK(BM_WildcardStarXOverMemchr)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WildcardStarXScaling(benchmark::State& state) {
  const std::string small(kRunBytes / 10, 'a');
  const std::string large(kRunBytes, 'a');
  double few = 0;
  double many = 0;
  for (auto _ : state) {
    few += PerCall(10, [&] { return SearchStarX(small); });
    many += PerCall(1, [&] { return SearchStarX(large); });
  }
  state.counters["ten_times_text_ratio"] = few > 0 ? many / few : 0;
}
BENCHMARK(BM_WildcardStarXScaling)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorta
