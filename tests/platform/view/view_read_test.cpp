// Reads of view indexes by position: masks and entry layouts, category
// rows, response threads, navigation, find by name and damaged input.
#include <cstring>

#include "platform/store/core/item_text.h"
#include "tests/platform/view/view_fixture.h"

namespace vorta::testing {
namespace {


constexpr std::uint16_t kCat = column_flag::kCategorized | column_flag::kSorted;

// The two Make methods each build a database and a view with a known row order, and All reads a
// view through in batches. A test calls one of them, or fills db_ and view_ itself, before it
// opens an index.
class ViewRead : public ViewFixture {
 protected:
  // Two levels of categories: Cat, then Sub; documents sorted by Subject.
  void MakeCategorized() {
    // Gives 14 rows: 8 categories and 6 document rows from 5 documents, because "Beta|Gamma" is a
    // list and puts d5_ under both. "Alpha" and "alpha" share one category.
    db_ = NewDb();
    d1_ = Doc(db_, {{"Cat", "Beta"}, {"Sub", "x"}, {"Subject", "b1"}, {"Tags", "t1|t2"}});
    d2_ = Doc(db_, {{"Cat", "Alpha"}, {"Sub", "y"}, {"Subject", "a2"}});
    d3_ = Doc(db_, {{"Cat", "Alpha"}, {"Sub", "x"}, {"Subject", "a1"}});
    d4_ = Doc(db_, {{"Cat", "alpha"}, {"Sub", "x"}, {"Subject", "a0"}});
    d5_ = Doc(db_, {{"Cat", "Beta|Gamma"}, {"Sub", "z"}, {"Subject", "g"}});
    NoteHandle note = 0;
    // Doc is given text items only, so the number and the time are added by reopening the note.
    // d1_ is the only document with values in these columns.
    ASSERT_EQ(NoteOpen(db_, d1_.id, 0, &note), 0);
    ItemSetNumber(note, "Amount", 2.5);
    ItemSetTime(note, "When", TimeDate{{100, 2460000}});
    ASSERT_EQ(NoteUpdate(note, 0), 0);
    NoteClose(note);
    view_ = View(db_, "ByCat",
                 {{"Cat", "", kCat}, {"Sub", "", kCat}, {"Subject", "", column_flag::kSorted}, {"Amount", "", 0},
                  {"When", "", 0}, {"Tags", "", 0}});
  }

  // Threads: A root with responses three deep, B root alone, and a "$REF"
  // loop between two documents.
  void MakeThreads() {
    // A parent has to exist before its responses, because Doc takes the parent's unid. c0_ is made
    // after c1_ yet sorts before it.
    db_ = NewDb();
    r1_ = Doc(db_, {{"Subject", "A root"}});
    c1_ = Doc(db_, {{"Subject", "c1"}}, &r1_.unid);
    g1_ = Doc(db_, {{"Subject", "g1"}}, &c1_.unid);
    h1_ = Doc(db_, {{"Subject", "h1"}}, &g1_.unid);
    c0_ = Doc(db_, {{"Subject", "c0"}}, &r1_.unid);
    r2_ = Doc(db_, {{"Subject", "B root"}});
    l1_ = Doc(db_, {{"Subject", "Z1"}});
    l2_ = Doc(db_, {{"Subject", "Z2"}}, &l1_.unid);
    NoteHandle note = 0;
    // The loop can be closed only once l2_ exists, so l1_ is reopened to point back at it.
    ASSERT_EQ(NoteOpen(db_, l1_.id, 0, &note), 0);
    SetRef(note, l2_.unid);
    ASSERT_EQ(NoteUpdate(note, 0), 0);
    NoteClose(note);
    view_ = View(db_, "Threads", {{"Subject", "", column_flag::kSorted}, {"Subject", "", column_flag::kResponse}});
  }

  // A read leaves the position on the last row it returned, so each later call skips one row
  // first, while the first call starts on the first row without a skip.
  ReadResult All(ViewIndexHandle h, std::uint32_t mask, std::uint32_t batch = 0xFFFFFFFFu, int* reads = nullptr) {
    ViewPosition pos = ViewFirstPosition();
    ReadResult all;
    int n = 0;
    for (bool first = true;; first = false) {
      ReadResult r = ReadView(h, &pos, first ? 0 : 1, first ? 0 : 1, 1, batch, mask);
      EXPECT_EQ(r.status, 0);
      ++n;
      all.entries.insert(all.entries.end(), r.entries.begin(), r.entries.end());
      // Stops on an error, at the end of the rows, or after about a thousand reads, so that a
      // "more" signal that never clears cannot hang the test.
      if (r.status != 0 || (r.signal & kSignalMore) == 0 || n > 1000) break;
    }
    if (reads != nullptr) *reads = n;
    return all;
  }

  DbHandle db_ = 0;
  NoteId view_ = 0;
  Made d1_, d2_, d3_, d4_, d5_;
  Made r1_, c1_, g1_, h1_, c0_, r2_, l1_, l2_;
};

std::vector<NoteId> Ids(const ReadResult& r) {
  std::vector<NoteId> out;
  for (const ReadEntry& e : r.entries) out.push_back(e.id);
  return out;
}

TEST_F(ViewRead, MasksGiveTheirFieldsInOrder) {
  MakeCategorized();
  ViewIndexHandle h = Open(db_, view_);
  constexpr NoteId C = kCategoryRow;
  // Display order: Alpha / x / a0 a1, y / a2; Beta / x / b1, z / g; Gamma / z / g.
  const std::vector<NoteId> docs = {0, 0, d4_.id, d3_.id, 0, d2_.id, 0, 0, d1_.id, 0, d5_.id, 0, 0, d5_.id};
  struct Case {
    std::uint32_t mask;
    std::size_t entrySize;  // without the summary
  };
  // The sizes add up from 4 bytes for the note id (0x1), 16 for the unid (0x2) and 2 each for the
  // class (0x4) and the indent (0x80): 0x86 gives 16 + 2 + 2 = 20. With a summary in the mask the
  // total is not compared, because summaries vary in length.
  for (const Case c : {Case{0x1, 4}, Case{0x2, 16}, Case{0x86, 20}, Case{0x2002, 16}, Case{0x2083, 22}}) {
    SCOPED_TRACE(c.mask);
    ViewPosition pos = ViewFirstPosition();
    ReadResult r = ReadView(h, &pos, 0, 0, 1, 0xFFFFFFFFu, c.mask);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.returned, docs.size());
    EXPECT_EQ(r.signal, 0);
    if ((c.mask & view_read::kSummary) == 0) {
      EXPECT_EQ(r.bytes, c.entrySize * docs.size());
    }
    for (std::size_t i = 0; i < docs.size(); ++i) {
      const ReadEntry& e = r.entries[i];
      const bool category = docs[i] == 0;
      if (c.mask & view_read::kNoteId) {
        EXPECT_EQ((e.id & C) != 0, category) << i;
        if (!category) {
          EXPECT_EQ(e.id, docs[i]) << i;
        }
      }
      if (c.mask & view_read::kUnid) {
        EXPECT_EQ(IsZero(e.unid), category) << i;
      }
      if (c.mask & view_read::kNoteClass) {
        EXPECT_EQ(e.noteClass, category ? 0 : 1) << i;
      }
      if (c.mask & view_read::kIndent) {
        // The indent counts response depth, not category depth: documents two categories down
        // still have 0.
        EXPECT_EQ(e.indent, 0) << i;
      }
      if (c.mask & view_read::kSummary) {
        // Category rows too carry one value per view column, so an index into summary is a column
        // number.
        EXPECT_EQ(e.summary.size(), 6u) << i;
      }
    }
    if (c.mask & view_read::kSummary) {
      // A category row: its text in its column, empty texts elsewhere.
      const ReadEntry& beta = r.entries[6];
      EXPECT_EQ(beta.summary[0].type, item_type::kText);
      EXPECT_EQ(beta.Text(0), "Beta");
      for (std::size_t v = 1; v < 6; ++v) EXPECT_TRUE(beta.summary[v].data.empty()) << v;
      EXPECT_EQ(r.entries[7].Text(1), "x");
      EXPECT_TRUE(r.entries[7].summary[0].data.empty());
      // A document row: text, number, time and text list values.
      const ReadEntry& b1 = r.entries[8];
      EXPECT_EQ(b1.Text(0), "Beta");
      EXPECT_EQ(b1.Text(2), "b1");
      ASSERT_EQ(b1.summary[3].type, item_type::kNumber);
      double amount = 0;
      std::uint64_t bits = 0;
      // The number is stored lowest byte first. Starting at byte 7 builds the right bit pattern
      // whatever the host's byte order, and memcpy then reads it as a double. 2.5 is exact in
      // binary, so the comparison can be for equality.
      for (int k = 7; k >= 0; --k) bits = bits << 8 | b1.summary[3].data[static_cast<std::size_t>(k)];
      std::memcpy(&amount, &bits, 8);
      EXPECT_EQ(amount, 2.5);
      ASSERT_EQ(b1.summary[4].type, item_type::kTime);
      EXPECT_EQ(store::GetU32(b1.summary[4].data.data() + 4), 2460000u);
      ASSERT_EQ(b1.summary[5].type, item_type::kTextList);
      std::vector<std::string_view> tags;
      ASSERT_TRUE(store::ParseTextList(b1.summary[5].data, &tags));
      EXPECT_EQ(tags, (std::vector<std::string_view>{"t1", "t2"}));
      // A document under a list value sits under each of its entries.
      EXPECT_EQ(r.entries[11].Text(0), "Gamma");
      // The row under Gamma still carries the whole list value, not just the entry it is filed
      // under.
      EXPECT_EQ(r.entries[13].summary[0].type, item_type::kTextList);
    }
  }
  ViewIndexClose(h);
}

TEST_F(ViewRead, BatchesOfThirtyCrossCategoriesUntilTheSignalEnds) {
  MakeCategorized();
  // More documents so that batches of 30 cross many category rows.
  for (int i = 0; i < 70; ++i)
    Doc(db_, {{"Cat", "K" + std::to_string(i % 7)}, {"Sub", std::to_string(i % 3)}, {"Subject", "s" + std::to_string(i)}});
  ViewIndexHandle h = Open(db_, view_);
  const ReadResult whole = All(h, 0x1);
  int reads = 0;
  const ReadResult batched = All(h, 0x1, 30, &reads);
  EXPECT_EQ(Ids(batched), Ids(whole));
  EXPECT_EQ(whole.entries.size(), ViewIndexCount(h));
  // Rounds up. The 70 added documents fill 7 categories with 3 subcategories each, which is 98
  // rows; with the first 14 that makes 112, read as 30, 30, 30 and 22.
  EXPECT_EQ(reads, static_cast<int>((whole.entries.size() + 29) / 30));
  // The flat read gives the documents alone, in the same order.
  std::vector<NoteId> docs;
  for (NoteId id : Ids(whole))
    if ((id & kCategoryRow) == 0) docs.push_back(id);
  std::vector<NoteId> flat(docs.size() + 5);
  std::uint32_t position = 1, got = 0;
  std::uint16_t signal = 0;
  ASSERT_EQ(ViewIndexRead(h, &position, static_cast<std::uint32_t>(flat.size()), flat.data(), &got, &signal), 0);
  flat.resize(got);
  EXPECT_EQ(flat, docs);
  EXPECT_EQ(signal, 0);
  ViewIndexClose(h);
}

TEST_F(ViewRead, PositionsNameRowsAndSkipsMoveThem) {
  MakeCategorized();
  ViewIndexHandle h = Open(db_, view_);
  ViewPosition pos = ViewFirstPosition();
  // Skip four rows on: a2's category "y"; then read its two rows.
  ReadResult r = ReadView(h, &pos, 1, 4, 1, 2, 0x81);
  ASSERT_EQ(r.returned, 2u);
  EXPECT_EQ(r.entries[0].id & kCategoryRow, kCategoryRow);
  EXPECT_EQ(r.entries[1].id, d2_.id);
  EXPECT_EQ(r.signal, kSignalMore);
  EXPECT_EQ(pos.level, 2);  // Alpha (1) / y (2) / a2 (1)
  // level counts from 0 and the tumblers from 1, so level 2 means that three tumblers are in use.
  // They name the last row returned, not the next one to read.
  EXPECT_EQ(pos.tumbler[0], 1u);
  EXPECT_EQ(pos.tumbler[1], 2u);
  EXPECT_EQ(pos.tumbler[2], 1u);
  // Navigation 0 keeps the position; a skip past the end reads nothing.
  r = ReadView(h, &pos, 0, 0, 0, 1, 0x1);
  ASSERT_EQ(r.returned, 1u);
  EXPECT_EQ(r.entries[0].id, d2_.id);
  const ViewPosition kept = pos;
  r = ReadView(h, &pos, 1, 1000, 1, 1, 0x1);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.returned, 0u);
  EXPECT_EQ(r.signal, 0);
  // A skip past the end leaves the position as it was, so a reader can carry on from the last row
  // it got.
  EXPECT_EQ(std::memcmp(&pos, &kept, sizeof pos), 0);
  ViewIndexClose(h);
}

TEST_F(ViewRead, NavigationSeventeenGivesExactlyTheThread) {
  MakeThreads();
  ViewIndexHandle h = Open(db_, view_);
  const ReadResult whole = All(h, 0x81);
  // The loop is broken by showing one of its documents as a root: Z2 becomes the third top row
  // with Z1 below it, and each appears once. Responses are sorted among themselves, and g1_ and
  // h1_ follow directly after their parent c1_.
  EXPECT_EQ(Ids(whole), (std::vector<NoteId>{r1_.id, c0_.id, c1_.id, g1_.id, h1_.id, r2_.id, l2_.id, l1_.id}));
  std::vector<std::uint16_t> indents;
  for (const ReadEntry& e : whole.entries) indents.push_back(e.indent);
  EXPECT_EQ(indents, (std::vector<std::uint16_t>{0, 1, 1, 2, 3, 0, 0, 1}));

  struct Case {
    const char* name;
    std::vector<std::uint32_t> at;  // tumblers of the start row
    std::uint16_t skipNav;
    std::uint32_t skipCount;
    std::vector<NoteId> want;
  };
  // The thread is bounded by the start row, not by the row the skip lands on, and the start row
  // itself is not returned: from row 1 both skips begin at c0_. One step on from row 2 leads to
  // Z2, which is not below B root, so nothing is read.
  const std::vector<Case> cases = {
      {"root, staying", {1}, 0, 0, {c0_.id, c1_.id, g1_.id, h1_.id}},
      {"root, one on first", {1}, 1, 1, {c0_.id, c1_.id, g1_.id, h1_.id}},
      {"middle of the thread", {1, 2}, 0, 0, {g1_.id, h1_.id}},
      {"a root alone", {2}, 1, 1, {}},
      {"the last row", {3, 1}, 0, 0, {}},
  };
  for (const Case& c : cases) {
    ViewPosition pos = ViewFirstPosition();
    // One less than the number of tumblers: {1, 2} has level 1.
    pos.level = static_cast<std::uint16_t>(c.at.size() - 1);
    for (std::size_t i = 0; i < c.at.size(); ++i) pos.tumbler[i] = c.at[i];
    ReadResult r = ReadView(h, &pos, c.skipNav, c.skipCount, 17, 0xFFFFFFFFu, 0x1);
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(Ids(r), c.want) << c.name;
    EXPECT_EQ(r.signal, 0) << c.name;
  }
  // A thread read in parts signals the rows still below the start row.
  ViewPosition pos = ViewFirstPosition();
  ReadResult part = ReadView(h, &pos, 0, 0, 17, 2, 0x1);
  EXPECT_EQ(Ids(part), (std::vector<NoteId>{c0_.id, c1_.id}));
  EXPECT_EQ(part.signal, kSignalMore);
  ViewIndexClose(h);
}

TEST_F(ViewRead, FindByNameGivesTheFirstMatchAndTheCount) {
  MakeCategorized();
  ViewIndexHandle h = Open(db_, view_);
  struct Case {
    const char* key;
    std::uint32_t matches;
    std::vector<std::uint32_t> at;
    NoteId first;
  };
  // The count is of documents, not category rows, and the position is that of the first document:
  // "ALPHA" finds a0, a1 and a2 and points to 1.1.1, past the category rows Alpha and x.
  const std::vector<Case> cases = {
      {"ALPHA", 3, {1, 1, 1}, d4_.id}, {"beta", 2, {2, 1, 1}, d1_.id}, {"Gamma", 1, {3, 1, 1}, d5_.id}};
  for (std::uint32_t flags : {0u, 2u}) {
    for (const Case& c : cases) {
      ViewPosition pos;
      std::uint32_t matches = 0;
      ASSERT_EQ(ViewIndexFindByName(h, c.key, flags, &pos, &matches), 0) << c.key;
      EXPECT_EQ(matches, c.matches) << c.key;
      EXPECT_EQ(pos.level, c.at.size() - 1) << c.key;
      for (std::size_t i = 0; i < c.at.size(); ++i) EXPECT_EQ(pos.tumbler[i], c.at[i]) << c.key;
      ReadResult r = ReadView(h, &pos, 0, 0, 1, 1, 0x1);
      ASSERT_EQ(r.returned, 1u);
      EXPECT_EQ(r.entries[0].id, c.first) << c.key;
    }
    ViewPosition pos;
    std::uint32_t matches = 9;
    EXPECT_EQ(ViewIndexFindByName(h, "Delta", flags, &pos, &matches), st::kNotFound);
    EXPECT_EQ(matches, 0u);
  }
  ViewIndexClose(h);
}

TEST_F(ViewRead, FirstThirtyRowsAreCategories) {
  db_ = NewDb();
  std::vector<ViewColumnSpec> columns;
  std::vector<std::string> names;
  for (int i = 1; i <= 30; ++i) names.push_back("L" + std::to_string(i));
  for (const std::string& n : names) columns.push_back({n, "", kCat});
  columns.push_back({"Subject", "", column_flag::kSorted});
  std::vector<std::pair<std::string, std::string>> items;
  for (const std::string& n : names) items.push_back({n, "v" + n});
  items.push_back({"Subject", "first"});
  const Made first = Doc(db_, items);
  // Index 29 is the item L30, so the second document shares the first 29 categories and splits off
  // at the last. "w" sorts after "vL30", which keeps it behind the first document.
  items[29].second = "w";
  items.back().second = "second";
  const Made second = Doc(db_, items);
  view_ = View(db_, "Deep", columns);
  ViewIndexHandle h = Open(db_, view_);
  ViewPosition pos = ViewFirstPosition();
  ReadResult r = ReadView(h, &pos, 0, 0, 1, 30, 0x2);
  ASSERT_EQ(r.returned, 30u);
  for (const ReadEntry& e : r.entries) EXPECT_TRUE(IsZero(e.unid));
  EXPECT_EQ(r.signal, kSignalMore);
  // The 30 rows are one category per level, so the last has level 29 and the first document
  // follows at level 30. The next read gets that document, the category "w" and the second
  // document.
  EXPECT_EQ(pos.level, 29);
  r = ReadView(h, &pos, 1, 1, 1, 30, 0x82);
  ASSERT_EQ(r.returned, 3u);
  EXPECT_EQ(r.entries[0].unid, first.unid);
  EXPECT_TRUE(IsZero(r.entries[1].unid));
  EXPECT_EQ(r.entries[2].unid, second.unid);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(pos.level, 30);
  ViewIndexClose(h);
}

TEST_F(ViewRead, AnIndexReadsOnAfterItsDatabaseHandleCloses) {
  MakeCategorized();
  ViewIndexHandle h = Open(db_, view_);
  // The index must not depend on the handle it was opened with: reading, finding and updating all
  // go on after this close.
  ASSERT_EQ(DbClose(db_), 0);
  ViewPosition pos = ViewFirstPosition();
  ReadResult r = ReadView(h, &pos, 0, 0, 1, 30, 0x2083);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.returned, 14u);
  EXPECT_EQ(r.entries[8].Text(2), "b1");
  std::uint32_t matches = 0;
  EXPECT_EQ(ViewIndexFindByName(h, "alpha", 0, &pos, &matches), 0);
  EXPECT_EQ(ViewIndexUpdate(h), 0);
  EXPECT_EQ(ViewIndexCount(h), 14u);
  EXPECT_EQ(ViewIndexClose(h), 0);
}

TEST_F(ViewRead, DamagedPositionsNavigationsAndDesignsGiveStatuses) {
  MakeCategorized();
  ViewIndexHandle h = Open(db_, view_);
  struct Case {
    const char* name;
    std::uint16_t level;
    std::vector<std::uint32_t> tumblers;
  };
  // The view has 3 top rows, so 4 is past them. Alpha holds only x and y, so {1, 3} names no
  // child. {1, 1, 1} is a document without responses, so a fourth level finds nothing. Tumblers
  // count from 1, which rules out 0.
  for (const Case& c : {Case{"level past 31", 32, {1}}, Case{"tumbler 0", 0, {0}}, Case{"past the top rows", 0, {4}},
                        Case{"no such child", 1, {1, 3}}, Case{"deeper than the rows", 3, {1, 1, 1, 1}}}) {
    ViewPosition pos;
    pos.level = c.level;
    for (std::size_t i = 0; i < c.tumblers.size(); ++i) pos.tumbler[i] = c.tumblers[i];
    EXPECT_EQ(ReadView(h, &pos, 0, 0, 1, 1, 0x1).status, st::kViewBadPosition) << c.name;
  }
  ViewPosition pos = ViewFirstPosition();
  // The position is valid in these three calls; an unsupported skip navigation, read navigation or
  // mask bit is refused, not ignored.
  EXPECT_EQ(ReadView(h, &pos, 5, 0, 1, 1, 0x1).status, st::kBadArgument);
  EXPECT_EQ(ReadView(h, &pos, 0, 0, 9, 1, 0x1).status, st::kBadArgument);
  EXPECT_EQ(ReadView(h, &pos, 0, 0, 1, 1, 0x8).status, st::kBadArgument);
  ViewIndexClose(h);

  // Stored designs cut short or overlong.
  struct Damage {
    const char* item;
    std::uint16_t type;
    std::vector<std::uint8_t> value;
  };
  const std::vector<Damage> damages = {
      {"$ViewFormat", item_type::kViewFormat, {1, 0, 5, 0}},
      {"$ViewFormat", item_type::kViewFormat, std::vector<std::uint8_t>(10 + 32, 0)},
      {"$Collation", item_type::kCollation, {20, 0, 3, 0, 0, 0x44}},
  };
  for (const Damage& d : damages) {
    // Each round stores a good view and then swaps one item for a damaged one, so the open can
    // fail on that item alone.
    const NoteId v = View(db_, "Broken", {{"Cat", "", kCat}});
    NoteHandle note = 0;
    ASSERT_EQ(NoteOpen(db_, v, 0, &note), 0);
    ItemDelete(note, d.item, 0);
    std::vector<std::uint8_t> value = d.value;
    // The size test leaves the 4-byte value alone. The 42-byte one gets a 1 at offset 2, so it is
    // not all zeros.
    if (std::string(d.item) == "$ViewFormat" && value.size() > 4) store::PutU16(value.data() + 2, 1);
    ASSERT_EQ(ItemAppend(note, 0, d.item, 0, d.type, value.data(), static_cast<std::uint32_t>(value.size())), 0);
    ASSERT_EQ(NoteUpdate(note, 0), 0);
    NoteClose(note);
    ViewIndexHandle bad = 0;
    EXPECT_EQ(ViewIndexOpen(db_, db_, v, 0, &bad), st::kViewBadFormat) << d.item << " " << d.value.size();
  }
}

TEST_F(ViewRead, AnEmptyViewReadsNothing) {
  db_ = NewDb();
  view_ = View(db_, "Empty", {{"Subject", "", column_flag::kSorted}});
  ViewIndexHandle h = Open(db_, view_);
  ViewPosition pos = ViewFirstPosition();
  // The first position names a row that does not exist here, yet an empty view answers with status
  // 0 and no rows. In a filled view a position past the top rows gives kViewBadPosition.
  ReadResult r = ReadView(h, &pos, 0, 0, 1, 30, 0x2);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.returned, 0u);
  EXPECT_EQ(r.signal, 0);
  ViewIndexClose(h);
}

}  // namespace
}  // namespace vorta::testing
