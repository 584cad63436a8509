// View indexes over views written from a compact description, and the
// note-id tables.
#include <string>
#include <vector>

#include "platform/core/memory.h"
#include "platform/store/lookup/design.h"
#include "platform/view/id_table.h"
#include "platform/view/view_design.h"
#include "platform/view/view_index.h"
#include "tests/platform/store/store_fixture.h"
#include "tests/support/view_note.h"

namespace vorta::testing {
namespace {

// Doc stores one document and ReadAll drains an index, so a test can state what it expects as a
// list of note ids in display order.
class ViewIndexTest : public StoreTest {
 protected:
  // Appends each subject string to the same item. The checks are EXPECT because gtest's ASSERT
  // macros need a function returning void. The id is taken after the update and before the close,
  // while the handle still reaches the note.
  NoteId Doc(DbHandle db, const std::vector<std::string>& subject, const char* form = "Memo") {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db, &note), 0);
    ItemSetText(note, "Form", form);
    for (const std::string& s : subject) ItemAppendTextEntry(note, "Subject", s);
    EXPECT_EQ(NoteUpdate(note, 0), 0);
    const NoteId id = NoteGetId(note);
    NoteClose(note);
    return id;
  }
  // The note ids of the whole view, read `batch` at a time.
  std::vector<NoteId> ReadAll(ViewIndexHandle h, std::uint32_t batch, int* reads = nullptr) {
    std::vector<NoteId> out;
    std::uint32_t position = 1;
    // Starts as "more" so that the loop runs at least once, even on an empty view.
    std::uint16_t signal = kSignalMore;
    int n = 0;
    while (signal & kSignalMore) {
      std::vector<NoteId> ids(batch);
      std::uint32_t got = 0;
      // A failed read ends the loop and is not counted. It raises no failure of its own: the
      // caller sees a list shorter than expected.
      if (ViewIndexRead(h, &position, batch, ids.data(), &got, &signal) != 0) break;
      out.insert(out.end(), ids.begin(), ids.begin() + got);
      ++n;
    }
    if (reads != nullptr) *reads = n;
    return out;
  }
};

TEST_F(ViewIndexTest, SelectionSortAndFindByKey) {
  DbHandle db = NewDb();
  const NoteId beta = Doc(db, {"Beta"});
  const NoteId alpha = Doc(db, {"alpha"});
  const NoteId gamma = Doc(db, {"Gamma"}, "Other");
  const NoteId alpha2 = Doc(db, {"ALPHA"});
  struct Case {
    const char* name;
    ViewNoteSpec spec;
    std::vector<NoteId> order;
  };
  // alpha and ALPHA are equal keys and keep their creation order, also when the sort is
  // descending, so alpha stays ahead of alpha2 in each case. In the formula case Gamma gets the
  // key "0" and comes before the letters.
  const std::vector<Case> cases = {
      {"sorted", {"Keys", R"(SELECT Form = "Memo")", "Subject", "", true, false}, {alpha, alpha2, beta}},
      {"descending", {"Down", R"(SELECT Form = "Memo")", "Subject", "", true, true}, {beta, alpha, alpha2}},
      {"unsorted", {"Plain", R"(SELECT Form = "Memo")", "Subject", "", false, false}, {beta, alpha, alpha2}},
      {"formula column", {"Rev", "", "K", R"(@If(Form = "Other"; "0"; Subject))", true, false},
       {gamma, alpha, alpha2, beta}},
  };
  for (const Case& c : cases) {
    NoteId view = 0;
    ASSERT_EQ(ViewNoteWrite(db, c.spec, &view), 0) << c.name;
    NoteId found = 0;
    ASSERT_EQ(DesignLookup(db, c.spec.name, 8, "-G40^", &found), 0) << c.name;
    EXPECT_EQ(found, view);
    ViewIndexHandle h = 0;
    ASSERT_EQ(ViewIndexOpen(db, db, view, 0, &h), 0) << c.name;
    EXPECT_EQ(ReadAll(h, 100), c.order) << c.name;
    ViewIndexClose(h);
  }
  NoteId view = 0;
  // The loop has already stored a view from this spec, so the index is opened by the id returned
  // here and not by name.
  ASSERT_EQ(ViewNoteWrite(db, cases[0].spec, &view), 0);
  ViewIndexHandle h = 0;
  ASSERT_EQ(ViewIndexOpen(db, db, view, 0, &h), 0);
  std::uint32_t position = 0, matches = 0;
  // The key matches without regard to case: alpha and ALPHA fill rows 1 and 2, which puts Beta at
  // row 3 in the next lookup.
  ASSERT_EQ(ViewIndexFindByKey(h, "Alpha", 2, &position, &matches), 0);
  EXPECT_EQ(position, 1u);
  EXPECT_EQ(matches, 2u);
  ASSERT_EQ(ViewIndexFindByKey(h, "beta", 2, &position, &matches), 0);
  EXPECT_EQ(position, 3u);
  EXPECT_EQ(matches, 1u);
  // A miss also resets matches, which still held 1 from the lookup before.
  EXPECT_EQ(ViewIndexFindByKey(h, "Delta", 2, &position, &matches), st::kNotFound);
  EXPECT_EQ(matches, 0u);
  // An update sees a new document; the handle stays the same.
  const NoteId aardvark = Doc(db, {"Aardvark"});
  ASSERT_EQ(ViewIndexUpdate(h), 0);
  EXPECT_EQ(ReadAll(h, 100), (std::vector<NoteId>{aardvark, alpha, alpha2, beta}));
  EXPECT_EQ(ViewIndexClose(h), 0);
  EXPECT_EQ(ViewIndexClose(h), st::kBadHandle);
  EXPECT_EQ(ViewIndexUpdate(h), st::kBadHandle);
}

TEST_F(ViewIndexTest, ReadsInBatchesWithTheMoreSignal) {
  DbHandle db = NewDb();
  std::vector<NoteId> all;
  for (int i = 0; i < 7; ++i) all.push_back(Doc(db, {"k" + std::to_string(i)}));
  NoteId view = 0;
  ASSERT_EQ(ViewNoteWrite(db, {"All", "", "Subject", "", true, false}, &view), 0);
  ViewIndexHandle h = 0;
  ASSERT_EQ(ViewIndexOpen(db, db, view, 0, &h), 0);
  int reads = 0;
  EXPECT_EQ(ReadAll(h, 3, &reads), all);
  // Seven rows in threes are 3 + 3 + 1, so three reads succeed.
  EXPECT_EQ(reads, 3);
  // Row 8 is one past the end. got starts at 9, so the zero checked below must have been written
  // by the call. The signal pointer may be null.
  std::uint32_t position = 8, got = 9;
  NoteId id = 0;
  EXPECT_EQ(ViewIndexRead(h, &position, 1, &id, &got, nullptr), st::kNotFound);
  EXPECT_EQ(got, 0u);
  ViewIndexClose(h);
}

TEST_F(ViewIndexTest, RefusesNonViewsAndBadFormulas) {
  DbHandle db = NewDb();
  const NoteId doc = Doc(db, {"x"});
  ViewIndexHandle h = 0;
  EXPECT_EQ(ViewIndexOpen(db, db, doc, 0, &h), st::kViewNotView);
  // The unfinished formula is refused when the view is written, and the lookup below shows that no
  // design note was left behind under its name.
  EXPECT_NE(ViewNoteWrite(db, {"Bad", "SELECT (", "Subject", "", true, false}, nullptr), 0);
  NoteId none = 0;
  EXPECT_NE(DesignLookup(db, "Bad", 8, "-G40^", &none), 0);
  // The design collection opens and updates whatever the design holds.
  ASSERT_EQ(ViewIndexOpen(db, db, kDesignCollection, 0, &h), 0);
  EXPECT_EQ(ViewIndexCount(h), 0u);
  ASSERT_EQ(ViewNoteWrite(db, {"V", "", "Subject", "", true, false}, nullptr), 0);
  EXPECT_EQ(ViewIndexUpdate(h), 0);
  EXPECT_EQ(ViewIndexCount(h), 1u);
  ViewIndexClose(h);
}

TEST(ViewDesign, CutValuesAreRefusedWhole) {
  // One sorted column "Subject": table format, column format, then the
  // item name and the title.
  std::vector<std::uint8_t> format = {5, 0, 1, 0, 1, 0, 0, 0, 0x1A, 0, 0, 0, 0x56, 0x43, 1, 0, 7, 0, 7, 0};
  // Pads the 20 listed bytes with zeros to 44; the two seven-letter texts then bring the value to
  // 58.
  format.resize(2 + 10 + 32, 0);
  format.insert(format.end(), {'S', 'u', 'b', 'j', 'e', 'c', 't', 'S', 'u', 'b', 'j', 'e', 'c', 't'});
  std::vector<ViewIndexColumn> columns;
  ASSERT_EQ(ReadViewFormatColumns(format, &columns), 0);
  ASSERT_EQ(columns.size(), 1u);
  EXPECT_TRUE(columns[0].sorted());
  EXPECT_EQ(columns[0].itemName, "Subject");
  // Cuts at 5 and 20 end inside the first 44 bytes, and 57 loses just the last letter. columns
  // still holds one entry from the good read, so the first cut shows that a failure empties it.
  for (std::size_t cut : {std::size_t{5}, std::size_t{20}, format.size() - 1}) {
    const std::vector<std::uint8_t> part(format.begin(), format.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_EQ(ReadViewFormatColumns(part, &columns), st::kViewBadFormat) << cut;
    EXPECT_TRUE(columns.empty()) << cut;
  }
  std::vector<std::uint8_t> collation = {2, 0, 20, 0, 1, 0, 0, 0x44, 0x09, 0x66, 0, 0, 0, 7, 0};
  collation.insert(collation.end(), {'S', 'u', 'b', 'j', 'e', 'c', 't'});
  std::string name;
  bool descending = false;
  ASSERT_EQ(ReadCollationName(collation, &name, &descending), 0);
  EXPECT_EQ(name, "Subject");
  EXPECT_TRUE(descending);
  collation.pop_back();
  EXPECT_EQ(ReadCollationName(collation, &name, &descending), st::kViewBadFormat);
}

TEST(IdTable, InsertsOnceAndWalksAscending) {
  MemHandle t = 0;
  ASSERT_EQ(IdTableCreate(4, &t), 0);
  bool added = false;
  // After the loop, added tells about the last insert only, and 0xFFFFFFFF is new. The second 10
  // succeeds too but adds nothing, so five inserts leave four ids.
  for (NoteId id : {30u, 10u, 20u, 10u, 0xFFFFFFFFu}) ASSERT_EQ(IdTableInsert(t, id, &added), 0);
  EXPECT_TRUE(added);
  ASSERT_EQ(IdTableInsert(t, 20, &added), 0);
  EXPECT_FALSE(added);
  EXPECT_EQ(IdTableCount(t), 4u);
  std::vector<NoteId> walked;
  NoteId id = 0;
  // id is both result and cursor: true starts the walk, false goes on from the id passed in.
  // 0xFFFFFFFF coming last shows that ids compare as unsigned.
  for (bool more = IdTableScan(t, true, &id); more; more = IdTableScan(t, false, &id)) walked.push_back(id);
  EXPECT_EQ(walked, (std::vector<NoteId>{10, 20, 30, 0xFFFFFFFFu}));
  MemFree(t);
  EXPECT_EQ(IdTableCount(t), 0u);
  EXPECT_EQ(IdTableInsert(t, 1), st::kBadHandle);
}

}  // namespace
}  // namespace vorta::testing
