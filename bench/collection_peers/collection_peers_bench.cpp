// A collection's data exports, sort and add as a script runs them, each
// against SQLite's C library doing the same work on a table of the same
// rows, in the same run:
// - ExportToCSV of 100,000 documents of five items against the rows
//   selected and written as `sqlite3 -csv` writes them: at most 5x;
// - ExportToJSON of the same against the rows written as `sqlite3 -json`
//   writes them: at most 5x;
// - SortCollection by Subject of 100,000 documents against
//   "SELECT Subject FROM t ORDER BY Subject COLLATE NOCASE": at most 3x;
// - the same sort of 100,000 documents against 10,000: at most 13x;
// - AddByFormula("SELECT @All") of 100,000 documents against
//   "SELECT id FROM notes WHERE class = 1" on the store's own file: at
//   most 2x.
// Times are this thread's processor time.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/ratio.h"
#include "platform/runtime/script_host.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/xlate.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;
constexpr char kItems[] = "Subject,Author,City,Code,Amount";

struct Row {
  std::string subject, author, city, code;
  double amount;
};

Row RowOf(int i) {
  // A multiplicative scramble, so the sorted order is not the stored one.
  const unsigned key = static_cast<unsigned>(i) * 2654435761u % 1000003u;
  static const char* const kAuthors[] = {"Anna Müller", "Ζωή Παππά", "Иван Петров", "李小龙", "سارة 😀"};
  static const char* const kCities[] = {"Graz, Styria", "Lyon", "Москва"};
  return {"Order " + std::to_string(key) + " for the \"north\" depot", kAuthors[i % 5], kCities[i % 3],
          "C-" + std::to_string(i * 7919 % 100000), 12.5 + i % 1000};
}

bool MakeDatabase(const char* name, int count) {
  if (DbCreate(name, "Bench") != 0) return false;
  DbHandle db = 0;
  if (DbOpen(name, &db) != 0) return false;
  bool ok = true;
  for (int i = 0; i < count && ok; ++i) {
    const Row r = RowOf(i);
    NoteHandle note = 0;
    ok = NoteCreate(db, &note) == 0;
    if (!ok) break;
    // Texts are stored in the platform set, as a script's texts are.
    ItemSetText(note, "Subject", ToPlatform(r.subject));
    ItemSetText(note, "Author", ToPlatform(r.author));
    ItemSetText(note, "City", ToPlatform(r.city));
    ItemSetText(note, "Code", ToPlatform(r.code));
    ItemSetNumber(note, "Amount", r.amount);
    ok = NoteUpdate(note, 0) == 0;
    NoteClose(note);
  }
  DbClose(db);
  return ok;
}

bool MakeSideTable(const std::string& path, int count) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, "CREATE TABLE t(Subject TEXT, Author TEXT, City TEXT, Code TEXT, Amount REAL); BEGIN;",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* insert = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?,?,?,?,?)", -1, &insert, nullptr) == SQLITE_OK;
  for (int i = 0; ok && i < count; ++i) {
    const Row r = RowOf(i);
    const std::string* texts[] = {&r.subject, &r.author, &r.city, &r.code};
    for (int k = 0; k < 4; ++k) sqlite3_bind_text(insert, k + 1, texts[k]->c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 5, r.amount);
    ok = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  ok = ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// ---- the peer: SQLite's library, writing as its shell does ----

// The bytes for which the shell quotes a CSV value.
bool NeedsCsvQuote(unsigned char ch) { return ch <= ' ' || ch == '"' || ch == '\'' || ch >= 0x7F; }

void WriteCsvValue(std::FILE* out, const char* z) {
  if (z == nullptr) return;
  bool quote = std::strchr(z, ',') != nullptr;
  for (const char* p = z; *p != '\0' && !quote; ++p) quote = NeedsCsvQuote(static_cast<unsigned char>(*p));
  if (!quote) {
    std::fputs(z, out);
    return;
  }
  char* quoted = sqlite3_mprintf("\"%w\"", z);
  std::fputs(quoted, out);
  sqlite3_free(quoted);
}

void WriteJsonString(std::FILE* out, const char* z) {
  std::putc('"', out);
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(z); *p != 0; ++p) {
    const unsigned char ch = *p;
    if (ch == '\\' || ch == '"') {
      std::putc('\\', out);
      std::putc(ch, out);
    } else if (ch <= 0x1F) {
      std::fprintf(out, "\\u%04x", ch);
    } else {
      std::putc(ch, out);
    }
  }
  std::putc('"', out);
}

// One row as the shell's json mode writes it.
void WriteJsonRow(std::FILE* out, sqlite3_stmt* stmt, int columns, bool first) {
  std::fputs(first ? "[{" : ",\n{", out);
  for (int i = 0; i < columns; ++i) {
    WriteJsonString(out, sqlite3_column_name(stmt, i));
    std::putc(':', out);
    const int type = sqlite3_column_type(stmt, i);
    if (type == SQLITE_FLOAT) {
      char z[50];
      sqlite3_snprintf(sizeof z, z, "%!.20g", sqlite3_column_double(stmt, i));
      std::fputs(z, out);
    } else if (type == SQLITE_TEXT) {
      WriteJsonString(out, reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
    } else if (type == SQLITE_NULL) {
      std::fputs("null", out);
    } else {
      std::fputs(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)), out);
    }
    if (i + 1 < columns) std::putc(',', out);
  }
  std::putc('}', out);
}

enum class PeerForm { kCsv, kJson, kNone };

// Opens the file, runs the query and writes (or only reads) every row; the
// seconds it took, or -1 when a step fails or the rows are not `expected`.
double PeerSeconds(const std::string& database, const char* sql, PeerForm form, const std::string& output,
                   int expected) {
  const double start = bench::CpuSeconds();
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
  std::FILE* out = form == PeerForm::kNone ? nullptr : std::fopen(output.c_str(), "wb");
  int rows = 0;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && (out != nullptr || form == PeerForm::kNone)) {
    const int columns = sqlite3_column_count(stmt);
    for (; sqlite3_step(stmt) == SQLITE_ROW; ++rows) {
      if (form == PeerForm::kJson) {
        WriteJsonRow(out, stmt, columns, rows == 0);
        continue;
      }
      for (int i = 0; i < columns; ++i) {
        const char* z = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        if (form == PeerForm::kNone) {
          benchmark::DoNotOptimize(z);
          continue;
        }
        WriteCsvValue(out, z);
        std::fputs(i + 1 < columns ? "," : "\r\n", out);
      }
    }
    if (form == PeerForm::kJson) std::fputs(rows == 0 ? "" : "]\n", out);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  if (out != nullptr) std::fclose(out);
  const double seconds = bench::CpuSeconds() - start;
  return rows == expected ? seconds : -1;
}

// ---- the library through the runtime stand-in ----

struct Bench {
  std::string dir;
  ScriptHost host;
  bool ready = false;
  Bench() {
    dir = test_support::OpenTempStore("collection-peers-bench");
    ScriptError error;
    ready = !dir.empty() && MakeDatabase("small.rzd", kSmall) && MakeDatabase("large.rzd", kLarge) &&
            MakeSideTable(dir + "/side.sqlite", kLarge) && host.Load(VORTA_MODULE_PATH, 0, &error) == 0 &&
            host.Create("KeldoSession").ok();
  }
  ~Bench() {
    host.Unload();
    test_support::CloseTempStore(dir);
  }
  std::string Path(const char* name) const { return dir + "/" + name; }
  // A new collection; `added` receives the add's seconds (-1 when it failed).
  ObjectRef Collection(const char* database, int expected, double* added = nullptr) {
    CallResult made = host.Create("KeldoCollection");
    if (!made.ok()) return {};
    ObjectRef c = made.value.object();
    std::vector<ScriptValue> args{"", database, "SELECT @All"};
    const double start = bench::CpuSeconds();
    const CallResult r = host.Call(c, "AddByFormula", args);
    const double seconds = bench::CpuSeconds() - start;
    const bool ok = r.ok() && r.value.longValue() == expected;
    if (added != nullptr) *added = ok ? seconds : -1;
    return ok ? c : ObjectRef();
  }
  // A call answering True: its seconds, else -1.
  double Time(const ObjectRef& c, const char* method, std::vector<ScriptValue> args) {
    if (c.null()) return -1;
    const double start = bench::CpuSeconds();
    const CallResult r = host.Call(c, method, args);
    const double seconds = bench::CpuSeconds() - start;
    return r.ok() && r.value.integer() != 0 ? seconds : -1;
  }
};

Bench& Shared() {
  static Bench bench;
  return bench;
}

// The shared set-up, or null with the benchmark skipped when it failed.
Bench* Ready(benchmark::State& state) {
  Bench& b = Shared();
  if (b.ready) return &b;
  state.SkipWithError("the store or the library could not be set up");
  return nullptr;
}

void ExportAgainstPeer(benchmark::State& state, const char* method, const char* file, PeerForm form) {
  Bench* ready = Ready(state);
  if (ready == nullptr) return;
  Bench& b = *ready;
  const ObjectRef c = b.Collection("large.rzd", kLarge);
  const std::string sql = std::string("SELECT ") + kItems + " FROM t";
  bench::Ratio(
      state, [&] { return PeerSeconds(b.Path("side.sqlite"), sql.c_str(), form, b.Path("side.out"), kLarge); },
      [&] { return b.Time(c, method, {file, kItems, ""}); },
      {.ratio = "ratio_to_sqlite", .first = "sqlite_ms", .second = "export_ms", .failure = "an export failed"});
}

void BM_ExportToCsvAgainstSqlite(benchmark::State& state) {
  ExportAgainstPeer(state, "ExportToCSV", "peers.csv", PeerForm::kCsv);
}
BENCHMARK(BM_ExportToCsvAgainstSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportToJsonAgainstSqlite(benchmark::State& state) {
  ExportAgainstPeer(state, "ExportToJSON", "peers.json", PeerForm::kJson);
}
BENCHMARK(BM_ExportToJsonAgainstSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

// A sort of a collection filled afresh (the fill is not timed).
double SortSeconds(const char* database, int documents) {
  return Shared().Time(Shared().Collection(database, documents), "SortCollection", {"Subject"});
}

void BM_SortAgainstOrderBy(benchmark::State& state) {
  Bench* ready = Ready(state);
  if (ready == nullptr) return;
  Bench& b = *ready;
  bench::Ratio(
      state,
      [&] {
        return PeerSeconds(b.Path("side.sqlite"), "SELECT Subject FROM t ORDER BY Subject COLLATE NOCASE",
                           PeerForm::kNone, {}, kLarge);
      },
      [&] { return SortSeconds("large.rzd", kLarge); },
      {.ratio = "ratio_to_order_by", .first = "order_by_ms", .second = "sort_ms", .failure = "a sort failed"});
}
BENCHMARK(BM_SortAgainstOrderBy)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortTenTimes(benchmark::State& state) {
  if (Ready(state) == nullptr) return;
  bench::Ratio(
      state, [] { return SortSeconds("small.rzd", kSmall); }, [] { return SortSeconds("large.rzd", kLarge); },
      {.ratio = "ratio_100k_to_10k", .first = "sort_10k_ms", .second = "sort_100k_ms", .failure = "a sort failed"});
}
BENCHMARK(BM_SortTenTimes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AddByFormulaAgainstSelect(benchmark::State& state) {
  Bench* ready = Ready(state);
  if (ready == nullptr) return;
  Bench& b = *ready;
  bench::Ratio(
      state,
      [&] {
        return PeerSeconds(b.Path("large.rzd"), "SELECT id FROM notes WHERE class = 1", PeerForm::kNone, {}, kLarge);
      },
      [&] {
        double added = -1;
        b.Collection("large.rzd", kLarge, &added);
        return added;
      },
      {.ratio = "ratio_to_select", .first = "select_ms", .second = "add_ms", .failure = "an add failed"});
}
BENCHMARK(BM_AddByFormulaAgainstSelect)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorta
