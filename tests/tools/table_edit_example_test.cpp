// The table-edit example through the host: a table appended, a cell
// coloured, the rows sorted, two cells merged, and what was saved read back;
// the table-cells example filling a table cell by cell; and the border,
// property, split and HTML attribute methods on the real engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using TableEditExampleTest = HostRunTest;

TEST_F(TableEditExampleTest, ColoursSortsMergesAndSaves) {
  ASSERT_EQ(RunExample("table-edit.json"), 0) << err_.str();
  const std::string out = out_.str();
  EXPECT_NE(out.find("Rows: 4\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Title colour: #ffff00\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Sorted: apple to pear\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Merged: True\nCellIsMerged: True\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Merged again: False\n"), std::string::npos) << "a merged cell is not merged twice\n" << out;
  EXPECT_NE(out.find("Read back: FruitCountapple10fig7pear3\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Saved colour: #ffff00 Saved merge: True\n"), std::string::npos) << out;
  // The refusals name what is wrong: the argument, the chunk and its kind.
  EXPECT_NE(out.find("expected error 20017: VORTA: Argument invalid in method: Row is 0; it counts from 1\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("expected error 20020: VORTA: Method invalid with target type: 'Table 1; Row 4; Column 1': "
                     "the target's kind is Column\n"),
            std::string::npos)
      << out;
}

// AppendTable's column texts go to every row; the example fills a 3 x 3
// table cell by cell instead, and each cell keeps its own text.
TEST_F(TableEditExampleTest, TableCellsExampleFillsEachCellOnItsOwn) {
  ASSERT_EQ(RunExample("table-cells.json"), 0) << err_.str();
  EXPECT_EQ(Printed("Row 2, column 2: "), "三月") << out_.str();
  EXPECT_EQ(Printed("Row 3, column 3: "), "28 °C") << out_.str();
  EXPECT_EQ(Printed("Read back: "), "JahreszeitMonatTemperaturВесна三月12 °CSommer ☀️Ιούλιος28 °C") << out_.str();
}

TEST_F(TableEditExampleTest, BordersPropertiesAndSplitsChangeTheTable) {
  const std::string script = R"({"steps": [
    {"document": {"db": "cells.rzd", "create": true, "items": {"Subject": "Cells"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
    {"call": "all.AppendTable", "args": [2, 2]},
    {"call": "item.DefineChunk", "args": ["Table 1; Row 1; Column 2"], "as": "cell"},
    {"call": "cell.GetCellBorder", "args": ["Top"], "as": "before"},
    {"call": "cell.SetCellBorders", "args": ["Double", null, "0"]},
    {"call": "cell.GetCellBorder", "args": ["Top"], "as": "top"},
    {"call": "cell.GetCellBorder", "args": ["Left"], "as": "left"},
    {"print": ["Borders:", "$before", "$top", "$left"]},
    {"call": "item.DefineChunk", "args": ["Table 1"], "as": "table"},
    {"call": "table.SetTargetProperties", "args": ["Table", "TableColorStyle=SOLID"]},
    {"call": "table.GetTargetProperties", "args": ["Table", "TableColorStyle"], "as": "style"},
    {"print": ["Style:", "$style"]},
    {"call": "table.SetTargetProperties", "args": ["Table", "NoSuchOption=1"]},
    {"call": "table.GetTargetProperties", "args": ["Table", "TableColorStyle"], "as": "kept"},
    {"print": ["Kept:", "$kept"]},
    {"call": "table.MergeCells", "args": [1, 1, 2, 2], "as": "merged"},
    {"call": "item.DefineChunk", "args": ["Table 1; Row 1; Column 1"], "as": "corner"},
    {"get": "corner.CellIsMerged", "as": "isMerged"},
    {"call": "corner.SplitCells"},
    {"get": "corner.CellIsMerged", "as": "split"},
    {"print": ["Merge:", "$merged", "$isMerged", "split:", "$split"]},
    {"call": "cell.SetCellColor", "args": ["blue"]},
    {"call": "cell.SetCellColor", "args": ["no colour"]},
    {"get": "cell.CellColor", "as": "color"},
    {"print": ["Colour:", "$color"]},
    {"call": "cell.SetHTMLValue", "args": ["class", "odd", "Cell"]},
    {"call": "cell.SetHTMLValue", "args": ["nosuch", "x", "Cell"]},
    {"call": "cell.GetHTMLValue", "args": ["Class", "Cell"], "as": "class"},
    {"print": ["Class:", "$class"]}
  ]})";
  ASSERT_EQ(Run("cells.json", script), 0) << err_.str();
  const std::string out = out_.str();
  EXPECT_NE(out.find("Borders: 1 2 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Style: Solid\nKept: Solid\n"), std::string::npos) << "unknown options are ignored\n" << out;
  EXPECT_NE(out.find("Merge: True True split: False\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Colour: #0000ff\n"), std::string::npos) << "a colour that does not parse changes nothing\n"
                                                                << out;
  EXPECT_NE(out.find("Class: odd\n"), std::string::npos) << out;
}

// The rows of a table as the chunk's elements, sorted by their text.
std::string RowSortScript(const std::string& sorts) {
  return R"({"steps": [
    {"document": {"db": "rows.rzd", "create": true, "items": {"Subject": "Rows"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
    {"call": "all.AppendTable", "args": [1, 1, "", "pear"]},
    {"call": "item.DefineChunk", "args": ["Table 1"], "as": "table"},
    {"call": "table.AppendRow", "args": [false, 1, "apple"]},
    {"call": "table.AppendRow", "args": [false, 1, "fig"]},
    {"call": "item.DefineChunk", "args": ["Table 1; Row *"], "as": "rows"},
    )" + sorts + R"(
    {"call": "item.GetAsText", "args": [""], "as": "text"},
    {"print": ["Rows:", "$text"]}
  ]})";
}

TEST_F(TableEditExampleTest, RowsSortAsElementsOfARowChunk) {
  ASSERT_EQ(Run("rows.json", RowSortScript(R"({"call": "rows.Sort", "args": ["TEXT", false, true]},)")), 0)
      << err_.str();
  EXPECT_NE(out_.str().find("Rows: pearfigapple\n"), std::string::npos) << out_.str();
  ASSERT_EQ(Run("rows.json", RowSortScript(R"({"call": "rows.Sort", "args": ["TEXT"]},)")), 0) << err_.str();
  EXPECT_NE(out_.str().find("Rows: applefigpear\n"), std::string::npos) << out_.str();
}

// Known fault of the engine's sorted placement: a second Sort over rows that
// a Sort has already placed gives "figpearapple". SortByRow twice is right.
TEST_F(TableEditExampleTest, RowsSortAgainAfterASort) {
  ASSERT_EQ(Run("rows.json", RowSortScript(R"({"call": "rows.Sort", "args": ["TEXT", false, true]},
    {"call": "rows.Sort", "args": ["TEXT"]},)")),
            0)
      << err_.str();
  EXPECT_NE(out_.str().find("Rows: applefigpear\n"), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace vorta
