// The data export's front end at two sizes in one run, each reported as the
// ratio of the larger to the smaller (targets: at most 12x):
// - ParseExportItemList of 1,000 mixed entries against 100;
// - ExpandFormatBodyPlaceholders of a 64 KB text with 1,000 placeholders
//   against 100;
// - CountRenderingFeatures over 10,000 documents against 1,000.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/support/ratio.h"
#include "collection/core/object/coll.h"
#include "collection/core/object/coll_add.h"
#include "collection/dataexport/items/export_item_text.h"
#include "collection/dataexport/items/export_items.h"
#include "collection/docexport/feature_counts.h"
#include "foundation/base/session.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

namespace vorta {
namespace {

// A session and two databases of documents whose Body holds a doclink.
class Stores {
 public:
  // mkdtemp rewrites the X characters in place, hence a writable array and not a string literal.
  // The data directory is set before the databases are made because they are created by bare file
  // name.
  Stores() {
    char tmpl[] = "/tmp/vorta-item-list-bench-XXXXXX";
    dir_ = mkdtemp(tmpl);
    SetDataDirectory(dir_);
    SessionInit(&session_);
    Make("small.rzd", 1000);
    Make("large.rzd", 10000);
    DbCreate("fields.rzd", "fields");
    DbOpen("fields.rzd", &fields_);
    NoteCreate(fields_, &note_);
    // The values contain a double quote, a character that must be escaped inside a JSON string.
    // The names run from Field0 to Field999, the range FormatText draws on.
    for (int i = 0; i < 1000; ++i) ItemSetText(note_, "Field" + std::to_string(i), "value \"" + std::to_string(i));
  }
  // The note is closed first and the databases last, before their directory is removed. The
  // error_code form of remove_all reports a failure without throwing out of the destructor.
  ~Stores() {
    NoteClose(note_);
    SessionTeardown(&session_);
    DbCloseAll();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  KeldoSession* session() { return &session_; }
  NoteHandle note() const { return note_; }

 private:
  static void Make(const char* name, int documents) {
    DbCreate(name, name);
    DbHandle db = 0;
    DbOpen(name, &db);
    const std::uint8_t body[] = {0x85, 0xFF, 12, 0, 1, 0, 0, 10, 'a', 'b', 'c', 'd', 0x92, 0xFF, 16, 0,
                                 0,    0,    0,  0, 0, 0, 0, 0,  0,   0,   0,   0};
    for (int i = 0; i < documents; ++i) {
      NoteHandle note = 0;
      NoteCreate(db, &note);
      ItemSetText(note, "Form", "Memo");
      ItemAppend(note, 0, "Body", 4, 1, body, sizeof body);
      NoteUpdate(note, 0);
      NoteClose(note);
    }
    DbClose(db);
  }
  std::string dir_;
  KeldoSession session_;
  DbHandle fields_ = 0;
  NoteHandle note_ = 0;
};

// One set of databases for all the benchmarks here, filled at the first call and removed at exit.
Stores& Data() {
  static Stores stores;
  return stores;
}

// Names, identifiers, chunk parts with properties, options and formulas.
std::string MixedList(int entries) {
  // The five forms take turns by `i % 5`. Entry 7, for example, is "Body7[Table
  // 1%Rows;%Columns]{N1;9}=T7" and entry 9 is "@Left(Subject9;3)=F9". No entry holds a comma, so
  // commas occur only as separators. One also follows the last entry, and the parser must not
  // count an extra entry for it.
  std::string list;
  for (int i = 0; i < entries; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 5) {
      case 0: list += "Item" + n; break;
      case 1: list += "Item" + n + "=Key" + n; break;
      case 2: list += "Body" + n + "[Table 1%Rows;%Columns]{N1;9}=T" + n; break;
      case 3: list += "Note" + n + "{S200}"; break;
      default: list += "@Left(Subject" + n + ";3)=F" + n; break;
    }
    list += ", ";
  }
  return list;
}

// Works for 100 and 1,000 entries: any other number would be checked against the list of 1,000 and
// fail. Both lists are built before the clock starts.
double SecondsToParse(int entries) {
  static const std::string small = MixedList(100);
  static const std::string large = MixedList(1000);
  const std::string& list = entries == 100 ? small : large;
  auto block = std::make_unique<ExportOptionBlock>();
  block->session = Data().session();
  // Both sizes parse 5,000 entries in total, 50 times 100 or 5 times 1,000, so the smaller run is
  // long enough to measure. The result is the time of one round.
  const int rounds = entries == 100 ? 50 : 5;
  const double start = bench::CpuSeconds();
  for (int r = 0; r < rounds; ++r) {
    std::uint16_t count = 0;
    if (ParseExportItemList(block->session, export_mode::kJson, list.c_str(), &count, block->main, nullptr) != 0 ||
        count != entries)
      return -1;
    // The count is handed to the block before it is freed, and the same block then serves the next
    // round. Freeing is inside the clock, so its growth counts too.
    block->mainCount = count;
    FreeExportOptions(block.get());
  }
  return (bench::CpuSeconds() - start) / rounds;
}

void BM_ParseItemListRatio(benchmark::State& state) {
  bench::TenTimesRatio(state, 100, "ratio_1000_to_100", "a parse failed", SecondsToParse);
}
BENCHMARK(BM_ParseItemListRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 64 KB text with `placeholders` "$$FieldN" spread through filler. The
// names spread over the note's 1,000 items at both sizes, since the
// platform finds an item by walking the note's items.
std::string FormatText(int placeholders) {
  // A placeholder with its two spaces takes at most 12 characters, as in " $$Field999 ". With
  // 1,000 placeholders the gap is 64 - 12 = 52, with 100 it is 640 - 12 = 628, so the pieces never
  // exceed `size` and the final resize pads rather than cuts. `placeholders` must be from 1 to
  // 1,000.
  const std::size_t size = 64000;
  std::string text;
  text.reserve(size);
  const std::size_t gap = size / placeholders - 12;
  for (int i = 0; i < placeholders; ++i) {
    text.append(gap, 'x');
    // With 100 placeholders the step is 10, giving Field0, Field10 up to Field990; with 1,000 it
    // is 1.
    text += " $$Field" + std::to_string(i * (1000 / placeholders)) + " ";
  }
  text.resize(size, 'y');
  return text;
}

double SecondsToExpand(int placeholders) {
  const std::string source = FormatText(placeholders);
  std::vector<char> text(kExportLengthMax + 1);
  const int rounds = 20;
  double took = 0;
  for (int r = 0; r < rounds; ++r) {
    // The expansion changes the text in place, so each round needs a new copy. Copying stays off
    // the clock: `took` adds up the calls alone.
    std::copy(source.begin(), source.end(), text.begin());
    text[source.size()] = '\0';
    const double start = bench::CpuSeconds();
    const std::uint32_t n = ExpandFormatBodyPlaceholders(Data().session(), Data().note(), text.data(),
                                                         kExportLengthMax, export_mode::kJson, false);
    took += bench::CpuSeconds() - start;
    // A zero length counts as failure, since the source is never empty.
    if (n == 0) return -1;
  }
  return took / rounds;
}

void BM_ExpandPlaceholdersRatio(benchmark::State& state) {
  bench::TenTimesRatio(state, 100, "ratio_1000_to_100", "an expansion failed", SecondsToExpand);
}
BENCHMARK(BM_ExpandPlaceholdersRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

// The collection is built by placement new in the object's own storage, so it is ended by an
// explicit destructor call and never by delete. A copy of this struct would point into the storage
// of the original.
struct Collection {
  Collection() { c = new (memory) KeldoCollection(Data().session(), nullptr); }
  ~Collection() { c->~KeldoCollection(); }
  alignas(KeldoCollection) unsigned char memory[sizeof(KeldoCollection)];
  KeldoCollection* c = nullptr;
};

// Expects 1,000 or 10,000, the sizes of the two databases. Filling the collection is off the
// clock, and a count that differs from `documents` fails the run.
double SecondsToCount(int documents) {
  Collection collection;
  const char* path = documents == 1000 ? "small.rzd" : "large.rzd";
  if (CollectionAddByFormula(collection.c, "", path, "", nullptr) != static_cast<std::uint32_t>(documents))
    return -1;
  RenderingFeatureCounts counters{};
  std::uint32_t improved = 0;
  std::uint32_t examined = 0;
  const double start = bench::CpuSeconds();
  CountRenderingFeatures(collection.c, nullptr, counters, 0, &improved, &examined);
  const double took = bench::CpuSeconds() - start;
  // All documents have the same Body, so the first counter must equal the number examined. Without
  // these checks a count that stopped early would pass for a fast one.
  return examined == static_cast<std::uint32_t>(documents) && counters[0] == examined ? took : -1;
}

void BM_CountRenderingFeaturesRatio(benchmark::State& state) {
  bench::TenTimesRatio(state, 1000, "ratio_10k_to_1k", "a count failed", SecondsToCount);
}
BENCHMARK(BM_CountRenderingFeaturesRatio)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace vorta

