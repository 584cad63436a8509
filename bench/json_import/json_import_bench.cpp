// New documents from JSON records of six plain members: 10,000 records
// against 1,000 (at most 12 times as long), and 10,000 against creating
// the same documents with the platform's note and item calls directly (at
// most twice as long). Both measured in the same run, on the thread's CPU
// clock, each side into a database of its own.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/engine/bench_store.h"
#include "bench/support/ratio.h"
#include "json/docs_from_json.h"
#include "platform/store/core/item.h"

namespace vorta {
namespace {

// Each member is worked out from the record's index, so record 100 has Subject "Order 100",
// Customer "Customer 3" (100 % 97), Quantity 9 (100 % 13), Price 100.5 and Code "C100".
// DirectSeconds repeats these formulas; change both together, or the two sides no longer make the
// same documents.
std::string Records(int n) {
  std::string json = "[";
  for (int i = 0; i < n; ++i) {
    // The comma goes before every record but the first, so none trails before the closing bracket;
    // n = 0 gives "[]".
    if (i > 0) json += ',';
    json.append("{\"Subject\":\"Order ").append(std::to_string(i)).append("\",\"Customer\":\"Customer ");
    json.append(std::to_string(i % 97)).append("\",\"Quantity\":").append(std::to_string(i % 13));
    json.append(",\"Price\":").append(std::to_string(i)).append(".5,\"Status\":\"open\",\"Code\":\"C");
    json.append(std::to_string(i)).append("\"}");
  }
  return json + "]";
}

// A new database for one side of one iteration.
DbHandle FreshDatabase() {
  // Counts on across calls and benchmarks, so each call in a run gets a file name of its own.
  static int serial = 0;
  const std::string name = "import" + std::to_string(++serial) + ".rzd";
  DbHandle db = 0;
  if (DbCreate(name, "Import") != 0 || DbOpen(name, &db) != 0) return 0;
  return db;
}

// Only the import is on the clock, not making or closing the database. Returns -1 on failure.
double ImportSeconds(const BenchStore& store, const std::string& json, int n) {
  const DbHandle db = FreshDatabase();
  if (db == 0) return -1;
  std::uint32_t count = 0;
  const double start = bench::CpuSeconds();
  const Status s = AddDocsFromJSON(store.session(), db, 3, json.c_str(), "Form='Order'", &count);
  const double seconds = bench::CpuSeconds() - start;
  DbClose(db);
  // A short count is a failure too, as an import that stopped early would otherwise pass for a
  // fast one.
  return s == 0 && count == static_cast<std::uint32_t>(n) ? seconds : -1;
}

double DirectSeconds(int n) {
  const DbHandle db = FreshDatabase();
  if (db == 0) return -1;
  // Statuses are OR-ed together, so a nonzero value may mix several codes; only the test against 0
  // means anything.
  Status failed = 0;
  const double start = bench::CpuSeconds();
  for (int i = 0; i < n && failed == 0; ++i) {
    NoteHandle note = 0;
    failed = NoteCreate(db, &note);
    if (failed != 0) break;
    failed |= ItemSetText(note, "Subject", std::string("Order ").append(std::to_string(i)));
    failed |= ItemSetText(note, "Customer", std::string("Customer ").append(std::to_string(i % 97)));
    failed |= ItemSetNumber(note, "Quantity", i % 13);
    failed |= ItemSetNumber(note, "Price", i + 0.5);
    failed |= ItemSetText(note, "Status", "open");
    failed |= ItemSetText(note, "Code", std::string(1, 'C').append(std::to_string(i)));
    failed |= ItemSetText(note, "Form", "Order");
    failed |= NoteUpdate(note, kUpdateForce);
    // Reached even when an item call failed, so the note is closed before the loop condition ends
    // the run.
    NoteClose(note);
  }
  const double seconds = bench::CpuSeconds() - start;
  DbClose(db);
  return failed == 0 ? seconds : -1;
}

void BM_AddDocsTenTimesTheRecords(benchmark::State& state) {
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  const std::string few = Records(1000);
  const std::string many = Records(10000);
  // The lambda hands over the large text for any size but 1000; a size other than 10000 would then
  // fail ImportSeconds' count check.
  bench::TenTimesRatio(state, 1000, "ratio", "an import failed", [&](int n) {
    return ImportSeconds(store, n == 1000 ? few : many, n);
  });
}
// A fixed count of one stops the library from repeating the run to fill its minimum time.
BENCHMARK(BM_AddDocsTenTimesTheRecords)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AddDocsAgainstDirectCalls(benchmark::State& state) {
  BenchStore store;
  if (!store.ready()) {
    state.SkipWithError("no store");
    return;
  }
  const std::string json = Records(10000);
  bench::Ratio(
      state, [&] { return DirectSeconds(10000); }, [&] { return ImportSeconds(store, json, 10000); },
      {.ratio = "ratio", .first = "direct_ms", .second = "json_ms", .failure = "a document was not made"});
}
BENCHMARK(BM_AddDocsAgainstDirectCalls)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorta
