// The scaling ratio of the benchmarks: ten times the work against the work,
// both measured in every iteration of the same run.
#pragma once

#include <benchmark/benchmark.h>

namespace vorta {

// `run(n)` gives the seconds the work at size n took, or a negative
// value when a call failed (the benchmark is then skipped with `failure`).
// Each iteration runs sizes `few` and ten times `few`; the counter
// `ratioName` is the ratio of their sums, "few_ms" the smaller size's time
// per iteration.
template <typename Run>
void TenTimesRatio(benchmark::State& state, int few, const char* ratioName, const char* failure, Run run) {
  double small = 0;
  double large = 0;
  for (auto _ : state) {
    const double a = run(few);
    const double b = run(few * 10);
    if (a < 0 || b < 0) {
      state.SkipWithError(failure);
      return;
    }
    small += a;
    large += b;
  }
  state.counters[ratioName] = small > 0 ? large / small : 0;
  state.counters["few_ms"] = small * 1e3 / static_cast<double>(state.iterations());
}

}  // namespace vorta
