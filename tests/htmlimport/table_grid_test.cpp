// The table grid: row cell counts, grid rows and columns, the span map,
// column widths and neighbouring cells.
#include "htmlimport/tables/table_grid.h"

#include "tests/htmlimport/value_fixture.h"

namespace vorta {
namespace {

// Every helper starts from a piece of HTML, so a case reads as markup against expected numbers.
// Grid and SpanMap hand the code under test the table's content, not the table node itself,
// because the counting and mapping functions walk the rows from the first child.
class TableGridTest : public test_support::ValueTest {
 protected:
  struct RowCount {
    int smallest, largest, cells;
    bool operator==(const RowCount&) const = default;
  };
  // The outputs start at 9, a value no case expects, so a count that CountRowCells leaves
  // unwritten fails the comparison instead of passing as 0 or 1.
  RowCount Row(std::string_view cells) {
    HtmlNode* tr = Page("<table><tr>" + std::string(cells) + "</tr></table>", "tr");
    std::uint8_t smallest = 9, largest = 9, count = 9;
    CountRowCells(tr->content, &smallest, &largest, &count);
    return {smallest, largest, count};
  }
  // The parser may drop a table, which leaves no node to take content from. Null then goes to the
  // counter, which must still write both results: 0 rows but 1 column.
  std::pair<int, int> Grid(std::string_view html) {
    HtmlNode* table = Page(html, "table");
    std::uint8_t rows = 9, columns = 9;
    CountTableRowsAndColumns(&context, table != nullptr ? table->content : nullptr, &rows, &columns);
    return {rows, columns};
  }
  // Level 1 is cleared before the build, since marks left from an earlier table would otherwise
  // mix with the new ones. The level in the context, the level cleared and the level read back
  // have to agree.
  ImportTableGrid* SpanMap(std::string_view html) {
    context.tableLevel = 1;
    ClearTableGrid(&context, 1);
    BuildTableSpanMap(&context, Page(html, "table")->content);
    return TableGridAtLevel(&context, 1);
  }
  // Keeps a missing cell, "(none)", apart from a cell without content, which gives an empty
  // string. Only the first child is read, so a cell holding c and then a bold x gives "c".
  std::string Text(const HtmlNode* node) {
    if (node == nullptr) return "(none)";
    const HtmlNode* text = node->content;
    return text != nullptr ? std::string(NodeSpan(page->parse.lexer, text)) : "";
  }
};

// Returns a complete table. A caller that wants only the rows and the closing tag cuts off the
// opening tag, which is 7 characters long.
std::string Rows(int n, std::string_view row) {
  std::string html = "<table>";
  for (int i = 0; i < n; ++i) html.append("<tr>").append(row).append("</tr>");
  return html + "</table>";
}

TEST_F(TableGridTest, RowCellCounts) {
  struct Case {
    const char* cells;
    RowCount count;
  };
  // Smallest and largest are row spans, while the last number adds up column spans: 3 + 1 gives 4
  // for the first row. A column span that is empty or 0 counts as 1, and spans too big for a byte
  // stop at 255.
  const Case cases[] = {
      {"<td colspan=3>a</td><td>b</td>", {1, 1, 4}},
      {"<td rowspan=2>a</td><td rowspan=3>b</td>", {2, 3, 2}},
      {"<td rowspan=3>a</td><td>b</td>", {1, 3, 2}},
      {"<td colspan>a</td><td colspan=0>b</td><td colspan=''>c</td>", {1, 1, 3}},
      {"<th colspan=65535>a</th>", {1, 1, 255}},
      {"<td rowspan=65535>a</td>", {255, 255, 1}},
      {"<td rowspan=-2>a</td>", {1, 1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(Row(c.cells), c.count) << c.cells;
}

TEST_F(TableGridTest, RowsAndColumns) {
  struct Case {
    std::string html;
    std::pair<int, int> grid;
  };
  // Rows are counted across sections and columns come from the widest row, so 1 + 2 gives 3 in the
  // thead case. The rows of a nested table do not count, and 300 rows stop at 255 instead of
  // wrapping to 44.
  const Case cases[] = {
      {"<table><tr><td rowspan=2>a</td><td rowspan=2>b</td></tr><tr><td></td></tr></table>", {2, 2}},
      {"<table><tr><td rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr></table>", {2, 2}},
      {"<table><thead><tr><td>a</td></tr></thead><tbody><tr><td>b</td><td colspan=2>c</td></tr></tbody></table>",
       {2, 3}},
      {"<table><tr><td>a<table><tr><td>x</td><td>y</td></tr><tr><td>z</td></tr></table></td></tr></table>", {1, 1}},
      {"<table></table>", {0, 1}},  // dropped by the parser: no first child
      {Rows(300, "<td>a</td>"), {255, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(Grid(c.html), c.grid) << c.html.substr(0, 120);
}

TEST_F(TableGridTest, SpanMapOfAMergedArea) {
  const ImportTableGrid* g =
      SpanMap("<table><tr><td colspan=2 rowspan=2>a</td><td colspan=2>b</td></tr><tr><td>c</td></tr></table>");
  ASSERT_NE(g, nullptr);
  // The area covers rows 0 to 1 and columns 0 to 1. Rows above its last are hidden by row, the
  // last row is hidden by column up to the corner, and the corner at 1,1 has no flag but holds
  // both spans.
  EXPECT_EQ(g->cellFlags[0][0], grid_flag::kAreaStart | grid_flag::kHiddenByRow);
  EXPECT_EQ(g->cellFlags[0][1], grid_flag::kHiddenByRow);
  EXPECT_EQ(g->cellFlags[1][0], grid_flag::kHiddenByColumn);
  EXPECT_EQ(g->cellFlags[1][1], 0);
  EXPECT_EQ(g->spanColumns[1][1], 2);
  EXPECT_EQ(g->spanRows[1][1], 2);
  // The area's own row does not shift the cell after it: it takes the
  // next two columns, inside the four the row counts.
  EXPECT_EQ(g->cellFlags[0][2], grid_flag::kAreaStart | grid_flag::kHiddenByColumn);
  EXPECT_EQ(g->spanColumns[0][3], 2);
  EXPECT_EQ(g->spanRows[0][3], 1);
  EXPECT_EQ(g->spanColumns[0][4], 0);
  EXPECT_EQ(SpanShiftedColumn(*g, 0, 2), 2u);
  // The row below starts past the two columns the area takes from above.
  EXPECT_EQ(SpanShiftedColumn(*g, 1, 0), 2u);
  // Row 2 lies below the area's last row, so nothing shifts there.
  EXPECT_EQ(SpanShiftedColumn(*g, 2, 0), 0u);
}

TEST_F(TableGridTest, SpansPastTheGridStayInside) {
  // Cutting 7 characters drops the opening tag of the generated table, so its 300 rows continue
  // the one opened here and run past the grid's last row.
  const ImportTableGrid* g = SpanMap(
      "<table><tr><td colspan=65535 rowspan=65535>a</td><td colspan=70 rowspan=3>b</td></tr>" +
      Rows(300, "<td colspan=2 rowspan=2>c</td>").substr(7));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->cellFlags[0][0], grid_flag::kAreaStart | grid_flag::kHiddenByRow);
  // The row span is held to 255, so the area covers rows 0 to 254. Row 253 is therefore still
  // hidden by row, and row 254 is the last one, hidden by column as far as the grid's 64 columns
  // reach.
  EXPECT_EQ(g->cellFlags[253][63], grid_flag::kHiddenByRow);
  EXPECT_EQ(g->cellFlags[254][63], grid_flag::kHiddenByColumn);
  EXPECT_EQ(g->spanColumns[254][63], 0) << "the area's corner lies outside the grid";
  // Levels count from 1, and a level outside the range has no grid.
  EXPECT_EQ(TableGridAtLevel(&context, 0), nullptr);
  EXPECT_EQ(TableGridAtLevel(&context, 11), nullptr);
  context.tableLevel = 11;
  // Nothing is expected after this call: it passes by returning although level 11 has no grid to
  // write to.
  BuildTableSpanMap(&context, Find("tr"));
}

// A table's map starts empty whatever the table before it marked: the
// clearing covers every row that was written, down to the grid's last.
TEST_F(TableGridTest, ANewTableStartsFromAnEmptyGrid) {
  // The last cell sits in row 10 and spans two rows, so it also marks row 11, for which the page
  // has no tr. Clearing by the number of tr elements would leave that row marked.
  std::string deep = "<table>";
  for (int i = 0; i < 10; ++i) deep += "<tr><td>x</td></tr>";
  deep += "<tr><td rowspan=2 colspan=3>d</td></tr></table>";
  for (const std::string& before : {deep, std::string("<table><tr><td colspan=65535 rowspan=65535>a</td></tr></table>")}) {
    SpanMap(before);
    const ImportTableGrid* g = SpanMap("<table><tr><td>a</td><td>b</td></tr></table>");
    ASSERT_NE(g, nullptr);
    // Single cells leave zeros even at their own positions, so the whole grid can be compared with
    // 0. One flag gathers the result, which keeps a failure to one message.
    bool clear = true;
    for (std::size_t r = 0; r < kTableGridRows; ++r)
      for (std::size_t c = 0; c < kTableGridColumns; ++c)
        clear = clear && g->cellFlags[r][c] == 0 && g->spanColumns[r][c] == 0 && g->spanRows[r][c] == 0;
    EXPECT_TRUE(clear) << before.substr(0, 80);
  }
}

TEST_F(TableGridTest, SpanCounts) {
  HtmlNode* td = Page("<table><tr><td colspan='' rowspan=0>a</td><td>b</td><td rowspan=300 colspan=256>c</td></tr>"
                      "</table>", "td");
  // An empty colspan reads as 1 but a rowspan of 0 stays 0, so callers must expect a row span of
  // 0. Large values stop at 255, where a plain cut to a byte would turn 256 into 0.
  EXPECT_EQ(CellColumnSpan(td), 1);
  EXPECT_EQ(CellRowSpan(td), 0);
  EXPECT_EQ(CellColumnSpan(Find("td", 1)), 1);
  EXPECT_EQ(CellRowSpan(Find("td", 1)), 1);
  EXPECT_EQ(CellColumnSpan(Find("td", 2)), 255);
  EXPECT_EQ(CellRowSpan(Find("td", 2)), 255);
}

TEST_F(TableGridTest, ColumnWidths) {
  context.tableLevel = 1;
  // The width arrays count levels from 0, so index 0 belongs to table level 1.
  state->tableWidthAtLevel[0] = 7200;
  HtmlNode* table = Page("<table style='width:5in'><colgroup><col width=0.5in><col style='width:1in'></colgroup>"
                         "<tr><td>a</td><td>b</td><td>c</td></tr></table>", "table");
  CalcColumnWidthsFromHTML(&context, table, 3);
  // The columns start at 720, 1,440 and, for the one without a width, an even share of 7,200 / 3 =
  // 2,400. They add up to 4,560, and scaling by 7,200 / 4,560 with the fraction dropped gives
  // 1,136, 2,273 and 3,789.
  EXPECT_EQ(state->columnWidthAtLevel[0][0], 1136);
  EXPECT_EQ(state->columnWidthAtLevel[0][1], 2273);
  EXPECT_EQ(state->columnWidthAtLevel[0][2], 3789);

  state->tableWidthAtLevel[0] = 10000;
  table = Page("<table width=50%><colgroup><col width=50%><col width='50%'></colgroup>"
               "<tr><td width=1in>a</td><td>b</td></tr></table>",
               "table");
  CalcColumnWidthsFromHTML(&context, table, 2);
  EXPECT_EQ(state->columnWidthAtLevel[0][0], 5000) << "every column defined: the rows are not read";
  EXPECT_EQ(state->columnWidthAtLevel[0][1], 5000);

  // Columns outside a colgroup define nothing; the first row's cell does.
  table = Page("<table width=50%><col width=50%><col width='50%'><tr><td width=1in>a</td><td>b</td></tr></table>",
               "table");
  CalcColumnWidthsFromHTML(&context, table, 2);
  // The second column has no width and takes 10,000 / 2. The sum of 6,440 is not stretched to
  // 10,000 here, unlike in the tables with a width in inches or pixels.
  EXPECT_EQ(state->columnWidthAtLevel[0][0], 1440);
  EXPECT_EQ(state->columnWidthAtLevel[0][1], 5000);

  state->tableWidthAtLevel[0] = 6000;
  table = Page("<table width=600><colgroup span=2 width=1in></colgroup><tr><td>a</td></tr></table>", "table");
  CalcColumnWidthsFromHTML(&context, table, 3);
  EXPECT_EQ(state->columnWidthAtLevel[0][0], 1770) << "1,440, 1,440 and 2,000, scaled by 6,000 / 4,880";
  EXPECT_EQ(state->columnWidthAtLevel[0][1], 1770);
  EXPECT_EQ(state->columnWidthAtLevel[0][2], 2459);
  EXPECT_EQ(state->columnFixedAtLevel[0][2], 0);
}

TEST_F(TableGridTest, ColumnWidthLimits) {
  context.tableLevel = 1;
  // A width of 1 shared by two columns is 0 in whole numbers, so the sum is 0 and scaling would
  // divide by it.
  state->tableWidthAtLevel[0] = 1;
  HtmlNode* table = Page("<table width=1><col width=0in><tr><td>a</td></tr></table>", "table");
  CalcColumnWidthsFromHTML(&context, table, 2);
  EXPECT_EQ(state->columnWidthAtLevel[0][0], 0) << "a sum of 0 is not scaled";
  // The 77 shows whether the last slot is written: 1 / 255 gives 0, which must replace it although
  // the count asks for far more columns than there are slots.
  state->columnWidthAtLevel[0][63] = 77;
  CalcColumnWidthsFromHTML(&context, table, 255);
  EXPECT_EQ(state->columnWidthAtLevel[0][63], 0) << "columns past 64 are not written";
  context.tableLevel = 0;
  state->columnWidthAtLevel[0][1] = 5;
  CalcColumnWidthsFromHTML(&context, table, 2);
  EXPECT_EQ(state->columnWidthAtLevel[0][1], 5);
  context.tableLevel = 1;
  // With no columns there is no even share to work out, and the stored widths stay.
  CalcColumnWidthsFromHTML(&context, table, 0);
  EXPECT_EQ(state->columnWidthAtLevel[0][1], 5);
}

TEST_F(TableGridTest, Neighbours) {
  Page("<table><tr><td>a</td><td>b</td><td>c<b>x</b></td></tr><tr><th>d</th><td>e</td><td>f</td></tr>"
       "<tr><td>g</td></tr></table>", "table");
  HtmlNode* a = Find("td");
  HtmlNode* b = Find("td", 1);
  HtmlNode* c = Find("td", 2);
  // Find counts only td elements, so the th before it is passed over and index 3 is e, the second
  // cell of its row.
  HtmlNode* e = Find("td", 3);
  EXPECT_EQ(Text(FindRightNeighbourCell(a)), "b");
  EXPECT_EQ(Text(FindLeftNeighbourCell(b)), "a");
  EXPECT_EQ(FindLeftNeighbourCell(a), nullptr);
  EXPECT_EQ(FindRightNeighbourCell(c), nullptr);
  EXPECT_EQ(Text(FindRightNeighbourCell(Find("b"))), "c") << "inside a cell: the cell itself";
  EXPECT_EQ(FindLeftNeighbourCell(e), nullptr) << "a th does not count";
  // The row of e has three cells, so the third cell of the row above is taken, which is c and not
  // b.
  EXPECT_EQ(Text(FindCellAbove(e)), "c") << "the position is the row's cell count, not the cell's own";
  EXPECT_EQ(Text(FindCellBelow(a)), "f");
  EXPECT_EQ(FindCellAbove(b), nullptr);
  EXPECT_EQ(Text(FindCellAbove(Find("td", 5))), "d") << "a th counts among the row's cells";
  EXPECT_EQ(FindCellBelow(Find("td", 5)), nullptr);
  EXPECT_EQ(FindCellBelow(Find("th")), nullptr) << "the row below has fewer cells than this row";
  EXPECT_EQ(FindCellAbove(Find("table")), nullptr);
}

}  // namespace
}  // namespace vorta
