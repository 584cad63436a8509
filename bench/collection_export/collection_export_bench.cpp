// A collection's data export run to a file over 10,000 and 100,000
// entries of one database, with empty records: set-up, the loop head for
// every entry and the finish. The larger run may take at most 12 times as
// long. Beside the ratio: the loop head's cost per entry (the difference
// of the two runs over the difference of their entries) and that of
// NextCollectionEntry alone. Times are this thread's processor time.
#include <benchmark/benchmark.h>

#include <new>
#include <string>

#include "bench/support/ratio.h"
#include "collection/core/object/coll.h"
#include "collection/core/object/coll_entries.h"
#include "collection/core/object/coll_slots.h"
#include "collection/dataexport/engine/data_export.h"
#include "collection/dataexport/items/export_items.h"
#include "foundation/base/session.h"
#include "platform/store/core/db.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

constexpr std::uint32_t kSmall = 10000;
constexpr std::uint32_t kLarge = 100000;

Unid UnidOf(std::uint32_t n) { return Unid{{n * 2654435761u, n, ~n, n ^ 0x5A5A5A5Au}}; }

struct Collection {
  Collection(DbHandle db, std::uint32_t n) {
    SessionInit(&session);
    c = new (memory) KeldoCollection(&session, nullptr);
    ready = RegisterCollectionDatabase(c, db) == 1;
    EntryIdentity id;
    DbReplicaId(db, &id.replica);
    ReserveCollectionEntries(c, n);
    for (std::uint32_t i = 0; i < n; ++i) {
      id.note = UnidOf(i);
      InitCollectionEntry(NewCollectionEntry(c), c, &id, false);
    }
  }
  ~Collection() {
    c->~KeldoCollection();
    SessionTeardown(&session);
  }
  KeldoSession session;
  alignas(KeldoCollection) unsigned char memory[sizeof(KeldoCollection)];
  KeldoCollection* c = nullptr;
  bool ready = false;
};

double ExportSeconds(Collection& collection) {
  // As the method dispatcher does before each call.
  collection.c->status = 0;
  collection.c->errorCode = 0;
  const double start = bench::CpuSeconds();
  ExportCollectionData(collection.c, {.path = "bench.csv", .htmlType = "XHTML", .mode = export_mode::kCsv,
      .options = "", .toFile = true});
  return bench::CpuSeconds() - start;
}

double WalkSeconds(Collection& collection) {
  const double start = bench::CpuSeconds();
  std::uint32_t n = 0;
  for (CollectionEntry* e = NextCollectionEntry(collection.c->entries.first, 1, 0); e != nullptr;
       e = NextCollectionEntry(e, 0, 0))
    ++n;
  benchmark::DoNotOptimize(n);
  return bench::CpuSeconds() - start;
}

void BM_DataExportFileRun100kTo10k(benchmark::State& state) {
  const std::string dir = test_support::OpenTempStore("collection-export-bench");
  DbHandle db = 0;
  if (dir.empty() || DbCreate("entries.rzd", "Bench") != 0 || DbOpen("entries.rzd", &db) != 0) {
    state.SkipWithError("the store could not be set up");
    return;
  }
  {
    Collection small(db, kSmall), large(db, kLarge);
    if (!small.ready || !large.ready) {
      state.SkipWithError("the collection could not be set up");
      return;
    }
    double walk = 0;
    bench::Ratio(
        state, [&] { return ExportSeconds(small); },
        [&] {
          walk += WalkSeconds(large);
          return ExportSeconds(large);
        },
        {.ratio = "ratio_100k_to_10k", .first = "run_10k_ms", .second = "run_100k_ms"});
    state.counters["loop_head_ns_per_entry"] =
        (state.counters["run_100k_ms"] - state.counters["run_10k_ms"]) * 1e6 / (kLarge - kSmall);
    // No entry names a document of the database: the writer opens each, is
    // refused and passes it over, so the times are the loop's; the run's
    // status shows it went to its end.
    state.counters["status_100k"] = large.c->status;
    state.counters["next_entry_ns_per_entry"] = walk * 1e9 / static_cast<double>(state.iterations()) / kLarge;
  }
  DbClose(db);
  test_support::CloseTempStore(dir);
}
BENCHMARK(BM_DataExportFileRun100kTo10k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorta
