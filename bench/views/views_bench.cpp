// View exports, each growth measured within one run:
// - RenderViewAsHtml to a file of a view of 10,000 document rows (five
//   columns, a category every 100 rows) against 1,000 rows: at most 12x;
// - ReadViewColumns of a 60-column view against a 5-column one: at most 12x.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <new>
#include <string>

#include "bench/support/ratio.h"
#include "collection/core/design/view_columns.h"
#include "collection/core/design/view_design_write.h"
#include "collection/core/design/view_rows_html.h"
#include "collection/core/object/coll.h"
#include "foundation/base/session.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

namespace vorta {
namespace {

// Timings run against two temporary stores, one with 1,000 documents and one with 10,000, that
// carry the same view designs. Data() builds both on first use and keeps them, with one session
// and one collection, for the rest of the process. Each benchmark hands bench::Ratio a small and a
// large case. A case opens its store afresh, times only the call under test in CPU seconds, and
// returns -1 when that call did not give what was expected.
constexpr int kFew = 1000;

// A column takes its value from an item or from a formula, and callers leave the other text empty.
// formulaSize is 1 for a non-empty formula, whatever its length.
ViewDesignColumn Column(const std::string& title, const std::string& item, const std::string& formula,
                        std::uint16_t flags1 = 0) {
  ViewDesignColumn c;
  c.title = title;
  c.itemName = item;
  c.formula = formula;
  c.format.flags1 = flags1;
  c.format.formulaSize = formula.empty() ? 0 : 1;
  c.format.displayWidth = 12;
  c.format.font.pointSize = 10;
  return c;
}

// The design is taken by value, so the table settings added here do not reach the caller's copy.
void WriteView(DbHandle db, ViewDesign design) {
  design.hasTable3 = true;
  design.table.tableFlags = kViewAlternateRows;
  NoteHandle note = 0;
  NoteCreate(db, &note);
  if (const Status s = WriteViewDesign(note, design); s != 0)
    std::fprintf(stderr, "view %s not written: status %u\n", design.title.c_str(), s);
  NoteClose(note);
}

class Stores {
 public:
  Stores() {
    // mkdtemp writes the chosen name over the X's, so the template must be a writable array. dir_
    // keeps its own copy, because the array ends with the constructor.
    char tmpl[] = "/tmp/vorta-views-bench-XXXXXX";
    dir_ = mkdtemp(tmpl);
    // This must come before Make, which creates and opens the stores by bare file name.
    SetDataDirectory(dir_);
    Make("few.rzd", kFew);
    Make("many.rzd", kFew * 10);
    SessionInit(&session_);
    // The collection is built by hand in memory_ because it needs the session, which is ready only
    // after SessionInit.
    collection_ = new (memory_) KeldoCollection(&session_, nullptr);
  }
  // Teardown runs from the dependent to what it depends on: the collection, its session, the open
  // databases, then their directory. The error_code overload keeps a failed removal from throwing
  // out of the destructor.
  ~Stores() {
    collection_->~KeldoCollection();
    SessionTeardown(&session_);
    DbCloseAll();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  KeldoSession* session() { return &session_; }
  KeldoCollection* collection() { return collection_; }
  std::string Path(const char* name) const { return dir_ + "/" + name; }

 private:
  static void Make(const char* name, int documents) {
    DbCreate(name, name);
    DbHandle db = 0;
    DbOpen(name, &db);
    for (int i = 0; i < documents; ++i) {
      NoteHandle note = 0;
      NoteCreate(db, &note);
      ItemSetText(note, "Form", "Memo");
      // Integer division puts 100 documents in a category: 250 / 100 is 2, giving "Category
      // 10002". Starting at 10000 keeps all numbers five digits long, so text order equals number
      // order.
      ItemSetText(note, "Cat", "Category " + std::to_string(10000 + i / 100));
      // The unsigned product wraps at 32 bits and scatters the subjects, so that documents are not
      // created in sorted order: i = 0, 1, 2, 3 gives 0, 427799, 901187, 328983.
      const unsigned key = static_cast<unsigned>(i) * 2654435761u % 1000003u;
      ItemSetText(note, "Subject", "Subject " + std::to_string(key));
      ItemSetNumber(note, "Total", i * 1.5);
      ItemSetText(note, "From", "Someone <someone@example.com>");
      NoteUpdate(note, 0);
      NoteClose(note);
    }
    ViewDesign rows;
    rows.title = "Rows";
    rows.columns = {Column("", "Cat", "", view_column1::kSorted | view_column1::kCategorized),
                    Column("Subject", "Subject", "", view_column1::kSorted), Column("Form", "Form", ""),
                    Column("Total", "Total", ""), Column("From", "", "@Left(From;\" <\")", 0)};
    WriteView(db, rows);
    // The titles become "Wide5" and "Wide60", the names BM_ReadViewColumnsRatio asks for; change
    // them together. The threshold i makes each column's formula different.
    for (int count : {5, 60}) {
      ViewDesign wide;
      wide.title = "Wide" + std::to_string(count);
      for (int i = 0; i < count; ++i)
        wide.columns.push_back(Column("Column " + std::to_string(i), "", "@If(Total>" + std::to_string(i) +
                                      ";Subject+\" \"+Form;@Left(Subject;3))", 0));
      WriteView(db, wide);
    }
    DbClose(db);
  }
  std::string dir_;
  KeldoSession session_;
  alignas(KeldoCollection) unsigned char memory_[sizeof(KeldoCollection)];
  KeldoCollection* collection_ = nullptr;
};

Stores& Data() {
  static Stores stores;
  return stores;
}

// Data() has to run before DbOpen, since it sets the data directory and creates the stores.
// Opening the store and reading the columns stay outside the timed span.
double SecondsToRender(const char* name) {
  Stores& data = Data();
  DbHandle db = 0;
  if (DbOpen(name, &db) != 0) return -1;
  ViewFormatInfo info;
  ViewColumn* columns = ReadViewColumns(data.session(), db, "Rows", nullptr, &info, 0, 0, nullptr, 0);
  std::FILE* file = std::fopen((data.Path(name) + ".html").c_str(), "wb");
  ViewCursor cursor;
  const double start = bench::CpuSeconds();
  const Status s = RenderViewAsHtml(data.collection(), &cursor, db, "Rows", nullptr,
                                    {.info = &info, .columns = columns, .emptyText = ""}, {.file = file});
  // The clock stops before fclose, so the last flush of the file's buffer is not counted.
  const double took = bench::CpuSeconds() - start;
  CloseViewCursor(&cursor);
  std::fclose(file);
  FreeViewColumnList(Data().session(), columns);
  DbClose(db);
  // A null column list counts as a failure even when the render returned 0.
  return s == 0 && columns != nullptr ? took : -1;
}

double SecondsToReadColumns(const char* view, int expected) {
  Data();
  DbHandle db = 0;
  if (DbOpen("few.rzd", &db) != 0) return -1;
  ViewFormatInfo info;
  const double start = bench::CpuSeconds();
  ViewColumn* columns = ReadViewColumns(Data().session(), db, view, nullptr, &info, 1, 0, nullptr, 0);
  const double took = bench::CpuSeconds() - start;
  int n = 0;
  // The list is walked after the clock has stopped. The count catches a view that is absent or was
  // read in part, whose short time would distort the ratio.
  for (const ViewColumn* c = columns; c != nullptr; c = c->next) ++n;
  FreeViewColumnList(Data().session(), columns);
  DbClose(db);
  return n == expected ? took : -1;
}

void BM_RenderViewRowsRatio(benchmark::State& state) {
  bench::Ratio(
      state, [] { return SecondsToRender("few.rzd"); }, [] { return SecondsToRender("many.rzd"); },
      {.ratio = "ratio_10k_to_1k", .first = "rows_1k_ms", .second = "rows_10k_ms", .failure = "a render failed"});
}
// The fixed iteration count keeps the library from choosing one by running time.
BENCHMARK(BM_RenderViewRowsRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadViewColumnsRatio(benchmark::State& state) {
  bench::Ratio(
      state, [] { return SecondsToReadColumns("Wide5", 5); }, [] { return SecondsToReadColumns("Wide60", 60); },
      {.ratio = "ratio_60_to_5", .first = "columns_5_ms", .second = "columns_60_ms", .failure = "a read failed"});
}
BENCHMARK(BM_ReadViewColumnsRatio)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace vorta

