// Filling a collection from a view and sorting it, over 10,000 and 100,000
// documents, each paired with its yardstick in the same run:
// - AddByView of a view sorted by Subject, 100,000 against 10,000: at most 12x;
// - AddByView of an unsorted "SELECT @All" view of 100,000 documents against
//   "SELECT unid FROM notes WHERE class = 1 ORDER BY id" through the SQLite
//   C API on the same file: at most 4x;
// - the sort by Subject, 100,000 entries against 10,000: at most 12x;
// - the same sort against the store's own open of each note and read of
//   its Subject: at most 2x;
// - the peak heap per entry of a 100,000-document add and sort, key
//   records included (every allocation of the process is counted).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "bench/support/ratio.h"
#include "collection/core/object/coll.h"
#include "collection/core/object/coll_add.h"
#include "collection/core/object/coll_sort.h"
#include "foundation/base/session.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/lookup/design.h"
#include "platform/store/core/note.h"
#include "platform/view/view_index.h"
#include "tests/support/view_note.h"

namespace {

// Every allocation of the process, for the peak heap per entry.
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void Count(std::size_t n) {
  const std::size_t now = liveBytes.fetch_add(n) + n;
  std::size_t peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

void* operator new(std::size_t n) {
  void* p = std::malloc(n + 16);
  if (p == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  Count(n);
  return static_cast<char*>(p) + 16;
}
// g++ 12 takes the header block freed here for the pointer operator new
// returned, once both are inlined into a container's code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  char* base = static_cast<char*>(p) - 16;
  liveBytes.fetch_sub(*reinterpret_cast<std::size_t*>(base));
  std::free(base);
}
#pragma GCC diagnostic pop
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace vorta {
namespace {

constexpr int kLarge = 100000;
constexpr int kSmall = 10000;

// Two databases of memos with scrambled Subjects, each with a view sorted
// by Subject and an unsorted view of every document.
class Stores {
 public:
  Stores() {
    char tmpl[] = "/tmp/vorta-collection-bench-XXXXXX";
    dir_ = mkdtemp(tmpl);
    SetDataDirectory(dir_);
    Make("small.rzd", kSmall);
    Make("large.rzd", kLarge);
    SessionInit(&session_);
  }
  ~Stores() {
    SessionTeardown(&session_);
    DbCloseAll();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  KeldoSession* session() { return &session_; }

 private:
  static void Make(const char* name, int documents) {
    DbCreate(name, name);
    DbHandle db = 0;
    DbOpen(name, &db);
    for (int i = 0; i < documents; ++i) {
      NoteHandle note = 0;
      NoteCreate(db, &note);
      ItemSetText(note, "Form", "Memo");
      // A multiplicative scramble, so the sorted order is not the stored one.
      const unsigned key = static_cast<unsigned>(i) * 2654435761u % 1000003u;
      ItemSetText(note, "Subject", "Subject " + std::to_string(key));
      NoteUpdate(note, 0);
      NoteClose(note);
    }
    const ViewColumnSpec sorted[] = {{"Subject", "", 1}};
    ViewNoteWrite(db, ViewNoteSpec{"BySubject", "", "", "", true, false, sorted}, nullptr);
    const ViewColumnSpec plain[] = {{"Subject", "", 0}};
    ViewNoteWrite(db, ViewNoteSpec{"All", "SELECT @All", "", "", false, false, plain}, nullptr);
    DbClose(db);
  }
  std::string dir_;
  KeldoSession session_;
};

Stores& Data() {
  static Stores stores;
  return stores;
}

// A collection made as the library makes one.
struct Collection {
  Collection() { c = new (memory) KeldoCollection(Data().session(), nullptr); }
  ~Collection() { c->~KeldoCollection(); }
  alignas(KeldoCollection) unsigned char memory[sizeof(KeldoCollection)];
  KeldoCollection* c = nullptr;
};

double SecondsToAdd(const char* path, const char* view, int expected) {
  Collection collection;
  const double start = bench::CpuSeconds();
  const std::uint32_t added = CollectionAddByViewName(collection.c, "", path, view, nullptr, nullptr);
  const double took = bench::CpuSeconds() - start;
  return added == static_cast<std::uint32_t>(expected) ? took : -1;
}

void BM_AddByViewSortedRatio(benchmark::State& state) {
  bench::Ratio(
      state, [] { return SecondsToAdd("small.rzd", "BySubject", kSmall); },
      [] { return SecondsToAdd("large.rzd", "BySubject", kLarge); },
      {.ratio = "ratio_100k_to_10k", .first = "add_10k_ms", .second = "add_100k_ms", .failure = "an add failed"});
}
BENCHMARK(BM_AddByViewSortedRatio)->Unit(benchmark::kMillisecond)->Iterations(2);

double SecondsOfQuery() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(Data().Path("large.rzd").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
  const double start = bench::CpuSeconds();
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT unid FROM notes WHERE class = 1 ORDER BY id", -1, &stmt, nullptr);
  int rows = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    benchmark::DoNotOptimize(sqlite3_column_blob(stmt, 0));
    ++rows;
  }
  sqlite3_finalize(stmt);
  const double took = bench::CpuSeconds() - start;
  sqlite3_close(db);
  return rows == kLarge ? took : -1;
}

void BM_AddByViewAgainstQuery(benchmark::State& state) {
  bench::Ratio(
      state, [] { return SecondsOfQuery(); }, [] { return SecondsToAdd("large.rzd", "All", kLarge); },
      {.ratio = "ratio_add_to_query", .first = "query_ms", .second = "add_ms", .failure = "a read failed"});
}
BENCHMARK(BM_AddByViewAgainstQuery)->Unit(benchmark::kMillisecond)->Iterations(2);

// The part of that add the platform's index takes: its open (the build of
// its rows from the notes) against the whole add.
double SecondsToOpenIndex(const char* view) {
  DbHandle db = 0;
  if (DbOpen("large.rzd", &db) != 0) return -1;
  NoteId id = 0;
  if (DesignLookup(db, view, note_class::kView, nullptr, &id) != 0) return -1;
  const double start = bench::CpuSeconds();
  ViewIndexHandle index = 0;
  const Status s = ViewIndexOpen(db, db, id, 0, &index);
  const double took = bench::CpuSeconds() - start;
  if (index != 0) ViewIndexClose(index);
  DbClose(db);
  return s == 0 ? took : -1;
}

void BM_IndexOpenShareOfTheAdd(benchmark::State& state) {
  bench::Ratio(
      state, [] { return SecondsToAdd("large.rzd", "All", kLarge); }, [] { return SecondsToOpenIndex("All"); },
      {.ratio = "open_share_of_add", .first = "add_ms", .second = "index_open_ms", .failure = "an open failed"});
}
BENCHMARK(BM_IndexOpenShareOfTheAdd)->Unit(benchmark::kMillisecond)->Iterations(2);

// A collection of a database's documents (by formula, in note-id order).
struct Filled : Collection {
  explicit Filled(const char* path) { CollectionAddByFormula(c, "", path, "SELECT @All", nullptr); }
};

double SecondsToSort(KeldoCollection* c) {
  const double start = bench::CpuSeconds();
  const int ran = SortCollectionEntries(c, "Subject", nullptr, nullptr, " Sort='Yes'");
  const double took = bench::CpuSeconds() - start;
  return ran == 1 && c->entries.first != nullptr && c->entries.first->key != nullptr ? took : -1;
}

void BM_SortRatio(benchmark::State& state) {
  Filled small("small.rzd"), large("large.rzd");
  bench::Ratio(
      state, [&] { return SecondsToSort(small.c); }, [&] { return SecondsToSort(large.c); },
      {.ratio = "ratio_100k_to_10k", .first = "sort_10k_ms", .second = "sort_100k_ms", .failure = "a sort failed"});
}
BENCHMARK(BM_SortRatio)->Unit(benchmark::kMillisecond)->Iterations(2);

// The store's own open of each entry's note and read of its Subject.
double SecondsToOpenEach(KeldoCollection* c) {
  DbHandle db = 0;
  if (DbOpen("large.rzd", &db) != 0) return -1;
  const double start = bench::CpuSeconds();
  char subject[64];
  for (CollectionEntry* e = c->entries.first; e != nullptr; e = e->next) {
    NoteHandle note = 0;
    if (NoteOpenByUnid(db, e->identity.note, 0, &note) != 0) continue;
    benchmark::DoNotOptimize(ItemGetText(note, "Subject", subject, sizeof subject));
    NoteClose(note);
  }
  const double took = bench::CpuSeconds() - start;
  DbClose(db);
  return took;
}

void BM_SortAgainstOpens(benchmark::State& state) {
  Filled large("large.rzd");
  bench::Ratio(
      state, [&] { return SecondsToOpenEach(large.c); }, [&] { return SecondsToSort(large.c); },
      {.ratio = "ratio_sort_to_opens", .first = "opens_ms", .second = "sort_ms", .failure = "a sort failed"});
}
BENCHMARK(BM_SortAgainstOpens)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PeakHeapPerEntry(benchmark::State& state) {
  Data();
  double perEntry = 0;
  for (auto _ : state) {
    const std::size_t base = liveBytes.load();
    peakBytes.store(base);
    {
      Collection collection;
      CollectionAddByViewName(collection.c, "", "large.rzd", "BySubject", nullptr, nullptr);
      SortCollectionEntries(collection.c, "Subject", nullptr, nullptr, " Sort='Yes'");
      if (collection.c->count != static_cast<std::uint32_t>(kLarge)) state.SkipWithError("the add failed");
    }
    perEntry = static_cast<double>(peakBytes.load() - base) / kLarge;
  }
  state.counters["peak_bytes_per_entry"] = perEntry;
}
BENCHMARK(BM_PeakHeapPerEntry)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorta
