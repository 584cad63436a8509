// Evaluating a typical selection formula over 10,000 notes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/settings.h"
#include "platform/formula/formula.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

namespace vorta {
namespace {

// The benchmarks compare the number of notes built with this, so a setup that stopped early is
// reported, not timed.
constexpr int kNotes = 10000;
constexpr std::string_view kSelection =
    R"(SELECT (Form = "Memo" | Form = "Reply") & @Contains(Subject; "report") & Total > 100; "")";

// Compiles the text, starts a computation on the result and hands the caller a handle to close
// with FormulaEnd. A compile error gives 0, which the callers that check take as failure.
ComputeHandle Start(std::string_view text) {
  MemHandle compiled = 0;
  std::uint16_t len = 0;
  ComputeHandle c = 0;
  // The length goes in as 16 bits, so a formula text has to stay below 65,536 bytes.
  if (FormulaCompile(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, &compiled, &len,
                     nullptr) != st::kOk) {
    return 0;
  }
  FormulaStart(MemLock(compiled), len, &c);
  MemFree(compiled);
  return c;
}

// Open notes of a database (working copies, as a search holds them).
struct Notes {
  std::string dir;
  DbHandle db = 0;
  std::vector<NoteHandle> notes;

  Notes() {
    char tmpl[] = "/tmp/vorta-formula-bench-XXXXXX";
    // When no directory can be made, the notes vector stays empty and the size check in the
    // benchmarks reports the failed setup.
    if (mkdtemp(tmpl) == nullptr) return;
    dir = tmpl;
    // The database is named by a bare file name, so the data directory has to be set before
    // DbCreate.
    SetDataDirectory(dir);
    DbCreate("bench.rzd", "Bench");
    DbOpen("bench.rzd", &db);
    const char* forms[] = {"Memo", "Reply", "Task", "Memo"};
    for (int k = 0; k < kNotes; ++k) {
      NoteHandle n = 0;
      NoteCreate(db, &n);
      // Form, Subject and Total repeat with periods 4, 3 and 250, which mixes passing and failing
      // notes. Form passes unless k % 4 is 2, Subject passes when k % 3 is 0, and Total passes
      // from 101 to 249; 1,493 of the 10,000 notes meet all three conditions.
      ItemSetText(n, "Form", forms[k % 4]);
      ItemSetText(n, "Subject", k % 3 == 0 ? "Quarterly report " + std::to_string(k) : "Minutes");
      ItemSetNumber(n, "Total", k % 250);
      ItemAppendTextEntry(n, "Tags", "red");
      ItemAppendTextEntry(n, "Tags", "green");
      notes.push_back(n);
    }
  }
  ~Notes() {
    // Notes are closed before their database, and the directory goes last, once nothing in it is
    // open. The error_code overload keeps a failed removal from throwing in a destructor.
    for (NoteHandle n : notes) NoteClose(n);
    DbCloseAll();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_SelectOver10000Notes(benchmark::State& state) {
  Notes data;
  const ComputeHandle c = Start(kSelection);
  if (c == 0 || data.notes.size() != kNotes) {
    state.SkipWithError("setup failed");
    return;
  }
  int selected = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counter reports the matches of one pass and not a sum that grows
    // with the iterations.
    selected = 0;
    for (NoteHandle n : data.notes) {
      bool select = false;
      if (FormulaEvaluate(c, n, nullptr, nullptr, &select, nullptr, nullptr) == st::kOk && select) ++selected;
    }
  }
  FormulaEnd(c);
  state.counters["selected"] = selected;
  state.counters["notes/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kNotes, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SelectOver10000Notes)->Unit(benchmark::kMillisecond);

// A column formula with a typed result, for the cost of building results.
void BM_ColumnOver10000Notes(benchmark::State& state) {
  Notes data;
  // Note 0 (Total 0, "Quarterly report 0") takes the second branch and gives "Quart 0"; note 101
  // (Total 101, "Reply") takes the first and gives "REPLY 101".
  const ComputeHandle c = Start(R"(@If(Total > 100; @Uppercase(Form); @Left(Subject; 5)) + " " + @Text(Total))");
  if (c == 0 || data.notes.size() != kNotes) {
    state.SkipWithError("setup failed");
    return;
  }
  for (auto _ : state) {
    for (NoteHandle n : data.notes) {
      MemHandle result = 0;
      std::uint32_t len = 0;
      // A successful evaluation hands over a new memory block; freeing it inside the loop makes
      // the release part of the measured cost and keeps memory from growing by 10,000 blocks a
      // pass.
      if (FormulaEvaluate(c, n, &result, &len, nullptr, nullptr, nullptr) == st::kOk) MemFree(result);
    }
  }
  FormulaEnd(c);
  state.counters["notes/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kNotes, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ColumnOver10000Notes)->Unit(benchmark::kMillisecond);

void BM_CompileAndStart(benchmark::State& state) {
  for (auto _ : state) {
    const ComputeHandle c = Start(kSelection);
    FormulaEnd(c);
  }
}
BENCHMARK(BM_CompileAndStart);

}  // namespace
}  // namespace vorta
