// Comparison objects created by a script in one session, all alive at
// once, and then destroyed: 10,000 against 1,000, measured in the same run.
// Each create appends to the session's comparison list and each destroy
// takes the head out, so ten times the objects should cost about ten times
// as long. The machine is shared: each size's best time over the
// iterations is compared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

#include "tests/support/temp_store.h"
#include "tests/support/test_host.h"

namespace vorta {
namespace {

// Seconds to create `count` comparisons and then destroy them in creation
// order; a negative value when a step fails.
double CreateThenDestroy(TestHost& host, int count, std::vector<ObjectRef>& objects) {
  objects.clear();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) {
    CallResult r = host.Create("KeldoRTComparison");
    if (!r.ok()) return -1;
    objects.push_back(r.value.object());
  }
  for (const ObjectRef& o : objects) {
    if (!host.Destroy(o).ok()) return -1;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ComparisonObjects10kTo1k(benchmark::State& state) {
  const std::string dir = test_support::OpenTempStore("script-objects-bench");
  TestHost host;
  ScriptError error;
  if (dir.empty() || host.Load(VORTA_MODULE_PATH, 0, &error) != 0) {
    state.SkipWithError(("cannot load the library: " + error.Describe()).c_str());
    return;
  }
  // The session exists before the first measure.
  const ObjectRef session = host.Create("KeldoSession").value.object();
  std::vector<ObjectRef> objects;
  objects.reserve(10000);
  double small = std::numeric_limits<double>::max();
  double large = std::numeric_limits<double>::max();
  for (auto _ : state) {
    const double s = CreateThenDestroy(host, 1000, objects);
    const double l = CreateThenDestroy(host, 10000, objects);
    if (s < 0 || l < 0) {
      state.SkipWithError("a comparison could not be created or destroyed");
      break;
    }
    small = std::min(small, s);
    large = std::min(large, l);
  }
  objects.clear();
  host.Unload();
  test_support::CloseTempStore(dir);
  state.counters["ratio_10k_to_1k"] = large / small;
}
BENCHMARK(BM_ComparisonObjects10kTo1k)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
}  // namespace vorta
