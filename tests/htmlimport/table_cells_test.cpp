#include <string>
#include <vector>

#include "htmlimport/tables/table_grid.h"
#include "htmlimport/tables/table_markup.h"
#include "tests/htmlimport/import_handlers_fixture.h"

namespace vorta {
namespace {

class TableCellsTest : public test_support::ImportHandlersTest {
 protected:
  // The span map of the page's first table, and a chain standing for its
  // records: the table begin, then per grid position a cell record and
  // one text run naming it ("r,c"), then the table end; the begin record
  // is the table's first record.
  void Records(HtmlNode* table, std::uint8_t rows, std::uint8_t columns) {
    Context().tableLevel = 1;
    ClearTableGrid(&Context(), 1);
    BuildTableSpanMap(&Context(), table->content);
    FreeImportChain(&Context());
    const std::uint8_t begin[4] = {0xA3, 4, 0, 0};
    AppendImportRecord(begin, 0xA3, 4, &Context());
    table->firstRecord = Context().lastAppended;
    for (std::uint8_t r = 0; r < rows; ++r)
      for (std::uint8_t c = 0; c < columns; ++c) {
        const std::uint8_t cell[4] = {0xA4, 4, r, c};
        AppendImportRecord(cell, 0xA4, 4, &Context());
        const std::string name = std::to_string(r) + "," + std::to_string(c);
        AppendImportText(name.data(), static_cast<std::uint32_t>(name.size()), nullptr, nullptr, &Context());
      }
    const std::uint8_t end[2] = {0xA5, 2};
    AppendImportRecord(end, 0xA5, 2, &Context());
  }
  static std::string Named(const RecordNode* r) {
    if (r == nullptr) return "(none)";
    if (r->signature != 0xFF85) return "sig " + std::to_string(r->signature);
    return std::string(reinterpret_cast<const char*>(r->data) + 8, r->length - 8);
  }
  std::string Lookup(HtmlNode* cell, std::uint32_t skipTabbed = 0, std::uint32_t skipCaption = 0) {
    return Named(FindCellRecordForNode(cell, &Context(), nullptr, nullptr, skipTabbed, skipCaption));
  }
  std::string Position(HtmlNode* cell) {
    std::uint8_t row = 99, column = 99;
    EXPECT_EQ(FindCellRecordForNode(cell, &Context(), &row, &column, 0, 0), nullptr);
    return std::to_string(row) + "," + std::to_string(column);
  }
};

TEST_F(TableCellsTest, PlainSpannedAndGroupedRows) {
  struct Case {
    const char* html;
    std::uint8_t rows, columns;
    std::vector<std::string> want;  // per td in document order
  } cases[] = {
      {"<table><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td>e</td><td>f</td></tr></table>", 2, 3,
       {"0,0", "0,1", "0,2", "1,0", "1,1", "1,2"}},
      // colspan 2 on the third cell of the second row: looked for at column 3.
      {"<table><tr><td>a</td><td>b</td><td>c</td><td>x</td></tr><tr><td>d</td><td>e</td><td colspan=2>f</td></tr>"
       "</table>",
       2, 4, {"0,0", "0,1", "0,2", "0,3", "1,0", "1,1", "1,3"}},
      // A merged area keeps its content at its bottom-right position; the
      // row below shifts past it.
      {"<table><tr><td rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr></table>", 2, 2, {"1,0", "0,1", "1,1"}},
      {"<table><tr><td>a</td><td rowspan=3>b</td><td>c</td></tr><tr><td>d</td><td>e</td></tr>"
       "<tr><td>f</td><td>g</td></tr></table>",
       3, 3, {"0,0", "2,1", "0,2", "1,0", "1,2", "2,0", "2,2"}},
      // After a two-by-two area the row's next cell takes the next column,
      // and the row below starts past the area.
      {"<table><tr><td colspan=2 rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr></table>", 2, 3,
       {"1,1", "0,2", "1,2"}},
      {"<table><tr><td colspan=2 rowspan=2>a</td><td colspan=2>b</td></tr><tr><td>c</td><td>d</td></tr></table>", 2,
       4, {"1,1", "0,3", "1,2", "1,3"}},
      // colspan="" counts one column, as the span map counts it.
      {"<table><tr><td colspan=''>a</td><td>b</td></tr></table>", 1, 2, {"0,0", "0,1"}},
      {"<table><tbody><tr><td>a</td></tr><tr><td>b</td></tr></tbody></table>", 2, 1, {"0,0", "1,0"}},
  };
  for (const Case& c : cases) {
    auto page = Page(c.html);
    HtmlNode* table = Find(page->parse.root, "table");
    Records(table, c.rows, c.columns);
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      HtmlNode* td = Find(page->parse.root, "td", static_cast<int>(i));
      EXPECT_EQ(Lookup(td), c.want[i]) << c.html << " td " << i;
      EXPECT_EQ(Position(td), c.want[i]) << c.html << " td " << i;
    }
  }
}

TEST_F(TableCellsTest, NoneOutsideTheTableOrThePlan) {
  auto page = Page("<table><tr><td>a</td><td><table><tr><td>n</td></tr></table></td></tr></table><p>x</p>");
  HtmlNode* table = Find(page->parse.root, "table");
  Records(table, 1, 1);  // no record for the second cell
  EXPECT_EQ(Lookup(Find(page->parse.root, "td")), "0,0");
  EXPECT_EQ(Lookup(Find(page->parse.root, "td", 1)), "(none)");
  EXPECT_EQ(Lookup(Find(page->parse.root, "p")), "(none)");
  EXPECT_EQ(Lookup(nullptr), "(none)");
  table->firstRecord = nullptr;
  EXPECT_EQ(Lookup(Find(page->parse.root, "td")), "(none)");
  // Past the grid's 64 columns there is no cell.
  auto wide = Page("<table><tr><td colspan=64>a</td><td>b</td></tr></table>");
  Records(Find(wide->parse.root, "table"), 1, 64);
  EXPECT_EQ(Lookup(Find(wide->parse.root, "td")), "0,63");
  EXPECT_EQ(Lookup(Find(wide->parse.root, "td", 1)), "(none)");
}

TEST_F(TableCellsTest, TabbedAndCaptionRowsAreSkippedWhenAsked) {
  struct Case {
    const char* html;
    std::uint32_t skipTabbed, skipCaption;
  } cases[] = {
      {"<table><tr class='RTCapTblH'><td><table><tr><td>cap</td></tr></table></td></tr>"
       "<tr><td>body</td></tr></table>",
       0, 1},
      {"<table><tr><td><table><tr><td><font size=4>x</font>Tab</td></tr></table></td></tr>"
       "<tr><td>body</td></tr></table>",
       1, 0},
  };
  for (const Case& c : cases) {
    auto page = Page(c.html);
    HtmlNode* table = Find(page->parse.root, "table");
    Records(table, 2, 1);
    HtmlNode* body = Find(page->parse.root, "td", 2);
    EXPECT_EQ(Lookup(body), "1,0") << c.html;
    EXPECT_EQ(Lookup(body, c.skipTabbed, c.skipCaption), "0,0") << c.html;
    // The grid's row count passes over the marker row too.
    std::uint8_t rows = 0, columns = 0;
    CountTableRowsAndColumns(&Context(), table->content, &rows, &columns);
    EXPECT_EQ(rows, 1) << c.html;
  }
}

TEST_F(TableCellsTest, CellNodeAtAPosition) {
  auto page = Page("<table><tbody><tr><td>a</td><td colspan=2>b</td></tr><tr><td>c</td><td>d</td></tr>"
                   "</tbody></table>");
  HtmlNode* table = Find(page->parse.root, "table");
  struct Case {
    std::uint8_t row, column;
    const char* text;
  } cases[] = {{1, 1, "a"}, {1, 2, "b"}, {1, 3, "b"}, {2, 2, "d"}, {1, 4, nullptr}, {3, 1, nullptr}};
  for (const Case& c : cases) {
    HtmlNode* cell = FindCellNodeAt(table, c.row, c.column);
    if (c.text == nullptr) {
      EXPECT_EQ(cell, nullptr) << int(c.row) << "," << int(c.column);
    } else {
      ASSERT_NE(cell, nullptr) << int(c.row) << "," << int(c.column);
      EXPECT_EQ(NodeSpan(page->parse.lexer, cell->content), c.text);
    }
  }
  EXPECT_EQ(FindCellNodeAt(Find(page->parse.root, "tr"), 1, 1), nullptr);
}

}  // namespace
}  // namespace vorta
