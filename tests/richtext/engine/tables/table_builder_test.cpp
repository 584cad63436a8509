// The table builder: records of a whole table, margins, cells, limits and
// failures.
#include <string>
#include <vector>

#include "richtext/engine/tables/table_builder_parts.h"
#include "tests/richtext/engine/table_fixture.h"

namespace vorta::testing {
namespace {

using Sigs = std::vector<std::uint16_t>;

// Build takes columns first, then rows. A plain string is the cell's text as it stands, "Text="
// picks the text out of an option list, and a null column still gets a cell with an empty run.
TEST_F(TableTest, TwoByThreeTableWithoutOptions) {
  Columns({1000, 2000, 3000}, {"Hello", "Text=World VertAlign=Bottom", nullptr});
  ASSERT_EQ(Build(3, 2), 0);
  // A cell of row 0 also carries the paragraph definition 0xFF82. Row 1 leaves it out and only
  // refers back, so its cells are one record shorter.
  const Sigs row0 = {164, 129, 0xFF82, 131, 0xFF85};
  const Sigs row1 = {164, 129, 131, 0xFF85};
  Sigs expected = {129, 163};
  for (int c = 0; c < 3; ++c) expected.insert(expected.end(), row0.begin(), row0.end());
  for (int c = 0; c < 3; ++c) expected.insert(expected.end(), row1.begin(), row1.end());
  expected.insert(expected.end(), {165, 129, 131, 0xFF85});
  EXPECT_EQ(Signatures(), expected);
  EXPECT_EQ(CellTexts(), (std::vector<std::string>{"Hello", "World", "", "Hello", "World", ""}));

  const RecordNode* begin = Find(163);
  ASSERT_EQ(begin->length, 14u);
  EXPECT_EQ(GetU16(begin->data, 2), 1440);
  EXPECT_EQ(GetU16(begin->data, 4), 40);
  EXPECT_EQ(GetU16(begin->data, 6), 60);
  EXPECT_EQ(GetU16(begin->data, 12), 2);

  // Each cell starts where the one before it ends. From the table's left edge at 1440, the widths
  // 1000, 2000 and 3000 give 2440, 4440 and 7440.
  const std::uint16_t lefts[3] = {1440, 2440, 4440}, rights[3] = {2440, 4440, 7440};
  for (int i = 0; i < 6; ++i) {
    const RecordNode* cell = Find(164, i);
    ASSERT_EQ(cell->length, 18u);
    EXPECT_EQ(cell->data[2], i / 3) << i;
    EXPECT_EQ(cell->data[3], i % 3) << i;
    EXPECT_EQ(GetU16(cell->data, 4), lefts[i % 3]);
    EXPECT_EQ(GetU16(cell->data, 6), rights[i % 3]);
    EXPECT_EQ(GetU16(cell->data, 8), 0);
    // Four sides share these fields, with 2 bits each for the kind here and 4 bits each for the
    // width at offset 12. Kind 1 and width 1 on each side give 0x55 and 0x1111.
    EXPECT_EQ(cell->data[10], 0x55);
    // Only column 1 asks for VertAlign=Bottom, which adds 0x80 to the 0x02 that the other cells
    // have.
    EXPECT_EQ(cell->data[11], i % 3 == 1 ? 0x82 : 0x02);
    EXPECT_EQ(GetU16(cell->data, 12), 0x1111);
    EXPECT_EQ(cell->data[14], 1);
    EXPECT_EQ(cell->data[15], 1);
  }

  // Row 0 defines one paragraph definition per column; row 1 refers to them.
  const RecordNode* def0 = Find(0xFF82, 0);
  // The paragraph margins lie inside the cell by the 40 stored at offset 4 of the table begin:
  // 1440 + 40 = 1480 on the left and 2440 - 40 = 2400 on the right.
  EXPECT_EQ(GetU16(def0->data, 14), 1480);
  EXPECT_EQ(GetU16(def0->data, 18), 1480);
  EXPECT_EQ(GetU16(def0->data, 16), 2400);
  EXPECT_EQ(GetU16(def0->data, 62), (256 | 0x86));
  EXPECT_EQ(GetU16(def0->data, 68), 0x0440);
  EXPECT_EQ(GetU16(def0->data, 82), 100);
  std::vector<std::uint16_t> ids;
  for (int c = 0; c < 3; ++c) ids.push_back(GetU16(Find(0xFF82, c)->data, 4));
  EXPECT_EQ(ids[1], ids[0] + 1);
  EXPECT_EQ(ids[2], ids[0] + 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(GetU16(Find(131, i)->data, 2), ids[i % 3]) << i;
  EXPECT_EQ(GetU16(Find(131, 6)->data, 2), 1);  // the closing reference
  // The table end must undo the depth that the begin added, or whatever is written next would
  // count as nested.
  EXPECT_EQ(state_->writer.tableDepth, 0);
}

// With the fit flag, each cell stores its share of the total width, scaled so that the shares add
// up to 28800. Here 1000 of 4000 gives 7200 and 3000 of 4000 gives 21600. The begin flags gain 0x1
// on top of the usual 2.
TEST_F(TableTest, FitFlagSetsBeginFlagAndFractions) {
  TableFitFlag = 1;
  Columns({1000, 3000});
  ASSERT_EQ(Build(2, 1), 0);
  EXPECT_EQ(GetU16(Find(163)->data, 12), 3);
  EXPECT_EQ(GetU16(Find(164, 0)->data, 8), 7200);
  EXPECT_EQ(GetU16(Find(164, 1)->data, 8), 21600);
}

// The shares are divided by the total width, so a total of zero must be caught first. The build
// still succeeds and stores 0.
TEST_F(TableTest, ZeroTotalWidthGivesNoFractions) {
  TableFitFlag = 1;
  Columns({0, 0});
  ASSERT_EQ(Build(2, 1), 0);
  EXPECT_EQ(GetU16(Find(164, 0)->data, 8), 0);
  EXPECT_EQ(GetU16(Find(164, 1)->data, 8), 0);
}

// Margins are given in inches and stored at 1440 to the inch, so 0.5 becomes 720. With
// FIT_TO_WINDOW the left edge is 1080 whatever margin is asked for, but a margin option is still
// what brings in the table's own definition.
TEST_F(TableTest, MarginRequests) {
  struct Case {
    const char* options;
    bool definition;
    std::uint16_t definitionLeft;
    std::uint16_t tableLeft;
  };
  const Case cases[] = {
      {"TableMarginLeft=0.5", true, 720, 720},
      {"TableMarginRight=1", true, 1440, 1440},
      {"RowSpacing=0.5", false, 0, 1440},
      // One margin for the definition, the begin and the cells.
      {"TableWidth=FIT_TO_WINDOW TableMarginLeft=2", true, 1080, 1080},
      {"TableWidth=fit_to_window", false, 0, 1080},
  };
  for (const Case& c : cases) {
    // Every case needs an empty item, because the checks below pick records by position. The pair
    // leaves the fixture set up, as the framework's own closing TearDown expects.
    TearDown();
    SetUp();
    Columns({2000});
    ASSERT_EQ(Build(1, 1, c.options), 0) << c.options;
    // Record 0 is the opening paragraph. What follows is either the table's definition with a
    // reference to it, or directly the extension record.
    const RecordNode* first = Out()[1];
    if (c.definition) {
      ASSERT_EQ(first->signature, 0xFF82) << c.options;
      ASSERT_EQ(first->length, 92u);
      EXPECT_EQ(GetU16(first->data, 14), c.definitionLeft) << c.options;
      EXPECT_EQ(GetU16(first->data, 16), 0);
      EXPECT_EQ(GetU16(first->data, 18), c.definitionLeft);
      EXPECT_EQ(GetU16(first->data, 68), 0x8494);
      EXPECT_EQ(GetU16(first->data, 72), c.definitionLeft);
      EXPECT_EQ(GetU16(first->data, 76), c.definitionLeft);
      EXPECT_EQ(GetU32(first->data, 84), 1u);
      EXPECT_EQ(Out()[2]->signature, 131);
      EXPECT_EQ(GetU16(Out()[2]->data, 2), GetU16(first->data, 4));
    } else {
      EXPECT_EQ(first->signature, 0xFFFB) << c.options;
    }
    EXPECT_EQ(GetU16(Find(163)->data, 2), c.tableLeft) << c.options;
    EXPECT_EQ(GetU16(Find(164)->data, 4), c.tableLeft) << c.options;
  }
}

TEST_F(TableTest, BeginOptionsAndRowCycle) {
  Columns({2000});
  ASSERT_EQ(Build(1, 1, "ColumnSpacing=0.25 RowSpacing=0.5 RowCycleMilliseconds=1500 CellBorderStyle=Ridge"), 0);
  const RecordNode* begin = Find(163);
  // Spacings use the same scale as margins: 0.25 * 1440 = 360 and 0.5 * 1440 = 720.
  EXPECT_EQ(GetU16(begin->data, 8), 360);
  EXPECT_EQ(GetU16(begin->data, 10), 720);
  EXPECT_EQ(GetU16(begin->data, 12), 2 | 0x8);
  const RecordNode* cycle = Find(225);
  ASSERT_NE(cycle, nullptr);
  EXPECT_EQ(cycle->length, 16u);
  EXPECT_EQ(GetU32(cycle->data, 4), 1500u);
  const Sigs sigs = Signatures();
  // The closing paragraph, reference and run follow the table end, so the end is fourth from last
  // and the row cycle must stand right before it.
  EXPECT_EQ(sigs[sigs.size() - 5], 225);
  EXPECT_EQ(sigs[sigs.size() - 4], 165);
}

// One code covers all four sides, while two or more are taken side by side and missing sides
// become 0. So "3" gives 0x3333, but "D0" sets only the first side, which sits in the third field
// from the bottom: kind 2 << 4 = 0x20 and width 2 << 8 = 0x0200. A digit above 1 widens the side
// but keeps kind 1. An unknown letter does not count as a code, so "Sx" equals "S".
TEST_F(TableTest, CellBorderValues) {
  struct Case {
    const char* value;
    std::uint8_t kinds;
    std::uint16_t widths;
  };
  const Case cases[] = {
      {"S", 0x55, 0x1111}, {"D0", 0x20, 0x0200}, {"1N", 0x10, 0x0100},
      {"SDSD", 0x99, 0x2121}, {"3", 0x55, 0x3333}, {"", 0x00, 0x0000},
      {"x", 0x00, 0x0000}, {"Sx", 0x55, 0x1111},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a value which sets nothing shows as zeros and not as the
    // result of the case before.
    std::uint8_t cell[18] = {};
    ApplyCellBorderOption(c.value, cell);
    EXPECT_EQ(cell[10], c.kinds) << c.value;
    EXPECT_EQ(GetU16(cell, 12), c.widths) << c.value;
  }
  Columns({2000});
  ASSERT_EQ(Build(1, 1, "CellBorder=D0"), 0);
  EXPECT_EQ(Find(164)->data[10], 0x20);
  EXPECT_EQ(GetU16(Find(164)->data, 12), 0x0200);
}

// Column options apply to the column's cell in every row, so with two rows each record they ask
// for is counted twice.
TEST_F(TableTest, ColumnOptions) {
  Columns({1000, 1000}, {"Text=Hi TextFont=Blue CellColor=#00FF00 VertAlign=center TabLabel=First RowHeight=0.5",
                         "Text='B' TabLabel=NotRead CellHTMLClass=cls CellName=nm"});
  ASSERT_EQ(Build(2, 2), 0);
  EXPECT_EQ(CellTexts(), (std::vector<std::string>{"Hi", "B", "Hi", "B"}));
  const RecordNode* cell = Find(164, 0);
  // The colour adds 0x01 and the centring 0x20. The cell itself holds only a palette index; the
  // exact colour goes into the separate record 211, in the byte order red, green, blue.
  EXPECT_EQ(cell->data[11], 0x02 | 0x01 | 0x20);
  EXPECT_EQ(GetU16(cell->data, 16), PaletteIndexOfRgb(0x00FF00));
  const RecordNode* cellColor = Find(211);
  ASSERT_NE(cellColor, nullptr);
  EXPECT_EQ(cellColor->data[4], 0x00);
  EXPECT_EQ(cellColor->data[5], 0xFF);
  EXPECT_EQ(cellColor->data[6], 0x00);
  EXPECT_EQ(Count(211), 2u);
  EXPECT_EQ(Count(0xE2), 2u);
  EXPECT_EQ(GetU16(Find(0xE2)->data, 2), 720);
  // Column 0's tab label, once per row; column 1's is not read.
  ASSERT_EQ(Count(0xFFE3), 2u);
  EXPECT_STREQ(reinterpret_cast<const char*>(Find(0xFFE3)->data + 4), "First");
  EXPECT_EQ(GetU16(Find(0xFFE3)->data, 138), 2);
  // Cell HTML attributes: class and name, padded to even.
  const RecordNode* html = Find(0xFF7B);
  ASSERT_NE(html, nullptr);
  EXPECT_EQ(GetU16(html->data, 6), 3);
  EXPECT_EQ(GetU16(html->data, 14), 2);
  // The strings follow the 26 fixed bytes without terminators: 3 for the class and 2 for the name
  // make 31, and one pad byte makes 32.
  EXPECT_EQ(html->length, 26u + 6);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(html->data) + 26, 5), "clsnm");
  // The text colour wraps the text run of a cell whose TextFont= names one.
  const Sigs sigs = Signatures();
  std::size_t run = 0;
  while (!(sigs[run] == 0xFF85 && RunText(Out()[run]) == "Hi")) ++run;
  EXPECT_EQ(sigs[run - 1], 221);
  EXPECT_EQ(sigs[run + 1], 210);
  EXPECT_EQ(sigs[run + 2], 222);
  // The cell colour does not colour the text of the second cell.
  EXPECT_EQ(Count(210), 2u);
}

// Both labels keep 127 characters and a terminator, which is why they can be read here as C
// strings. The tab label comes before the row name, and offset 138 tells them apart: 2 for the
// first, 1 for the second.
TEST_F(TableTest, LongLabelsAreCut) {
  const std::string options = "TabLabel=" + std::string(200, 'L') + " RowName=" + std::string(130, 'R');
  Columns({1000}, {options.c_str()});
  ASSERT_EQ(Build(1, 1), 0);
  ASSERT_EQ(Count(0xFFE3), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Find(0xFFE3, 0)->data + 4)), std::string(127, 'L'));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Find(0xFFE3, 1)->data + 4)), std::string(127, 'R'));
  EXPECT_EQ(GetU16(Find(0xFFE3, 1)->data, 138), 1);
}

// 64 is the largest column count a build accepts, so index 63 is the last column whose options can
// be read.
TEST_F(TableTest, OptionsOfEveryColumnAreRead) {
  std::vector<std::uint16_t> widths(64, 100);
  std::vector<const char*> texts(64, nullptr);
  texts[40] = "Forty";
  texts[63] = "Last";
  Columns(widths, texts);
  ASSERT_EQ(Build(64, 1), 0);
  const std::vector<std::string> cells = CellTexts();
  ASSERT_EQ(cells.size(), 64u);
  EXPECT_EQ(cells[40], "Forty");
  EXPECT_EQ(cells[63], "Last");
}

// Rows run from 1 to 255 and columns from 1 to 64. A refused count must leave no record behind.
// The row index is stored in one byte, and the last row of the largest table is 254.
TEST_F(TableTest, CountLimits) {
  Columns({100});
  const struct {
    std::uint16_t columns, rows;
  } refused[] = {{1, 0}, {1, 256}, {0, 1}, {65, 1}};
  for (const auto& c : refused) {
    EXPECT_EQ(Build(c.columns, c.rows), lib::kMissing) << c.columns << "x" << c.rows;
    EXPECT_TRUE(Out().empty());
  }
  ASSERT_EQ(Build(1, 255), 0);
  EXPECT_EQ(Count(164), 255u);
  EXPECT_EQ(Find(164, 254)->data[2], 254);
}

// At depth 1 the begin, cell and end are written as 207, 208 and 209 in place of 163, 164 and 165.
// The depth must return to 1, not 0, because the outer table is still open.
TEST_F(TableTest, NestedTableUsesInnerSignatures) {
  state_->writer.tableDepth = 1;
  state_->writer.inTable[1] = 1;
  Columns({1000});
  ASSERT_EQ(Build(1, 1), 0);
  EXPECT_EQ(Count(207), 1u);
  EXPECT_EQ(Count(208), 1u);
  EXPECT_EQ(Count(209), 1u);
  EXPECT_EQ(Count(163) + Count(164) + Count(165), 0u);
  EXPECT_EQ(state_->writer.tableDepth, 1);
}

// New ids must lie above those the item already holds, or a reference would reach the wrong
// definition. With 7 as the highest, the cells get 9 and 10.
TEST_F(TableTest, CellDefinitionIdsPassExistingDefinitions) {
  // The item already holds definitions up to id 7.
  std::uint8_t existing[92] = {};
  PutU16(existing, 0, 0xFF82);
  PutU16(existing, 2, 92);
  PutU16(existing, 4, 7);
  RecordNode node;
  node.signature = 0xFF82;
  node.length = 92;
  node.data = existing;
  ParsedItem input;
  input.firstRecord = &node;
  state_->records = &input;
  Columns({1000, 1000});
  ASSERT_EQ(Build(2, 1), 0);
  EXPECT_EQ(GetU16(Find(0xFF82, 0)->data, 4), 9);
  EXPECT_EQ(GetU16(Find(0xFF82, 1)->data, 4), 10);
  // The parsed item and its node live on this function's stack, so the state must not keep
  // pointing at them.
  state_->records = nullptr;
}

// The compiled formula is taken from ConvertText with its length in resultLength. The margin
// option adds a definition for the table itself, which makes three with the two cells.
TEST_F(TableTest, HideFormulaFollowsEachDefinition) {
  TableHideFormulaFlag = 1;
  std::memcpy(session_->ConvertText, "\x01\x02\x03\x04\x05", 5);
  session_->resultLength = 5;
  Columns({1000, 1000});
  ASSERT_EQ(Build(2, 1, "TableMarginLeft=1"), 0);
  ASSERT_EQ(Count(0xFFBB), 3u);
  const Sigs sigs = Signatures();
  for (std::size_t i = 0; i < 3; ++i) {
    const RecordNode* def = Find(0xFF82, i);
    EXPECT_NE(GetU16(def->data, 62) & 0x0800, 0) << i;
    const RecordNode* hide = Find(0xFFBB, i);
    EXPECT_EQ(hide->length, 20u);
    EXPECT_EQ(GetU16(hide->data, 4), GetU16(def->data, 4));
    // The formula starts at offset 14, so its fifth byte is at 18. That makes 19 bytes, padded to
    // the even length 20.
    EXPECT_EQ(hide->data[14], 1);
    EXPECT_EQ(hide->data[18], 5);
  }
  EXPECT_EQ(state_->hidePabSet, 1u);
  EXPECT_EQ(state_->hidePabId, GetU16(Find(0xFF82, 2)->data, 4));
}

// The writer's own status must come back unchanged, and the working blocks must be released on
// this path too.
TEST_F(TableTest, WriterFailureIsReturned) {
  Columns({1000});
  const std::uint32_t before = BlocksInUse();
  state_->writer.item = nullptr;  // every append now fails
  EXPECT_EQ(Build(1, 1), 257);
  state_->writer.item = &item_;
  EXPECT_TRUE(Out().empty());
  EXPECT_EQ(BlocksInUse(), before);
}

// 70000 characters are more than a 16-bit length can hold, so the text is split over several runs.
// Joined in stored order they must give it back without loss, followed by the second cell's text.
TEST_F(TableTest, OverlongCellTextIsStoredWholeInRunsTheReaderTakes) {
  const std::string text(70000, 'x');
  Columns({1000, 1000}, {text.c_str(), "Text=never"});
  ASSERT_EQ(Build(2, 1), 0);
  std::string stored;
  for (const RecordNode* n : Out()) {
    if (n->signature != 0xFF85) continue;
    EXPECT_LE(n->length, kMaxMemoryRecord);
    stored += RunText(n);
  }
  EXPECT_EQ(stored, text + "never");
}

// Each width fits 16 bits alone, but the second cell would end at 1440 + 80000 = 81440, beyond the
// 65535 a margin field can hold.
TEST_F(TableTest, TooWideTableIsRefused) {
  Columns({40000, 40000});
  EXPECT_EQ(Build(2, 1), lib::kRefused);
  EXPECT_EQ(Count(165), 0u);
}

}  // namespace
}  // namespace vorta::testing
