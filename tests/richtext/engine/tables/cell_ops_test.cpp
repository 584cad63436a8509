// Cell borders, colours, merges and splits through whole runs over stored
// tables.
#include <gtest/gtest.h>

#include "foundation/elements/colors/colors.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "tests/richtext/engine/stored_table_fixture.h"

namespace vorta::testing {
namespace {

class TwoByTwo : public StoredTableTest {
 protected:
  std::vector<Bytes> Records() override {
    std::vector<Bytes> r{MemRun("before")};
    for (Bytes& b : SimpleTable(2, 2)) r.push_back(b);
    return r;
  }
  std::vector<Bytes> Cells() { return StoredOf(164); }
  Status SetColor(std::uint16_t index, std::uint32_t rgb, std::uint16_t flags) {
    ChunkSessionState* c = ChunkSessionOf(session_.get());
    c->cellColorIndex = index;
    c->cellColorRgb = rgb;
    c->cellColorFlags = flags;
    return Run(chunk_member::kSetCellColor, flags);
  }
};

TEST_F(TwoByTwo, CellBordersFromCodes) {
  // Runs in sequence: a side coded N or 3-9 keeps its 2-bit width.
  struct Case {
    const char* codes;
    std::uint16_t wide;
    std::uint8_t narrow;
  };
  const Case cases[] = {
      {"1200", 0x2100, 0x90}, {"NNNN", 0x0000, 0x90}, {"3x9N", 0x0309, 0x90},
      {"01", 0x1000, 0x40},  // a short code leaves the missing sides as N
      {"2121", 0x1212, 0x66}, {"3333", 0x3333, 0x66},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run(chunk_member::kSetCellBorders, 0, 0, 0, 0, c.codes), 0);
    for (const Bytes& cell : Cells()) {
      EXPECT_EQ(GetU16(cell.data(), 12), c.wide) << c.codes;
      EXPECT_EQ(cell[10], c.narrow) << c.codes;
    }
  }
  EXPECT_EQ(item_->modified, 1);
}

TEST_F(TwoByTwo, MergeTwoByTwoAndSplit) {
  ASSERT_EQ(Run(chunk_member::kMergeCells, 1, 1, 2, 2), 0);
  const std::vector<Bytes> cells = Cells();
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[0][11] & 0x0C, 0x08);
  EXPECT_EQ(cells[1][11] & 0x0C, 0x08);
  EXPECT_EQ(cells[2][11] & 0x0C, 0x04);
  EXPECT_EQ(cells[3][11] & 0x0C, 0x00);
  EXPECT_EQ(cells[3][14], 2);
  EXPECT_EQ(cells[3][15], 2);
  // The merged cell is followed by a paragraph, its new definition and a
  // reference to it; its old text stays.
  const std::vector<Bytes> all = Stored();
  std::size_t at = 0;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (SignatureOf(all[i]) == 164 && all[i][14] == 2) at = i;
  ASSERT_GT(at, 0u);
  ASSERT_LT(at + 4, all.size());
  EXPECT_EQ(SignatureOf(all[at + 1]), 129);
  ASSERT_EQ(SignatureOf(all[at + 2]), 0xFF82);
  ASSERT_EQ(SignatureOf(all[at + 3]), 131);
  EXPECT_EQ(GetU16(all[at + 3].data(), 2), GetU16(all[at + 2].data(), 4));
  EXPECT_GE(GetU16(all[at + 2].data(), 4), 1001);
  EXPECT_EQ(GetU16(all[at + 2].data(), 14), 0);      // left margin of the top-left cell
  EXPECT_EQ(GetU16(all[at + 2].data(), 16), 2880);   // right margin of the bottom-right cell
  EXPECT_EQ(Texts(), (std::vector<std::string>{"before", "r0c0", "r0c1", "r1c0", "r1c1"}));

  // A second merge over a merged cell fails and leaves the item.
  EXPECT_EQ(Run(chunk_member::kMergeCells, 1, 1, 2, 2), lib::kInvalid);
  EXPECT_EQ(Cells(), cells);

  ASSERT_EQ(Run(chunk_member::kSplitCells), 0);
  for (const Bytes& cell : Cells()) {
    EXPECT_EQ(cell[11] & 0x0C, 0);
    EXPECT_EQ(cell[14], 1);
    EXPECT_EQ(cell[15], 1);
  }
  EXPECT_EQ(StoredOf(0xFF82).size(), 1u);  // the split keeps the merge's definition
}

TEST_F(TwoByTwo, MergeOfOneCellFailsAndChangesNothing) {
  const std::vector<Bytes> before = Stored();
  EXPECT_EQ(Run(chunk_member::kMergeCells, 2, 2, 2, 2), lib::kInvalid);
  EXPECT_EQ(Stored(), before);
}

TEST_F(TwoByTwo, CellColorByRgbTwiceKeepsOneRecordPerCell) {
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(SetColor(0, 0x00336699, kColorRgb), 0) << run;
    const std::vector<Bytes> colors = StoredOf(211);
    ASSERT_EQ(colors.size(), 4u) << run;
    for (const Bytes& c : colors) {
      EXPECT_EQ(c[4], 0x99);
      EXPECT_EQ(c[5], 0x66);
      EXPECT_EQ(c[6], 0x33);
    }
  }
  // Each record follows its cell's content: one between two cells.
  const std::vector<Bytes> all = Stored();
  for (std::size_t i = 1; i < all.size(); ++i)
    EXPECT_FALSE(SignatureOf(all[i]) == 211 && SignatureOf(all[i - 1]) == 211) << i;

  // The read gives the first record's colour.
  ChunkSessionState* c = ChunkSessionOf(session_.get());
  c->cellColorIndex = 0;
  c->cellColorRgb = 0;
  c->cellColorFlags = 0;
  ASSERT_EQ(Run(op::kCellColorGet), 0);
  EXPECT_EQ(c->cellColorRgb, 0x00336699u);
  EXPECT_NE(c->cellColorFlags & kColorRgb, 0);

  // A colour by index drops the records and marks every cell.
  ASSERT_EQ(SetColor(5, 0, 0), 0);
  EXPECT_TRUE(StoredOf(211).empty());
  for (const Bytes& cell : Cells()) {
    EXPECT_EQ(cell[11] & 0x01, 0x01);
    EXPECT_EQ(GetU16(cell.data(), 16), 5);
  }
  c->cellColorIndex = 0;
  c->cellColorRgb = 0;
  c->cellColorFlags = 0;
  ASSERT_EQ(Run(op::kCellColorGet), 0);
  EXPECT_EQ(c->cellColorIndex, 5);
}

class OneCell : public StoredTableTest {
 protected:
  std::vector<Bytes> Records() override { return SimpleTable(1, 1); }
};

TEST_F(OneCell, CellColorTwiceLeavesOneRecord) {
  ChunkSessionState* c = ChunkSessionOf(session_.get());
  for (int run = 0; run < 2; ++run) {
    c->cellColorIndex = 0;
    c->cellColorRgb = 0x0000FF;
    ASSERT_EQ(Run(chunk_member::kSetCellColor, kColorRgb), 0);
    EXPECT_EQ(StoredOf(211).size(), 1u) << run;
  }
}

}  // namespace
}  // namespace vorta::testing

namespace vorta::testing {
namespace {

// Cell HTML attributes: a cell's record stands at the end of its content,
// so setting one cell leaves its neighbours as they were.
class CellHtmlTest : public StoredTableTest {
 protected:
  std::vector<Bytes> Records() override { return SimpleTable(1, 3, {"a", "b", "c"}); }
  std::string Read(const char* definition) {
    EXPECT_EQ(Run(chunk_member::kGetHTMLValue, 2, 0, 0, 0, nullptr, nullptr, definition), 0);
    return std::string(session_->ConvertText, session_->resultLength);
  }
  // Cell texts and attribute records in stored order ("@" for a record).
  std::string Layout() {
    std::string out;
    for (const Bytes& r : Stored()) {
      if (SignatureOf(r) == SigCellHtmlAttributes) out += "@";
      if (SignatureOf(r) == SigTextRun && r.size() > 8) out += std::string(r.begin() + 8, r.end());
    }
    return out;
  }
  static constexpr const char* kCells[] = {"Table 1; Row 1; Column 1", "Table 1; Row 1; Column 2",
                                           "Table 1; Row 1; Column 3"};
};

TEST_F(CellHtmlTest, ACellGetsOneRecordOfItsOwn) {
  ASSERT_EQ(Run(chunk_member::kSetHTMLValue, 2, 2, 0, 0, nullptr, "cell-b", kCells[1]), 0);
  EXPECT_EQ(Layout(), "ab@c");
  EXPECT_EQ(Read(kCells[0]), "");
  EXPECT_EQ(Read(kCells[1]), "cell-b");
  EXPECT_EQ(Read(kCells[2]), "");
  // A second value rebuilds that record.
  ASSERT_EQ(Run(chunk_member::kSetHTMLValue, 2, 2, 0, 0, nullptr, "second", kCells[1]), 0);
  EXPECT_EQ(Layout(), "ab@c");
  EXPECT_EQ(Read(kCells[1]), "second");
}

TEST_F(CellHtmlTest, EveryCellOfATableGetsOne) {
  ASSERT_EQ(Run(chunk_member::kSetHTMLValue, 2, 2, 0, 0, nullptr, "cell-b", kCells[1]), 0);
  ASSERT_EQ(Run(chunk_member::kSetHTMLValue, 3, 2, 0, 0, nullptr, "all", "Table 1"), 0);
  EXPECT_EQ(Layout(), "a@b@c@");
  for (const char* cell : kCells) {
    EXPECT_EQ(Run(chunk_member::kGetHTMLValue, 3, 0, 0, 0, nullptr, nullptr, cell), 0);
    EXPECT_EQ(std::string(session_->ConvertText, session_->resultLength), "all") << cell;
  }
  EXPECT_EQ(Read(kCells[1]), "cell-b") << "the class went into the record the cell had";
}

// A table built without an extension record has no place for a table
// attribute: the change is refused, not reported done.
TEST_F(CellHtmlTest, ATableWithoutAnExtensionRecordRefusesItsAttributes) {
  EXPECT_EQ(Run(chunk_member::kSetHTMLValue, 2, 1, 0, 0, nullptr, "t1", "Table 1"), lib::kNotSupported);
  EXPECT_TRUE(StoredOf(SigHtmlAttributes).empty());
}

}  // namespace
}  // namespace vorta::testing
