// ExportAsView with rows by document (ExportViewAsItems=Yes) over views of
// 10,000 and 100,000 stored documents, each view of two columns. The
// larger run may take at most 12 times as long, and at most 1.5 times the
// CSV export of the same columns over the same collection, timed in the
// same run; "walk_100k_ms" is the walk of the view alone. Times are this
// thread's processor time.
#include <benchmark/benchmark.h>

#include <new>
#include <string>
#include <vector>

#include "bench/support/ratio.h"
#include "collection/core/object/coll.h"
#include "collection/core/object/coll_entries.h"
#include "collection/core/object/coll_slots.h"
#include "collection/dataexport/engine/data_export.h"
#include "collection/dataexport/items/export_items.h"
#include "collection/core/design/view_design_write.h"
#include "collection/core/object/view_cursor.h"
#include "foundation/base/session.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

constexpr std::uint32_t kSmall = 10000;
constexpr std::uint32_t kLarge = 100000;
constexpr char kView[] = "Bench";

// A database of `n` documents with a sorted Subject column and a From
// column; the collection holds every document.
struct ViewDatabase {
  ViewDatabase(const std::string& name, std::uint32_t n) {
    if (DbCreate(name, "Bench") != 0 || DbOpen(name, &db) != 0) return;
    std::vector<Unid> unids;
    unids.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      NoteHandle note = 0;
      if (NoteCreate(db, &note) != 0) return;
      ItemSetText(note, "Form", "Memo");
      ItemSetText(note, "Subject", "Subject " + std::to_string(i * 7919 % n));
      ItemSetText(note, "From", "Ann Author");
      NoteUpdate(note, 0);
      OriginatorId oid;
      NoteGetHeader(note, NoteMember::Originator, &oid);
      unids.push_back(oid.unid);
      NoteClose(note);
    }
    ViewDesign design;
    design.title = kView;
    for (const char* item : {"Subject", "From"}) {
      ViewDesignColumn column;
      column.title = column.itemName = item;
      column.format.displayWidth = 20;
      column.format.font.pointSize = 10;
      if (design.columns.empty()) column.format.flags1 = view_column1::kSorted;
      design.columns.push_back(column);
    }
    NoteHandle view = 0;
    if (NoteCreate(db, &view) != 0 || WriteViewDesign(view, design) != 0) return;
    NoteClose(view);
    SessionInit(&session);
    c = new (memory) KeldoCollection(&session, nullptr);
    if (RegisterCollectionDatabase(c, db) != 1) return;
    EntryIdentity id;
    DbReplicaId(db, &id.replica);
    ReserveCollectionEntries(c, n);
    for (const Unid& u : unids) {
      id.note = u;
      InitCollectionEntry(NewCollectionEntry(c), c, &id, false);
    }
    ready = true;
  }
  ~ViewDatabase() {
    if (c != nullptr) {
      c->~KeldoCollection();
      SessionTeardown(&session);
    }
    if (db != 0) DbClose(db);
  }
  DbHandle db = 0;
  KeldoSession session;
  alignas(KeldoCollection) unsigned char memory[sizeof(KeldoCollection)];
  KeldoCollection* c = nullptr;
  bool ready = false;
};

// One run's seconds, or -1 when it failed or exported fewer documents.
double ViewSeconds(ViewDatabase& d, std::uint32_t n) {
  d.c->status = 0;
  const double start = bench::CpuSeconds();
  const bool done = ExportCollectionAsViewFile(d.c, "bench-view.html", "HTML", d.db, kView, nullptr,
                                               "ExportViewAsItems=Yes FieldTitles=Yes", 0);
  const double seconds = bench::CpuSeconds() - start;
  return done && d.c->entriesProcessed == n ? seconds : -1;
}

double CsvSeconds(ViewDatabase& d, std::uint32_t n) {
  d.c->status = 0;
  const double start = bench::CpuSeconds();
  ExportCollectionData(d.c, {.path = "bench-view.csv", .htmlType = "XHTML", .itemList = "Subject,From",
                             .mode = export_mode::kCsv, .options = "FieldTitles=Yes", .toFile = true});
  const double seconds = bench::CpuSeconds() - start;
  return d.c->status == 0 && d.c->entriesProcessed == n ? seconds : -1;
}

// The view's own walk in the same order, without the export: opening its
// index and finding each row's collection entry.
double WalkSeconds(ViewDatabase& d) {
  const double start = bench::CpuSeconds();
  ViewCursor cursor;
  OpenViewCursor(&d.session, &cursor, d.db, kView, nullptr, "", 0);
  std::uint32_t n = 0;
  while (ReadNextViewEntry(&d.session, &cursor, d.c, 0) != nullptr) ++n;
  CloseViewCursor(&cursor);
  benchmark::DoNotOptimize(n);
  return bench::CpuSeconds() - start;
}
void BM_DataExportViewRows(benchmark::State& state) {
  const std::string dir = test_support::OpenTempStore("collection-view-bench");
  if (dir.empty()) {
    state.SkipWithError("the store could not be set up");
    return;
  }
  {
    ViewDatabase small("small.rzd", kSmall), large("large.rzd", kLarge);
    if (!small.ready || !large.ready) {
      state.SkipWithError("the views could not be set up");
      return;
    }
    double csv = 0;
    bench::Ratio(
        state, [&] { return ViewSeconds(small, kSmall); },
        [&] {
          const double c = CsvSeconds(large, kLarge);
          if (c < 0) return c;
          csv += c;
          return ViewSeconds(large, kLarge);
        },
        {.ratio = "ratio_100k_to_10k", .first = "view_10k_ms", .second = "view_100k_ms",
         .failure = "an export failed or missed documents"});
    const double csvMs = csv * 1e3 / static_cast<double>(state.iterations());
    state.counters["csv_100k_ms"] = csvMs;
    state.counters["walk_100k_ms"] = WalkSeconds(large) * 1e3;

    state.counters["ratio_to_csv"] = csvMs > 0 ? state.counters["view_100k_ms"] / csvMs : 0;
  }
  test_support::CloseTempStore(dir);
}
BENCHMARK(BM_DataExportViewRows)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace vorta
