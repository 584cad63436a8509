// View index and full-text speed over 100,000 documents, each paired with
// its yardstick in the same run:
// - reading 100,000 entries in batches of 30 (mask 2) against 10,000:
//   at most 12x;
// - opening the index of an unsorted "SELECT @All" view against
//   "SELECT id, unid FROM notes WHERE class = 1 ORDER BY id" through the
//   SQLite C API on the same file: at most 3x;
// - a one-word full-text query against the same FTS5 MATCH run directly:
//   at most 2x.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/memory.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/fulltext.h"
#include "platform/view/id_table.h"
#include "platform/view/view_index.h"
#include "tests/support/view_note.h"

namespace vorta {
namespace {

constexpr int kDocuments = 100000;
constexpr int kSmall = 10000;  // documents of the group "small"

class Views {
 public:
  Views() {
    char tmpl[] = "/tmp/vorta-views-bench-XXXXXX";
    dir_ = mkdtemp(tmpl);
    SetDataDirectory(dir_);
    DbCreate("views.rzd", "Views");
    DbOpen("views.rzd", &db_);
    for (int i = 0; i < kDocuments; ++i) {
      NoteHandle note = 0;
      NoteCreate(db_, &note);
      ItemSetText(note, "Form", "Memo");
      ItemSetText(note, "Group", i < kSmall ? "small" : "large");
      ItemSetText(note, "Subject", "Document " + std::to_string(i) + (i % 10 == 0 ? " needle" : " hay"));
      NoteUpdate(note, 0);
      NoteClose(note);
    }
    const ViewColumnSpec subject[] = {{"Subject", "", 0}};
    ViewNoteSpec all{"All", "", "", "", false, false, subject};
    ViewNoteWrite(db_, all, &all_);
    ViewNoteSpec small{"Small", R"(SELECT Group = "small")", "", "", false, false, subject};
    ViewNoteWrite(db_, small, &small_);
    path_ = dir_ + "/views.rzd";
    // Saves leave their documents for the next search to index: take them
    // in here, so that the queries below measure a query.
    FtSearchHandle search = 0;
    MemHandle table = 0;
    FtSearchGet(&search);
    FtSearch(db_, search, "needle", kFtResultsAsTable, 0, &table);
    MemFree(table);
    FtSearchRelease(search);
  }
  ~Views() {
    DbCloseAll();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  DbHandle db() const { return db_; }
  NoteId all() const { return all_; }
  NoteId small() const { return small_; }
  const std::string& path() const { return path_; }

 private:
  std::string dir_, path_;
  DbHandle db_ = 0;
  NoteId all_ = 0, small_ = 0;
};

Views& Data() {
  static Views views;
  return views;
}

// Reads a whole view in batches of 30 UNIDs, the way a view cursor walks.
void BM_ReadInBatchesOf30(benchmark::State& state) {
  Views& v = Data();
  ViewIndexHandle h = 0;
  if (ViewIndexOpen(v.db(), v.db(), state.range(0) == kSmall ? v.small() : v.all(), 0, &h) != 0)
    state.SkipWithError("open failed");
  std::uint64_t entries = 0;
  for (auto _ : state) {
    ViewPosition pos = ViewFirstPosition();
    std::uint16_t signal = kSignalMore;
    for (bool first = true; (signal & kSignalMore) != 0; first = false) {
      MemHandle buffer = 0;
      std::uint32_t got = 0;
      if (ViewIndexReadEntries(h, &pos, first ? 0 : 1, first ? 0 : 1, 1, 30, view_read::kUnid, &buffer, &got,
                               &signal) != 0)
        break;
      {
        MemLockGuard lock(buffer);
        benchmark::DoNotOptimize(lock.get());
      }
      MemFree(buffer);
      entries += got;
    }
  }
  ViewIndexClose(h);
  state.SetItemsProcessed(static_cast<std::int64_t>(entries));
}
BENCHMARK(BM_ReadInBatchesOf30)->Arg(kSmall)->Arg(kDocuments)->Unit(benchmark::kMillisecond);

void BM_OpenAllView(benchmark::State& state) {
  Views& v = Data();
  for (auto _ : state) {
    ViewIndexHandle h = 0;
    if (ViewIndexOpen(v.db(), v.db(), v.all(), 0, &h) != 0) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(ViewIndexCount(h));
    ViewIndexClose(h);
  }
}
BENCHMARK(BM_OpenAllView)->Unit(benchmark::kMillisecond);

void BM_SqliteIdsAndUnids(benchmark::State& state) {
  Views& v = Data();
  sqlite3* db = nullptr;
  sqlite3_open_v2(v.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : state) {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, unid FROM notes WHERE class = 1 ORDER BY id", -1, &q, nullptr);
    std::int64_t sum = 0;
    while (sqlite3_step(q) == SQLITE_ROW) sum += sqlite3_column_int64(q, 0) + sqlite3_column_bytes(q, 1);
    sqlite3_finalize(q);
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteIdsAndUnids)->Unit(benchmark::kMillisecond);

void BM_FullTextQuery(benchmark::State& state) {
  Views& v = Data();
  FtSearchHandle search = 0;
  FtSearchGet(&search);
  for (auto _ : state) {
    MemHandle table = 0;
    if (FtSearch(v.db(), search, "needle", kFtResultsAsTable, 0, &table) != 0) state.SkipWithError("search failed");
    benchmark::DoNotOptimize(IdTableCount(table));
    MemFree(table);
  }
  FtSearchRelease(search);
}
BENCHMARK(BM_FullTextQuery)->Unit(benchmark::kMillisecond);

void BM_Fts5MatchDirect(benchmark::State& state) {
  Views& v = Data();
  sqlite3* db = nullptr;
  sqlite3_open_v2(v.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : state) {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM note_text WHERE note_text MATCH 'needle' ORDER BY rowid", -1, &q,
                       nullptr);
    std::int64_t n = 0;
    while (sqlite3_step(q) == SQLITE_ROW) n += sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
    benchmark::DoNotOptimize(n);
  }
  sqlite3_close(db);
}
BENCHMARK(BM_Fts5MatchDirect)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorta
