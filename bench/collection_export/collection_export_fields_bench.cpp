// The data export's fields over 10,000 and 100,000 stored documents of
// eight items (texts, a number, a text list, a time): CSV, JSON and XML
// runs to a file. The larger run may take at most 12 times as long. The
// same values stand as rows of a table in a side SQLite file: the CSV run
// of 100,000 documents may take at most 5 times the `sqlite3 -csv` process
// over them, the JSON run at most twice a python3 process that reads them
// with its sqlite3 module and writes them with json.dump. Each export of
// the growth pair also runs once in a child process, whose peak resident
// size is reported: the 100,000 run's at most twice the 10,000 run's. The
// store's own open and read of the same notes is reported beside.
// Export times are this thread's processor time; the processes' are their
// user and system time.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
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
#include "foundation/base/datetext.h"
#include "foundation/base/session.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

constexpr std::uint32_t kSmall = 10000;
constexpr std::uint32_t kLarge = 100000;
constexpr char kItems[] = "Subject,Author,City,Code,Summary,Amount,Tags,Due";

struct Row {
  std::string subject, author, city, code, summary;
  double amount;
  std::string tags[2];
};

Row RowOf(std::uint32_t i) {
  Row r;
  r.subject = "Order " + std::to_string(i) + " for the \"north\" depot";
  r.author = "Ann Author";
  r.city = i % 3 == 0 ? "Lyon" : "Graz, Styria";
  r.code = "C-" + std::to_string(i * 7919 % 100000);
  r.summary = "Shipped in " + std::to_string(1 + i % 9) + " boxes & checked";
  r.amount = 12.5 + i % 1000;
  r.tags[0] = "red";
  r.tags[1] = i % 2 == 0 ? "bulk" : "small";
  return r;
}

double ExportSeconds(BenchCollection& collection, std::uint16_t mode, const char* options, const char* file) {
  collection.c->status = 0;
  collection.c->errorCode = 0;
  const double start = bench::CpuSeconds();
  ExportCollectionData(collection.c, {.path = file, .htmlType = "XHTML", .itemList = kItems, .mode = mode,
      .options = options, .toFile = true});
  if (collection.c->status != 0) return -1;
  return bench::CpuSeconds() - start;
}

double ChildSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// A process run whole; its processor time, negative when it fails.
double ProcessSeconds(const std::string& command) {
  const double start = ChildSeconds();
  if (std::system(command.c_str()) != 0) return -1;
  return ChildSeconds() - start;
}

std::uint64_t StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::strtoull(line.c_str() + std::string(key).size(), nullptr, 10);
  return 0;
}

// The export once in a child: its peak resident size in KB (the peak is
// reset first, so what the parent holds counts only as far as it is used).
double PeakKb(BenchCollection& collection, std::uint16_t mode, const char* options, const char* file) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFd[0]);
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    ExportSeconds(collection, mode, options, file);
    const std::uint64_t peak = StatusKb("VmHWM:");
    if (write(pipeFd[1], &peak, sizeof peak) != sizeof peak) _exit(1);
    _exit(0);
  }
  close(pipeFd[1]);
  std::uint64_t peak = 0;
  const bool read = ::read(pipeFd[0], &peak, sizeof peak) == sizeof peak;
  close(pipeFd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return read ? static_cast<double>(peak) : -1;
}

// The store's own work per document: find, open, read every item, close.
double StoreSeconds(DbHandle db, const std::vector<Unid>& unids) {
  const double start = bench::CpuSeconds();
  char text[512];
  std::uint32_t read = 0;
  for (const Unid& u : unids) {
    NoteId id = 0;
    NoteHandle note = 0;
    if (NoteIdFromUnid(db, u, &id) != 0 || NoteOpen(db, id, kOpenKeepMime, &note) != 0) continue;
    for (const char* name : {"Subject", "Author", "City", "Code", "Summary", "Amount", "Tags", "Due"})
      read += ItemGetTextJoined(note, name, text, sizeof text, ';');
    NoteClose(note);
  }
  benchmark::DoNotOptimize(read);
  return bench::CpuSeconds() - start;
}

bool WriteSideTable(const std::string& path, std::uint32_t n) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
  bool ok = sqlite3_exec(db,
                         "DROP TABLE IF EXISTS t; CREATE TABLE t(Subject TEXT, Author TEXT, City TEXT, Code TEXT, "
                         "Summary TEXT, Amount REAL, Tags TEXT, Due TEXT); BEGIN;",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* insert = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?,?,?,?,?,?,?,?)", -1, &insert, nullptr) == SQLITE_OK;
  for (std::uint32_t i = 0; ok && i < n; ++i) {
    const Row r = RowOf(i);
    const std::string tags = r.tags[0] + ";" + r.tags[1];
    const std::string* texts[] = {&r.subject, &r.author, &r.city, &r.code, &r.summary};
    for (int k = 0; k < 5; ++k) sqlite3_bind_text(insert, k + 1, texts[k]->c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 6, r.amount);
    sqlite3_bind_text(insert, 7, tags.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 8, "2021-03-15T10:15:00Z", -1, SQLITE_STATIC);
    ok = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  ok = ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

struct Store {
  std::string dir;
  DbHandle db = 0;
  std::vector<Unid> unids;
  bool ok = false;
};

Store& SharedStore() {
  static Store store = [] {
    Store s;
    s.dir = test_support::OpenTempStore("collection-fields-bench");
    if (s.dir.empty() || DbCreate("fields.rzd", "Bench") != 0 || DbOpen("fields.rzd", &s.db) != 0) return s;
    TimeDate due;
    ParseIsoDateTime(&due, "2021-03-15T10:15:00Z", 0);
    s.unids.reserve(kLarge);
    for (std::uint32_t i = 0; i < kLarge; ++i) {
      const Row r = RowOf(i);
      NoteHandle note = 0;
      if (NoteCreate(s.db, &note) != 0) return s;
      ItemSetText(note, "Subject", r.subject);
      ItemSetText(note, "Author", r.author);
      ItemSetText(note, "City", r.city);
      ItemSetText(note, "Code", r.code);
      ItemSetText(note, "Summary", r.summary);
      ItemSetNumber(note, "Amount", r.amount);
      ItemAppendTextEntry(note, "Tags", r.tags[0]);
      ItemAppendTextEntry(note, "Tags", r.tags[1]);
      ItemSetTime(note, "Due", due);
      NoteUpdate(note, 0);
      OriginatorId oid;
      NoteGetHeader(note, NoteMember::Originator, &oid);
      s.unids.push_back(oid.unid);
      NoteClose(note);
    }
    s.ok = WriteSideTable(s.dir + "/side.sqlite", kLarge);
    return s;
  }();
  return store;
}

void FieldsBench(benchmark::State& state, std::uint16_t mode, const char* options, const char* file,
                 const char* baseline) {
  Store& s = SharedStore();
  if (!s.ok) {
    state.SkipWithError("the store could not be set up");
    return;
  }
  BenchCollection small(s.db, s.unids, kSmall), large(s.db, s.unids, kLarge);
  if (!small.ready || !large.ready) {
    state.SkipWithError("the collection could not be set up");
    return;
  }
  double store = 0, side = 0;
  const std::string side_command = baseline != nullptr ? std::string(baseline) : std::string();
  bench::Ratio(
      state, [&] { return ExportSeconds(small, mode, options, file); },
      [&] {
        store += StoreSeconds(s.db, s.unids);
        if (!side_command.empty()) side += ProcessSeconds(side_command);
        return ExportSeconds(large, mode, options, file);
      },
      {.ratio = "ratio_100k_to_10k", .first = "run_10k_ms", .second = "run_100k_ms"});
  const double n = static_cast<double>(state.iterations());
  state.counters["store_read_100k_ms"] = store * 1e3 / n;
  if (!side_command.empty()) {
    state.counters["baseline_100k_ms"] = side * 1e3 / n;
    state.counters["ratio_to_baseline"] = state.counters["run_100k_ms"] / (side * 1e3 / n);
  }
  const double peakSmall = PeakKb(small, mode, options, file), peakLarge = PeakKb(large, mode, options, file);
  state.counters["peak_10k_kb"] = peakSmall;
  state.counters["peak_100k_kb"] = peakLarge;
  state.counters["peak_ratio"] = peakSmall > 0 ? peakLarge / peakSmall : 0;
}

std::string SidePath() { return SharedStore().dir + "/side.sqlite"; }

void BM_DataExportFieldsCsv(benchmark::State& state) {
  const std::string command = "sqlite3 -csv '" + SidePath() + "' 'SELECT * FROM t' > '" + SharedStore().dir + "/side.csv'";
  FieldsBench(state, export_mode::kCsv, "Charset=UTF-8", "fields.csv", command.c_str());
}
void BM_DataExportFieldsJson(benchmark::State& state) {
  const std::string command =
      "/usr/bin/python3 -c \"import sqlite3,json,sys;c=sqlite3.connect(sys.argv[1]);c.row_factory=sqlite3.Row;"
      "json.dump([dict(r) for r in c.execute('SELECT * FROM t')],open(sys.argv[2],'w'))\" '" +
      SidePath() + "' '" + SharedStore().dir + "/side.json'";
  FieldsBench(state, export_mode::kJson, "MongoDB=Yes", "fields.json", command.c_str());
}
void BM_DataExportFieldsXml(benchmark::State& state) {
  FieldsBench(state, export_mode::kXml, "", "fields.xml", nullptr);
}
BENCHMARK(BM_DataExportFieldsCsv)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DataExportFieldsJson)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DataExportFieldsXml)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorta
