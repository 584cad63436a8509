// The data export's records over 10,000 and 100,000 stored documents: JSON
// and XML runs to a file with the metadata members on (note id, dates,
// authors, form, parent). The larger run may take at most 12 times as long,
// and a document's cost may be at most twice that of the store's own find,
// open, read of "Form" and close of the same note, timed in the same run.
// Times are this thread's processor time.
#include <benchmark/benchmark.h>

#include <new>
#include <string>
#include <vector>

#include "bench/collection_export/bench_collection.h"
#include "bench/support/ratio.h"
#include "collection/core/object/coll.h"
#include "collection/core/object/coll_entries.h"
#include "collection/core/object/coll_slots.h"
#include "collection/dataexport/engine/data_export.h"
#include "collection/dataexport/items/export_items.h"
#include "foundation/base/session.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

constexpr std::uint32_t kSmall = 10000;
constexpr std::uint32_t kLarge = 100000;

double ExportSeconds(BenchCollection& collection, std::uint16_t mode, const char* options, const char* file) {
  collection.c->status = 0;
  collection.c->errorCode = 0;
  const double start = bench::CpuSeconds();
  ExportCollectionData(collection.c, {.path = file, .htmlType = "XHTML", .itemList = "Form", .mode = mode,
      .options = options, .toFile = true});
  return bench::CpuSeconds() - start;
}

// The store's own work per document: find, open, read "Form", close.
double StoreSeconds(DbHandle db, const std::vector<Unid>& unids) {
  const double start = bench::CpuSeconds();
  char form[64];
  std::uint32_t read = 0;
  for (const Unid& u : unids) {
    NoteId id = 0;
    NoteHandle note = 0;
    if (NoteIdFromUnid(db, u, &id) != 0 || NoteOpen(db, id, kOpenKeepMime, &note) != 0) continue;
    read += ItemGetText(note, "Form", form, 63);
    NoteClose(note);
  }
  benchmark::DoNotOptimize(read);
  return bench::CpuSeconds() - start;
}

void RecordsBench(benchmark::State& state, std::uint16_t mode, const char* options, const char* file) {
  const std::string dir = test_support::OpenTempStore("collection-records-bench");
  DbHandle db = 0;
  if (dir.empty() || DbCreate("records.rzd", "Bench") != 0 || DbOpen("records.rzd", &db) != 0) {
    state.SkipWithError("the store could not be set up");
    return;
  }
  std::vector<Unid> unids;
  unids.reserve(kLarge);
  for (std::uint32_t i = 0; i < kLarge; ++i) {
    NoteHandle note = 0;
    if (NoteCreate(db, &note) != 0) break;
    ItemSetText(note, "Form", "Memo");
    ItemSetText(note, "$UpdatedBy", "Ann Author");
    NoteUpdate(note, 0);
    OriginatorId oid;
    NoteGetHeader(note, NoteMember::Originator, &oid);
    unids.push_back(oid.unid);
    NoteClose(note);
  }
  {
    BenchCollection small(db, unids, kSmall), large(db, unids, kLarge);
    if (unids.size() != kLarge || !small.ready || !large.ready) {
      state.SkipWithError("the collection could not be set up");
      return;
    }
    double store = 0;
    bench::Ratio(
        state, [&] { return ExportSeconds(small, mode, options, file); },
        [&] {
          store += StoreSeconds(db, unids);
          return ExportSeconds(large, mode, options, file);
        },
        {.ratio = "ratio_100k_to_10k", .first = "run_10k_ms", .second = "run_100k_ms"});
    const double storeMs = store * 1e3 / static_cast<double>(state.iterations());
    state.counters["store_100k_ms"] = storeMs;
    state.counters["ratio_to_store"] = state.counters["run_100k_ms"] / storeMs;
    state.counters["records_100k"] = large.c->entriesProcessed;
  }
  DbClose(db);
  test_support::CloseTempStore(dir);
}

void BM_DataExportJsonRecords(benchmark::State& state) {
  RecordsBench(state, export_mode::kJson, "Zuzudu=Yes Single=No IncludeParentUNID=Yes", "bench.json");
}
void BM_DataExportXmlRecords(benchmark::State& state) {
  RecordsBench(state, export_mode::kXml, "ZuzuduMetadata=Yes", "bench.xml");
}
BENCHMARK(BM_DataExportJsonRecords)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DataExportXmlRecords)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace vorta
