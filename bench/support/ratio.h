// Growth ratios measured within one run: both sides timed in every
// iteration on this thread's CPU clock (the machine is shared, so wall
// time says little), reported as second / first.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

namespace vorta::bench {

inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Each side answers the seconds it took.
template <typename First, typename Second>
void Ratio(benchmark::State& state, First first, Second second) {
  double a = 0, b = 0;
  for (auto _ : state) {
    a += first();
    b += second();
  }
  state.counters["first_ms"] = a * 1000 / static_cast<double>(state.iterations());
  state.counters["second_ms"] = b * 1000 / static_cast<double>(state.iterations());
  state.counters["ratio"] = b / a;
}

}  // namespace vorta::bench
