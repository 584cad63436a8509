// Growth ratios measured within one run: both sides timed in every
// iteration, reported as second / first.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

namespace vorta::bench {

// This thread's CPU clock: the machine is shared, so wall time says little.
inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The names a ratio's counters take, and the message when a side fails.
struct RatioNames {
  const char* ratio = "ratio";
  const char* first = "first_ms";
  const char* second = "second_ms";
  const char* failure = "a measured call failed";
};

// Each side answers the seconds it took, or a negative value when a call
// failed (the benchmark is then skipped with the failure message).
template <typename First, typename Second>
void Ratio(benchmark::State& state, First first, Second second, const RatioNames& names = {}) {
  double a = 0, b = 0;
  for (auto _ : state) {
    const double x = first();
    const double y = second();
    if (x < 0 || y < 0) {
      state.SkipWithError(names.failure);
      return;
    }
    a += x;
    b += y;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters[names.first] = a * 1000 / n;
  state.counters[names.second] = b * 1000 / n;
  state.counters[names.ratio] = a > 0 ? b / a : 0;
}

// `run(n)` at size `few` against ten times `few`; "few_ms" is the smaller
// size's time per iteration.
template <typename Run>
void TenTimesRatio(benchmark::State& state, int few, const char* ratioName, const char* failure, Run run) {
  Ratio(
      state, [&] { return run(few); }, [&] { return run(few * 10); },
      {.ratio = ratioName, .first = "few_ms", .second = "ten_times_ms", .failure = failure});
}

}  // namespace vorta::bench
