// A collection's HTML export as a script runs it, 10,000 one-paragraph
// documents against 1,000 in the same run:
// - ExportToHTML, a file per document and a flat table of contents: at
//   most 12 times as long;
// - GenerateHTML with Capsule=1 (one combined document in memory): at most
//   12 times as long;
// - the peak resident set of the larger export: at most 1.5 times that of
//   the smaller (the peak is reset before each); beside it the growth of
//   the anonymous resident set and of the heap in use over the larger one.
// Times are this thread's processor time.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/support/collection_docs.h"
#include "bench/support/ratio.h"
#include "platform/runtime/script_host.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

using bench::MakeDatabase;
using bench::ResetPeak;
using bench::StatusKilobytes;

constexpr int kSmall = 1000;
constexpr int kLarge = 10000;

long PeakKilobytes() { return StatusKilobytes("VmHWM:"); }

struct Bench {
  std::string dir;
  ScriptHost host;
  bool ready = false;
  Bench() {
    dir = test_support::OpenTempStore("collection-html-bench");
    ScriptError error;
    ready = !dir.empty() && host.Load(VORTA_MODULE_PATH, 0, &error) == 0 && MakeDatabase("small.rzd", kSmall) &&
            MakeDatabase("large.rzd", kLarge);
    if (ready) host.Create("KeldoSession");
  }
  ~Bench() {
    host.Unload();
    test_support::CloseTempStore(dir);
  }
  // The collection of a database's documents, or an empty reference.
  ObjectRef Collection(const char* database) {
    CallResult made = host.Create("KeldoCollection");
    if (!made.ok()) return {};
    ObjectRef c = made.value.object();
    std::vector<ScriptValue> args{"", database, "SELECT @All"};
    if (!host.Call(c, "AddByFormula", args).ok()) return {};
    return c;
  }
  // Seconds of one method call, or -1 when it fails.
  double Time(const ObjectRef& c, const char* method, std::vector<ScriptValue> args) {
    const double start = bench::CpuSeconds();
    const CallResult r = host.Call(c, method, args);
    const double seconds = bench::CpuSeconds() - start;
    return r.ok() ? seconds : -1;
  }
};

void BM_ExportToHtmlFiles10kTo1k(benchmark::State& state) {
  Bench b;
  if (!b.ready) {
    state.SkipWithError("the store or the library could not be set up");
    return;
  }
  const ObjectRef small = b.Collection("small.rzd");
  const ObjectRef large = b.Collection("large.rzd");
  long smallPeak = 0, largePeak = 0, anonBefore = 0, anonAfter = 0;
  std::size_t heapBefore = 0, heapAfter = 0;
  bench::Ratio(
      state,
      [&] {
        ResetPeak();
        const double s = b.Time(small, "ExportToHTML", {"small.html", "HTML", "IncludeTOC='Yes'"});
        smallPeak = PeakKilobytes();
        return s;
      },
      [&] {
        ResetPeak();
        anonBefore = StatusKilobytes("RssAnon:");
        heapBefore = mallinfo2().uordblks;
        const double s = b.Time(large, "ExportToHTML", {"large.html", "HTML", "IncludeTOC='Yes'"});
        largePeak = PeakKilobytes();
        anonAfter = StatusKilobytes("RssAnon:");
        heapAfter = mallinfo2().uordblks;
        return s;
      },
      {"time_ratio", "1k_ms", "10k_ms", "an export failed"});
  state.counters["peak_ratio"] = smallPeak > 0 ? static_cast<double>(largePeak) / static_cast<double>(smallPeak) : 0;
  state.counters["1k_peak_kb"] = static_cast<double>(smallPeak);
  state.counters["10k_peak_kb"] = static_cast<double>(largePeak);
  state.counters["10k_anon_growth_kb"] = static_cast<double>(anonAfter - anonBefore);
  state.counters["10k_heap_growth_kb"] = (static_cast<double>(heapAfter) - static_cast<double>(heapBefore)) / 1024;
}
BENCHMARK(BM_ExportToHtmlFiles10kTo1k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GenerateHtmlCapsule10kTo1k(benchmark::State& state) {
  Bench b;
  if (!b.ready) {
    state.SkipWithError("the store or the library could not be set up");
    return;
  }
  const ObjectRef small = b.Collection("small.rzd");
  const ObjectRef large = b.Collection("large.rzd");
  bench::Ratio(
      state, [&] { return b.Time(small, "GenerateHTML", {"HTML", "Capsule='1'"}); },
      [&] { return b.Time(large, "GenerateHTML", {"HTML", "Capsule='1'"}); },
      {"time_ratio", "1k_ms", "10k_ms", "a generator failed"});
}
BENCHMARK(BM_GenerateHtmlCapsule10kTo1k)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorta
