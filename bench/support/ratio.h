// Growth ratios measured within one run: both sides timed in every
// iteration, reported as second / first.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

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

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Rounds of two sides timed one after the other (seconds each): reported
// as each side's median, the ratio of the medians (second / first) and the
// smallest and largest ratio of a round ("<ratio>_min", "<ratio>_max").
struct MedianRounds {
  std::vector<double> first, second;
  void Add(double a, double b) {
    first.push_back(a);
    second.push_back(b);
  }
  void Report(benchmark::State& state, const RatioNames& names) const {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < first.size(); ++i) ratios.push_back(first[i] > 0 ? second[i] / first[i] : 0);
    const double a = Median(first), b = Median(second);
    state.counters[names.first] = a * 1000;
    state.counters[names.second] = b * 1000;
    state.counters[names.ratio] = a > 0 ? b / a : 0;
    state.counters[std::string(names.ratio) + "_min"] = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
    state.counters[std::string(names.ratio) + "_max"] = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
  }
};

// `run(n)` at size `few` against ten times `few`; "few_ms" is the smaller
// size's time per iteration.
template <typename Run>
void TenTimesRatio(benchmark::State& state, int few, const char* ratioName, const char* failure, Run run) {
  Ratio(
      state, [&] { return run(few); }, [&] { return run(few * 10); },
      {.ratio = ratioName, .first = "few_ms", .second = "ten_times_ms", .failure = failure});
}

}  // namespace vorta::bench
