/*
 * Sends HTML tables through the import steps and reads back the chain of records they leave in the
 * context: table begin, cell and end, with the paragraphs and text runs around them. The chain
 * belongs to the context and not to the page, so each import appends to what is there and a test
 * with several cases frees the chain first. Options, the paragraph definition in force and the
 * heading definition are read during the import and have to be set before it. Outermost and nested
 * tables use different signatures, which is why counts are often taken for both. Positions and
 * widths are in twips, 1440 to the inch.
 */
#include <string>
#include <vector>

#include "foundation/base/logging.h"
#include "htmlimport/tables/table_grid.h"
#include "platform/core/log.h"
#include "tests/htmlimport/table_steps_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

using test_support::TableStepsTest;

class TableBuildTest : public TableStepsTest {};

TEST_F(TableBuildTest, PlainTwoByTwoSkeleton) {
  auto page = Import("<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>");
  const std::vector<std::uint16_t> all = Signatures();
  // The table's own paragraph and its definition reference come first, then the extension between
  // its begin and end records, and just after that the table begin. A change in this order changes
  // the record stream itself.
  const std::vector<std::uint16_t> head(all.begin(), all.begin() + 6);
  EXPECT_EQ(head, (std::vector<std::uint16_t>{SigParagraph, SigPabReference, SigBegin, SigTableExtension, SigEnd,
                                              SigTableBegin}));
  const RecordNode* ext = Records(SigTableExtension).at(0);
  EXPECT_EQ(ext->data[8], 2);
  EXPECT_EQ(ext->data[9], 2);
  const RecordNode* begin = Records(SigTableBegin).at(0);
  EXPECT_EQ(Word(begin, 2), 1440);
  EXPECT_EQ(Word(begin, 4), 40);
  EXPECT_EQ(Word(begin, 6), 60);
  EXPECT_EQ(Word(begin, 12), 2);
  // Columns of 17,280 / 2; each cell 45 twips after the one before.
  struct Edge {
    std::uint32_t row, column;
    std::uint16_t left, right;
    const char* text;
  } edges[] = {{0, 0, 1440, 10080, "a"}, {0, 1, 10125, 18765, "b"}, {1, 0, 1440, 10080, "c"}, {1, 1, 10125, 18765, "d"}};
  // Each column is 8640 wide. The first runs from 1440 to 1440 + 8640 = 10080; the second starts
  // at 10080 + 45 = 10125 and ends at 10125 + 8640 = 18765. The rows do not affect the edges.
  for (const Edge& e : edges) {
    RecordNode* cell = Cell(e.row, e.column);
    ASSERT_NE(cell, nullptr) << e.text;
    EXPECT_EQ(Word(cell, 4), e.left) << e.text;
    EXPECT_EQ(Word(cell, 6), e.right) << e.text;
    EXPECT_EQ(cell->data[11], 2) << e.text;
    EXPECT_EQ(cell->data[14], 1) << e.text;
    EXPECT_EQ(cell->data[15], 1) << e.text;
    EXPECT_EQ(CellText(e.row, e.column), e.text);
    RecordNode* pab = CellPab(cell);
    ASSERT_NE(pab, nullptr);
    // The cell's paragraph definition repeats the edges of the cell, so the two have to change
    // together.
    EXPECT_EQ(Word(pab, 14), e.left);
    EXPECT_EQ(Word(pab, 16), e.right);
    EXPECT_EQ(Word(pab, 62), 0x186);
    EXPECT_EQ(Word(pab, 68), 0x8494);
    EXPECT_EQ(Word(pab, 82), 100);
  }
  EXPECT_EQ(state_->cellRightAtLevel[1], 18765);
  EXPECT_EQ(Records(SigTableEnd).size(), 1u);
  EXPECT_EQ(Context().tableLevel, 0u);
  // With the level back at 0 and no insert point left, whatever comes next is added at the end of
  // the chain and not inside the last cell.
  EXPECT_EQ(Context().insertPoint, nullptr);
}

TEST_F(TableBuildTest, WidthsFitToWindowAndNesting) {
  {
    auto page = Import("<table width='100%'><tr><td>a</td><td>b</td></tr></table>");
    // A width of 100% sets the lowest bit both in the begin record and in the extension. The cell
    // then also carries a share of 28800: 8640 * 28800 / 17280 = 14400, half for each of two
    // columns.
    EXPECT_EQ(Word(Records(SigTableBegin).at(0), 12) & 1, 1);
    EXPECT_EQ(GetU32(Records(SigTableExtension).at(0)->data, 4) & 1, 1u);
    EXPECT_EQ(Word(Cell(0, 0), 8), 8640 * 28800 / 17280);
    EXPECT_EQ(Word(CellPab(Cell(0, 0)), 68), 0x8794);
  }
  FreeImportChain(&Context());
  {
    // Two columns of 4,000 twips; the nested table takes half of its cell.
    auto page = Import("<table style='width:5.555556in'><tr><td><table width='50%'><tr><td>n</td></tr></table></td>"
                       "<td>b</td></tr></table>");
    // 5.555556in is 8000 twips, so each column gets 4000 and the nested 50% comes to 2000. Index 1
    // is the nested table here and index 0 the outermost, unlike cellRightAtLevel, where the
    // outermost table uses index 1.
    EXPECT_EQ(session()->state->tableWidthAtLevel[1], 2000);
    RecordNode* inner = Records(SigTableCell2).at(0);
    EXPECT_EQ(Word(inner, 6) - Word(inner, 4), 2000);
    // The text of an outer cell includes that of the tables nested in it, so the inner "n" is
    // found through the outer cell.
    EXPECT_EQ(CellText(0, 0), "n");
    EXPECT_EQ(CellText(0, 1), "b");
  }
  FreeImportChain(&Context());
  {
    // A percentage on the outermost table leaves the default width.
    auto page = Import("<table width='50%'><tr><td>a</td><td>b</td></tr></table>");
    EXPECT_EQ(session()->state->tableWidthAtLevel[0], 17280);
    EXPECT_EQ(Word(Cell(0, 0), 6) - Word(Cell(0, 0), 4), 8640);
  }
}

TEST_F(TableBuildTest, CentredTablePlacement) {
  auto page = Import("<table align=center style='width:5in'><tr><td>a</td></tr></table>");
  EXPECT_EQ(Word(Records(SigTableBegin).at(0), 2), 1440);
  EXPECT_EQ(Word(Records(SigTableBegin).at(0), 12) & 0x1000, 0x1000);
  // 5in is 7200 twips. Starting at 5760, the table leaves 4320 on either side between 1440 and
  // 17280. The begin record keeps its left edge of 1440 and has the 0x1000 bit set; the cells
  // carry the shift.
  EXPECT_EQ(Word(Cell(0, 0), 4), 5760);
}

TEST_F(TableBuildTest, EmptyParagraphBeforeTheTableIsReused) {
  // Laid out by hand as the builder would find them: the second byte is the record's length, and
  // the reference holds definition 7 in the word at offset 2. The empty text after them makes this
  // a paragraph with nothing in it.
  const std::uint8_t paragraph[2] = {129, 2}, reference[4] = {131, 4, 7, 0};
  AppendImportRecord(paragraph, SigParagraph, 2, &Context());
  AppendImportRecord(reference, SigPabReference, 4, &Context());
  AppendImportText("", 0, nullptr, nullptr, &Context());
  auto page = Import("<div><table><tr><td>a</td></tr></table></div>");
  const std::vector<std::uint16_t> all = Signatures();
  const std::vector<std::uint16_t> head(all.begin(), all.begin() + 4);
  // Nothing stands between the reference and the extension's begin record: no second paragraph
  // pair and no empty text run.
  EXPECT_EQ(head, (std::vector<std::uint16_t>{SigParagraph, SigPabReference, SigBegin, SigTableExtension}));
  EXPECT_EQ(Records(SigParagraph).size(), 3u) << "only the cell's and the two after the table";
}

// The table's own paragraph takes its definition from the first source
// that is set: the PABID= option, a heading just before, the definition in
// force at the table start, else 1.
TEST_F(TableBuildTest, TableParagraphDefinitionSources) {
  struct Case {
    const char* options;
    std::uint16_t heading, current, expected;
  } cases[] = {
      {"PABID='7'", 9, 5, 7}, {"PABID='0'", 9, 5, 1}, {"PABID=''", 9, 5, 9},
      {"", 9, 5, 9},          {"", 0, 5, 5},          {"", 0, 0, 1},
  };
  for (const Case& c : cases) {
    FreeImportChain(&Context());
    Options(c.options);
    SetCurrentPabId(state_, c.current);
    Context().headingPabId = c.heading;
    auto page = Import("<table><tr><td>a</td></tr></table>");
    const std::vector<RecordNode*> references = Records(SigPabReference);
    ASSERT_FALSE(references.empty()) << c.options;
    // The record after the reference tells the table's own paragraph from a cell's, as the
    // extension's begin record follows only the former here.
    EXPECT_EQ(references.front()->next->signature, SigBegin) << c.options;
    EXPECT_EQ(Word(references.front(), 2), c.expected) << c.options << " heading " << c.heading;
  }
  Context().headingPabId = 0;
}

TEST_F(TableBuildTest, CellBorderOption) {
  struct Case {
    const char* value;
    std::uint8_t byte;
    std::uint16_t word;
  } cases[] = {
      {"D", 0xAA, 0x2222}, {"N", 0, 0},        {"1x", 0x55, 0x1111}, {"1102", 0x58, 0x1120},
      {"1n", 0x10, 0x0100}, {"1", 0x55, 0x1111}, {"12", 0x9A, 0x2122}, {"x1", 0, 0},
  };
  for (const Case& c : cases) {
    FreeImportChain(&Context());
    Options(std::string("CellBorder='") + c.value + "'");
    // The skeleton alone: the cell step clears the border word it fills.
    auto page = Page("<table><tr><td>a</td></tr></table>");
    ConvertFrame f = Frame(Find(page->parse.root, "table"), 3);
    // The start step writes all the cells up front, so the cell can be inspected although no cell
    // step ran. The end step gets the same frame and closes the table.
    EXPECT_EQ(ConvertTableStart(f), StepEnd::kTail);
    ConvertTableEnd(f);
    RecordNode* cell = Cell(0, 0);
    ASSERT_NE(cell, nullptr) << c.value;
    EXPECT_EQ(cell->data[10], c.byte) << c.value;
    EXPECT_EQ(Word(cell, 12), c.word) << c.value;
  }
}

TEST_F(TableBuildTest, WhatFollowsTheTable) {
  {
    // The p opens its own paragraph: neither the builder nor the end step
    // writes one.
    SetCurrentPabId(state_, 5);
    auto page = Import("<table><tr><td>a</td></tr></table><p>next</p>");
    EXPECT_EQ(Records().back()->signature, SigTextRun);
    EXPECT_EQ(Records().back()->previous->signature, SigTableEnd);
    EXPECT_EQ(Context().pabIdAtLevel[0], 0);
  }
  FreeImportChain(&Context());
  {
    SetCurrentPabId(state_, 5);
    auto page = Import("<table><tr><td>a</td></tr></table>after");
    const auto records = Records();
    auto end = std::find_if(records.begin(), records.end(), [](RecordNode* r) { return r->signature == SigTableEnd; });
    ASSERT_NE(end, records.end());
    // Checked before the two records after the table end are read, since the chain could stop at
    // the end record.
    ASSERT_GE(records.end() - end, 3);
    EXPECT_EQ((*(end + 1))->signature, SigParagraph);
    EXPECT_EQ((*(end + 2))->signature, SigPabReference);
    // Loose text after a table needs a paragraph, and it gets back the definition 5 that was in
    // force before the table.
    EXPECT_EQ(Word(*(end + 2), 2), 5);
    EXPECT_EQ(Records().back()->signature, SigTextRun);
  }
}

TEST_F(TableBuildTest, EndTrace) {
  LogClear();
  const std::uint16_t saved = DebugLevel;
  // The level is global to the process, so it is put back before the checks. Clearing the log
  // first keeps lines from earlier imports from satisfying them.
  DebugLevel = 3;
  auto page = Import("<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>");
  DebugLevel = saved;
  EXPECT_TRUE(LogContains("TableEnd: Sig=165 Len=8 sizeof=8"));
  EXPECT_TRUE(LogContains("NestedTableEnd: Sig=209 Len=8 sizeof=8"));
}

TEST_F(TableBuildTest, RowsWithoutCellsAndEmptyTables) {
  auto page = Import("<table id=t></table><table><tr></tr></table><table><tr><td>a</td></tr></table>");
  // How many of the empty tables leave records is not fixed, only that each begin has its end and
  // that the table with a cell is there.
  EXPECT_EQ(Records(SigTableBegin).size(), Records(SigTableEnd).size());
  EXPECT_GE(Records(SigTableBegin).size(), 1u);
  const RecordNode* last = Records(SigTableCell).back();
  // The text run is the fourth record after the cell, and its characters start 8 bytes into the
  // data.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(last->next->next->next->next->data) + 8, 1), "a");
  EXPECT_EQ(Context().tableLevel, 0u);
}

}  // namespace
}  // namespace vorta

namespace vorta {
namespace {

class TableBoundsTest : public test_support::TableStepsTest {
 protected:
  static std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  }
  // Each table opens inside the still open cell of the one before, and all of them close at the
  // end: a depth of 2 gives cell 0 holding its number and a table whose cell holds 1.
  static std::string Nested(int depth) {
    std::string html;
    for (int i = 0; i < depth; ++i) html += "<table><tr><td>" + std::to_string(i);
    for (int i = 0; i < depth; ++i) html += "</td></tr></table>";
    return html;
  }
  // Begin, cell and end records pair up level by level, and every cell
  // lies inside the grid.
  void ExpectBalanced(const std::string& what) {
    int depth = 0, deepest = 0;
    for (RecordNode* r : Records()) {
      // Outermost and nested tables count in one depth. It is tested at each record, so an end
      // that comes before its begin fails even when the totals match.
      if (r->signature == SigTableBegin || r->signature == SigTableBegin2) deepest = std::max(deepest, ++depth);
      if (r->signature == SigTableEnd || r->signature == SigTableEnd2) --depth;
      EXPECT_GE(depth, 0) << what;
      if (IsTableCellSignature(r->signature)) {
        EXPECT_GT(depth, 0) << what;
        EXPECT_LT(r->data[3], kTableGridColumns) << what;
      }
    }
    EXPECT_EQ(depth, 0) << what;
    EXPECT_EQ(Context().tableLevel, 0u) << what;
    // Level and options are also checked on the context, because what one table left behind would
    // be taken up by the next.
    EXPECT_EQ(Context().tableOptions, nullptr) << what;
  }
};

TEST_F(TableBoundsTest, BadTablesStayInsideTheGrid) {
  struct Case {
    std::string what, html;
    std::size_t cells;  // outermost cell records, 0: not checked
  } cases[] = {
      {"300 columns", "<table><tr>" + Repeat("<td>x</td>", 300) + "</tr></table>", 64},
      // Rows are counted in a byte.
      {"300 rows", "<table>" + Repeat("<tr><td>x</td></tr>", 300) + "</table>", 255},
      {"spans 0 and 65535", "<table><tr><td colspan=0 rowspan=0>a</td><td colspan=65535 rowspan=65535>b</td></tr></table>", 0},
      {"overlapping spans",
       "<table><tr><td rowspan=3>a</td><td colspan=3>b</td></tr><tr><td colspan=4 rowspan=2>c</td></tr><tr><td>d</td>"
       "</tr></table>",
       0},
      {"empty tables", "<table></table><table id=x></table><table><tr></tr></table>", 0},
      {"a table in pre", "<pre>a\n<table><tr><td>p</td></tr></table>b</pre>", 1},
      {"border widths", "<table border=65535><tr><td style='border-width:65535px'>a</td></tr></table>", 1},
      {"long colours", "<table><tr><td bgcolor='" + std::string(5000, 'f') + "' style='background:linear-gradient(to right, " +
                           std::string(3000, '#') + ", " + std::string(3000, 'r') + ")'>a</td></tr></table>",
       1},
  };
  for (const Case& c : cases) {
    FreeImportChain(&Context());
    auto page = Import(c.html);
    ExpectBalanced(c.what);
    if (c.cells != 0) {
      // Counts outermost cells only, since nested cells have a signature of their own.
      EXPECT_EQ(Records(SigTableCell).size(), c.cells) << c.what;
    }
  }
  // A cell past the grid takes the no-cell path: its content follows the table.
  FreeImportChain(&Context());
  auto wide = Import("<table><tr>" + Repeat("<td>x</td>", 64) + "<td>past</td></tr></table>");
  EXPECT_EQ(Records().back()->signature, SigTextRun);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Records().back()->data) + 8, 4), "past");
}

TEST_F(TableBoundsTest, NineLevelsNestAndATenthIsPassedOver) {
  auto page = Import(Nested(9));
  ExpectBalanced("nine levels");
  EXPECT_EQ(Records(SigTableBegin).size() + Records(SigTableBegin2).size(), 9u);
  FreeImportChain(&Context());
  auto deeper = Import(Nested(10));
  ExpectBalanced("ten levels");
  // The tenth table writes neither begin nor end, so nine begins remain and the records still pair
  // up.
  EXPECT_EQ(Records(SigTableBegin).size() + Records(SigTableBegin2).size(), 9u);
}

TEST_F(TableBoundsTest, ManyRowsFindTheirCells) {
  std::string html = "<table>";
  for (int r = 0; r < 200; ++r) html += "<tr><td>" + std::to_string(r) + "</td><td rowspan=1>x</td></tr>";
  auto page = Import(html + "</table>");
  // 200 rows stay below the limit of 255, so no row is lost. Each first cell holds its own row
  // number, which exposes a lookup that lands in a neighbouring row.
  for (int r : {0, 1, 99, 199}) EXPECT_EQ(CellText(r, 0), std::to_string(r));
  ExpectBalanced("200 rows");
}

}  // namespace
}  // namespace vorta

namespace vorta {
namespace {

class TableThroughConverterTest : public test_support::TableStepsTest {};

TEST_F(TableThroughConverterTest, CellsHoldTheirTextInRowAndColumn) {
  struct Case {
    std::string html;
    std::vector<std::vector<std::string>> cells;  // outermost table, row by row
  } cases[] = {
      {"<p>before</p><table border=1><tr><th scope=col>h1</th><th>h2</th></tr><tr><td>a</td><td><p>b</p>"
       "<p>c</p></td></tr></table><p>after</p>",
       {{"h1", "h2"}, {"a", "bc"}}},
      {"<table><tr><td rowspan=2 style='background:linear-gradient(to right, red, blue 100%)'>x</td><td>y</td></tr>"
       "<tr><td bgcolor=green>z</td></tr></table>",
       {{"", "y"}, {"x", "z"}}},
      {"<div><table><tr><td>1<table><tr><td>in1</td><td>in2</td></tr></table>2</td><td><hr>3</td></tr></table></div>",
       {{"1in1in22", "3"}}},
  };
  for (const Case& c : cases) {
    FreeImportChain(&Context());
    auto page = ImportWhole(c.html);
    for (std::size_t r = 0; r < c.cells.size(); ++r)
      for (std::size_t col = 0; col < c.cells[r].size(); ++col)
        EXPECT_EQ(CellText(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(col)), c.cells[r][col])
            << c.html << " at " << r << "," << col;
    EXPECT_EQ(Records(SigTableBegin).size(), Records(SigTableEnd).size()) << c.html;
    EXPECT_EQ(Records(SigTableBegin2).size(), Records(SigTableEnd2).size()) << c.html;
    EXPECT_EQ(Context().tableLevel, 0u) << c.html;
  }
}

TEST_F(TableThroughConverterTest, TextAfterTheTableFollowsIt) {
  auto page = ImportWhole("<table><tr><td>a</td></tr></table>tail<hr>");
  const auto records = Records();
  auto end = std::find_if(records.begin(), records.end(), [](RecordNode* r) { return r->signature == SigTableEnd; });
  ASSERT_NE(end, records.end());
  // The search starts at the table end, so the text counts only when it follows the table. A
  // length of 12 is the 8 bytes before the characters plus the four of "tail", and it is tested
  // before those four are read.
  bool tailAfter = false;
  for (auto it = end; it != records.end(); ++it)
    if ((*it)->signature == SigTextRun && (*it)->length == 12 &&
        std::string(reinterpret_cast<const char*>((*it)->data) + 8, 4) == "tail")
      tailAfter = true;
  EXPECT_TRUE(tailAfter);
  EXPECT_EQ(Records(SigHorizontalRule).size(), 1u);
}

}  // namespace
}  // namespace vorta
