// The host's start-up: `vorta --help` against a process that only loads the
// platform layer, each started 100 times. The host should take at most 1.5
// times as long. The ratio is a counter of the children's processor time.
#include <benchmark/benchmark.h>

#include "bench/support/child_process.h"

namespace {

constexpr int kStarts = 100;

void BM_HostStartAgainstPlatformOnly(benchmark::State& state) {
  double host = 0;
  double platform = 0;
  for (auto _ : state) {
    for (int i = 0; i < kStarts; ++i) {
      const double a = vorta::bench::RunChild({VORTA_HOST_PROGRAM, "--help"}).seconds;
      const double b = vorta::bench::RunChild({VORTA_PLATFORM_ONLY}).seconds;
      if (a < 0 || b < 0) {
        state.SkipWithError("a program could not be started");
        return;
      }
      host += a;
      platform += b;
    }
  }
  state.counters["host_over_platform_ratio"] = platform > 0 ? host / platform : 0;
  state.counters["host_ms"] = host * 1e3 / (kStarts * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HostStartAgainstPlatformOnly)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
