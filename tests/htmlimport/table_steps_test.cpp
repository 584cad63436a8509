/*
 * Turns small HTML tables and rules into the import context's record chain and checks that chain
 * record by record. The fixture's Import parses a page and walks its nodes through the table, row,
 * cell and rule steps. Results are then found by record signature or grid position and read at
 * fixed byte offsets. The option additions and the gradient reader are also called directly. The
 * chain lives in the context from one page to the next, so a test that imports again frees it
 * first; otherwise Cell would return the earlier page's cell.
 */
#include <string>
#include <vector>

#include "foundation/elements/colors/colors.h"
#include "htmlimport/convert/convert_frame.h"
#include "htmlimport/styles/border_options.h"
#include "htmlimport/tables/table_grid.h"
#include "tests/htmlimport/table_steps_fixture.h"

namespace vorta {
namespace {

using test_support::TableStepsTest;

class TableStepTest : public TableStepsTest {
 protected:
  // Expected colours are looked up with the library's own parser, so the tests hold no palette
  // numbers. The RGB value is parsed but dropped, because the records checked against this carry
  // the index.
  static std::uint16_t PaletteIndex(const char* colour) {
    std::uint16_t index = 0;
    std::uint32_t rgb = 0;
    EXPECT_EQ(ParseColor(colour, &index, &rgb, nullptr), 0) << colour;
    return index;
  }
};

// A border of one digit is repeated for the four sides, so 3 gives '3333', while 12 and an empty
// value both give '1111'. Where the options already name CellBorder, their own value 0000 is added
// in place of the attribute's 1.
TEST_F(TableStepTest, OptionAdditionsOfTheTableStart) {
  struct Case {
    const char* options;
    const char* table;
    // Only the text ahead of the cell borders is spelled out; the rest is computed in the loop by
    // CalcCellBordersFromHTML.
    const char* begins;
  } cases[] = {
      {"", "<table border=3><tr><td>a</td></tr></table>", " CellBorder='3333' "},
      {"", "<table border=12><tr><td>a</td></tr></table>", " CellBorder='1111' "},
      {"", "<table border=''><tr><td>a</td></tr></table>", " CellBorder='1111' "},
      {"CellBorder='0000'", "<table border=1><tr><td>a</td></tr></table>", " 0000 "},
      {"", "<table><tr><td>a</td></tr></table>", " "},
  };
  for (const Case& c : cases) {
    Options(c.options);
    auto page = Page(c.table);
    HtmlNode* table = Find(page->parse.root, "table");
    std::string cellText;
    CalcCellBordersFromHTML(&Context(), table, &cellText);
    const std::string added = TableOptionAdditions(&Context(), table);
    EXPECT_EQ(added, std::string(c.begins) + cellText) << c.table;
    FreeImportChain(&Context());
    // The walk runs the table's start and end, so the checks after it see the options once the
    // table is closed.
    Walk(page->parse.root->content, 2);
    EXPECT_STREQ(Context().options.get(), c.options) << "the additions hold for the build only";
    EXPECT_EQ(Context().tableOptions, nullptr);
  }
}

// The outer table writes the plain signatures and the nested one those ending in 2, so the two
// levels can be counted apart in one chain.
TEST_F(TableStepTest, LevelsGridsAndColumnGroups) {
  auto page = Import("<table><colgroup><col width=100></colgroup><tr><td>a<table><tr><td>n</td><td>m</td></tr>"
                     "</table></td></tr></table>");
  EXPECT_EQ(Records(SigTableBegin).size(), 1u);
  EXPECT_EQ(Records(SigTableBegin2).size(), 1u);
  EXPECT_EQ(Records(SigTableCell2).size(), 2u);
  EXPECT_EQ(Records(SigTableEnd2).size(), 1u);
  EXPECT_EQ(Records(SigTableExtension).at(0)->data[8], 1) << "rows counted from the first row";
  // Both table ends have run by now, which brings the level back to 0, yet the grid of level 2 can
  // still be fetched.
  EXPECT_EQ(Context().tableLevel, 0u);
  EXPECT_NE(TableGridAtLevel(&Context(), 2), nullptr);
  // CellText passes through the nested table, whose cells have another signature and so don't end
  // the outer cell: "a", then "n" and "m".
  EXPECT_EQ(CellText(0, 0), "anm");
}

// Word 6 of the paragraph definition holds 0 for left, 1 for right, 2 for justified and 3 for
// centred. The align attribute wins over text-align on the same cell, and the cell's
// vertical-align wins over its row's valign. Top alignment sets neither flag.
TEST_F(TableStepTest, JustificationAndVerticalAlignment) {
  struct Case {
    const char* row;
    const char* cell;
    std::uint16_t justify;
    std::uint8_t valign;  // flags 0x20 and 0x80
  } cases[] = {
      {"", "align=CENTER", 3, 0},
      {"", "align=left", 0, 0},
      {"", "align=right style='text-align:center'", 1, 0},
      {"", "style='text-align:justify'", 2, 0},
      {"valign=bottom", "", 0, 0x80},
      {"valign=bottom", "style='vertical-align:middle'", 0, 0x20},
      {"", "valign=top", 0, 0},
  };
  for (const Case& c : cases) {
    FreeImportChain(&Context());
    auto page = Import(std::string("<table><tr ") + c.row + "><td " + c.cell + ">a</td></tr></table>");
    RecordNode* cell = Cell(0, 0);
    ASSERT_NE(cell, nullptr) << c.cell;
    EXPECT_EQ(Word(CellPab(cell), 6), c.justify) << c.row << " " << c.cell;
    EXPECT_EQ(cell->data[11] & 0xA0, c.valign) << c.row << " " << c.cell;
  }
}

// The content of a spanning cell is stored at the bottom right corner of its area. Here the area
// covers rows 0 and 1 and columns 0 and 1, so "a" and both span counts are found at 1,1.
TEST_F(TableStepTest, SpanningCellAndTheCellsAfterIt) {
  auto page = Import("<table><tr><td colspan=2 rowspan=2 style='border-width:2px;vertical-align:bottom'>a</td>"
                     "<td>b</td></tr><tr><td>c</td></tr></table>");
  RecordNode* corner = Cell(1, 1);
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->data[14], 2);
  EXPECT_EQ(corner->data[15], 2);
  EXPECT_EQ(Word(corner, 12), 0x2222);
  EXPECT_EQ(CellText(1, 1), "a");
  // The covered cells to the left of the corner's column repeat its borders and its bottom
  // alignment.
  for (auto [r, c] : {std::pair{0u, 0u}, std::pair{1u, 0u}}) {
    EXPECT_EQ(Word(Cell(r, c), 12), 0x2222) << r << "," << c;
    EXPECT_EQ(Cell(r, c)->data[11] & 0x80, 0x80) << r << "," << c;
  }
  EXPECT_EQ(Word(Cell(0, 1), 12), 0) << "the same column is not covered";
  // The cells after the area take the next free columns.
  EXPECT_EQ(CellText(0, 2), "b");
  // Row 1 has a single td in the source, but columns 0 and 1 are taken by the span from above, so
  // "c" lands in column 2.
  EXPECT_EQ(CellText(1, 2), "c");
  // The covered cells carry different flag bits: 0x08 in the upper row, 0x04 in the row that holds
  // the corner.
  EXPECT_EQ(Cell(0, 0)->data[11] & 0x08, 0x08);
  EXPECT_EQ(Cell(1, 0)->data[11] & 0x04, 0x04);
}

// The code adds 1 for a column scope and 2 for a row scope, so 'row col' gives 3. The group scopes
// count like their plain forms, and a th with no scope counts as a column header.
TEST_F(TableStepTest, HeaderScopes) {
  struct Case {
    const char* cell;
    int code;  // 0: no scope record
  } cases[] = {{"<th scope=row>", 2}, {"<th>", 1},          {"<td>", 0},
               {"<th scope=rowgroup>", 2}, {"<th scope=colgroup>", 1}, {"<th scope='row col'>", 3}};
  for (const Case& c : cases) {
    FreeImportChain(&Context());
    auto page = Import(std::string("<table><tr>") + c.cell + "a</td></tr></table>");
    const auto scopes = Records(kSigHeaderScope);
    if (c.code == 0) {
      EXPECT_TRUE(scopes.empty()) << c.cell;
      continue;
    }
    ASSERT_EQ(scopes.size(), 1u) << c.cell;
    EXPECT_EQ(scopes[0]->length, 20u);
    EXPECT_EQ(GetU32(scopes[0]->data, 12), static_cast<std::uint32_t>(c.code)) << c.cell;
    // This value is the same for each scope code.
    EXPECT_EQ(GetU32(scopes[0]->data, 16), 0x0026FF7Bu);
    // The cell's text goes in ahead of the scope record.
    EXPECT_EQ(CellText(0, 0), "a");
    const auto records = Records();
    // A run's text starts at byte 8, so a length of 8 means an empty run, which is passed over
    // here.
    auto text = std::find_if(records.begin(), records.end(),
                             [](RecordNode* r) { return r->signature == SigTextRun && r->length > 8; });
    // Both searches use the one vector, since Records() builds a new one at each call and
    // iterators of two vectors can't be compared. If no run had text, the first search would give
    // end() and the comparison below would fail.
    auto scope = std::find(records.begin(), records.end(), scopes[0]);
    EXPECT_LT(text, scope) << c.cell;
  }
}

TEST_F(TableStepTest, TabRowOfATabbedTableWritesNothing) {
  auto page = Import("<table><tr><td><table><tr><td><font size=4>x</font>Tab</td></tr></table></td></tr>"
                     "<tr><td>body</td></tr></table>");
  EXPECT_EQ(Records(SigTableExtension).at(0)->data[20], 4);
  // The row holding the inner table takes no place in the grid, so the second tr is row 0.
  EXPECT_EQ(CellText(0, 0), "body");
  // Looking at the whole chain also catches tab text written outside the cell that was just read.
  for (RecordNode* r : Records(SigTextRun))
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->data) + 8, r->length - 8).find("Tab"), std::string::npos);
}

// Thin, medium and thick become 1, 2 and 4, and pixel widths are capped at 15, the most one hex
// digit can hold: 40px gives F. A border-top of none leaves the width from the table's border
// attribute in place.
TEST_F(TableStepTest, CellBorderWidths) {
  struct Case {
    const char* table;
    const char* cell;
    // One hex digit for each side; the top is the second digit from the left, so 3px on top alone
    // is 0x0300.
    std::uint16_t word;
    std::uint32_t set;
  } cases[] = {
      {"", "style='border-top-width:thick'", 0x0400, 1},
      {"", "style='border-top-width:medium'", 0x0200, 1},
      {"", "style='border-top-width:thin'", 0x0100, 1},
      {"", "style='border-top-width:3px'", 0x0300, 1},
      {"", "style='border-top-width:0'", 0x0000, 1},
      // The side's width follows from its shorthand, as the style lookups give it.
      {"", "style='border-top:2px solid red'", 0x0200, 1},
      {"border=1", "style='border-top:none'", 0x1111, 1},
      {"border=2", "", 0x2222, 1},
      {"border=''", "", 0x1111, 1},
      {"", "style='border-top-width:40px'", 0x0F00, 1},
      {"", "style='border-top-width:65535px'", 0x0F00, 1},
  };
  for (const Case& c : cases) {
    FreeImportChain(&Context());
    auto page = Import(std::string("<table ") + c.table + "><tr><td " + c.cell + ">a</td></tr></table>");
    ASSERT_NE(Cell(0, 0), nullptr) << c.cell;
    EXPECT_EQ(Word(Cell(0, 0), 12), c.word) << c.table << " " << c.cell;
    // The flag is 1 even for a width of 0, so it doesn't tell whether a border shows.
    EXPECT_EQ(Context().cellBorderSet, c.set) << c.table << " " << c.cell;
  }
}

TEST_F(TableStepTest, NeighbourBorderAndRightMargin) {
  auto page = Import("<table><tr><td style='border-right-width:none'>a</td><td style='border-left-width:3px'>b</td>"
                     "</tr></table>");
  // The digit under 0x00F0 is the right side. The first cell has no width of its own there, so the
  // 3px left border of its neighbour fills it.
  EXPECT_EQ(Word(Cell(0, 0), 12) & 0x00F0, 0x0030);
  FreeImportChain(&Context());
  auto right = Import("<table><tr><td align=right>a</td></tr></table>");
  RecordNode* pab = CellPab(Cell(0, 0));
  // The mask takes in two flags: 0x0080 has to be set and 0x0400 clear.
  EXPECT_EQ(Word(pab, 68) & 0x0480, 0x0080);
  EXPECT_EQ(Word(pab, 82), 99);
}

// Direction is 2 for "to bottom" and 1 otherwise. With no direction given, the first colour stays
// empty. A second hex colour is taken when a stop such as 50% follows it, and without one the
// default is used. Commas inside rgb() don't split the value, a blank before the separating comma
// stays in the first colour, and an overlong first colour is cut.
TEST_F(TableStepTest, GradientTexts) {
  struct Case {
    const char* value;
    const char* first;
    const char* second;
    int direction;
  } cases[] = {
      {"linear-gradient(to bottom, #ff0000, #0000ff 100%)", "#ff0000", "#0000ff", 2},
      {"linear-gradient(to right, #ff0000, #0000ff)", "#ff0000", "#ffffff", 1},
      {"linear-gradient(to right, rgb(255,0,0), #00ff00 50%)", "rgb(255,0,0)", "#00ff00", 1},
      {"linear-gradient(#ff0000, #0000ff)", "", "#ffffff", 1},
      {"linear-gradient(to right, rgb(255,0,0) , rgb(0, 0, 255))", "rgb(255,0,0) ", "rgb(0, 0, 255)", 1},
      {"linear-gradient(to right, #aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa, red;", "#aaaaaaaaaaaaaaaaaaaaaaaaaaaa", "red", 1},
  };
  for (const Case& c : cases) {
    // Fresh values for each case keep an earlier case's colours from passing for this one's.
    TableStepValues v;
    ReadGradientText(c.value, "#ffffff", &v);
    EXPECT_STREQ(v.firstColour, c.first) << c.value;
    EXPECT_STREQ(v.secondColour, c.second) << c.value;
    EXPECT_EQ(v.direction, c.direction) << c.value;
  }
}

// On one cell bgcolor wins over background-color, and the table's style wins over the row's
// bgcolor. A plain colour in the background shorthand gives no record, though a gradient there
// does. A gradient sets 0x10, and one running to the right sets 0x40 too.
TEST_F(TableStepTest, CellColours) {
  struct Case {
    const char* table;
    const char* row;
    const char* cell;
    const char* colour;  // null: no colour record
    std::uint8_t flags;  // 0x10 and 0x40
  } cases[] = {
      {"", "", "style='background:linear-gradient(to bottom, #ff0000, #0000ff 100%)'", "#ff0000", 0x10},
      {"", "", "style='background:linear-gradient(to right, #ff0000, #0000ff)'", "#ff0000", 0x50},
      {"", "", "bgcolor=blue style='background-color:red'", "blue", 0},
      {"style='background-color:green'", "bgcolor=yellow", "", "green", 0},
      {"bgcolor=yellow", "", "", "yellow", 0},
      {"", "", "style='background-color:transparent'", nullptr, 0},
      {"", "", "style='background:red'", nullptr, 0},
  };
  for (const Case& c : cases) {
    FreeImportChain(&Context());
    auto page = Import(std::string("<table ") + c.table + "><tr " + c.row + "><td " + c.cell + ">a</td></tr></table>");
    RecordNode* cell = Cell(0, 0);
    ASSERT_NE(cell, nullptr) << c.cell;
    const auto colours = Records(SigColor2);
    // Checked ahead of the early continue, so that cases without a colour record are covered as
    // well.
    EXPECT_EQ(CellText(0, 0), "a") << c.cell;
    if (c.colour == nullptr) {
      EXPECT_TRUE(colours.empty()) << c.cell;
      continue;
    }
    ASSERT_EQ(colours.size(), 1u) << c.cell;
    EXPECT_EQ(colours[0]->length, 14u);
    EXPECT_EQ(Word(cell, 16), PaletteIndex(c.colour)) << c.cell;
    EXPECT_EQ(cell->data[11] & 0x50, c.flags) << c.cell;
    // The colour record has its own gradient bit, which has to agree with the cell's flags.
    EXPECT_EQ((Word(colours[0], 2) & 0x10) != 0, c.flags != 0) << c.cell;
  }
}

TEST_F(TableStepTest, BackgroundImagesAndContentIds) {
  auto page = Import("<table><tr><td style='background-image:url(pic.png);background-repeat:no-repeat'>a</td>"
                     "<td style='background:url(cid:part1)'>b</td></tr></table>");
  const auto attributes = Records(kSigCellHtmlAttributes);
  ASSERT_EQ(attributes.size(), 1u);
  const std::string style = "background: url(pic.png) no-repeat;";
  // The style text is 35 bytes long and starts at byte 26, so the record's length word is 61 and
  // word 8 is 35.
  EXPECT_EQ(Word(attributes[0], 2), 26 + style.size());
  EXPECT_EQ(Word(attributes[0], 8), style.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(attributes[0]->data) + 26, style.size()), style);
  const auto links = Records(kSigResourceLink);
  ASSERT_EQ(links.size(), 1u);
  // The id is stored without its "cid:" prefix, which leaves 5 bytes.
  EXPECT_EQ(Word(links[0], 12), 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(links[0]->data) + 36, 5), "part1");
  EXPECT_EQ(CellText(0, 0), "a");
  // Texts that do not fit the scratch areas write no record; a long id
  // that fits is kept whole.
  FreeImportChain(&Context());
  // 5000 characters are too many for either kind of record, while 4000 still fit a resource link.
  const std::string longUrl(5000, 'u'), longId(4000, 'i');
  auto big = Import("<table><tr><td style='background-image:url(" + longUrl + ")'>a</td><td style='background:url(cid:" +
                    longId + ")'>b</td><td style='background:url(cid:" + longUrl + ")'>c</td></tr></table>");
  EXPECT_TRUE(Records(kSigCellHtmlAttributes).empty());
  ASSERT_EQ(Records(kSigResourceLink).size(), 1u);
  EXPECT_EQ(Word(Records(kSigResourceLink)[0], 12), 4000);
}

// With colspan=2 the content sits in column 1 and column 0 is the covered cell, which needs a
// colour record of its own.
TEST_F(TableStepTest, CoveredCellGetsTheColour) {
  auto page = Import("<table><tr><td colspan=2 bgcolor=red>a</td></tr><tr><td>b</td><td>c</td></tr></table>");
  RecordNode* corner = Cell(0, 1);
  RecordNode* covered = Cell(0, 0);
  ASSERT_NE(corner, nullptr);
  ASSERT_NE(covered, nullptr);
  EXPECT_EQ(Records(SigColor2).size(), 2u);
  // The covered cell's copy ends its content, before the next cell.
  EXPECT_EQ(corner->previous->signature, SigColor2);
  EXPECT_EQ(CellText(0, 1), "a");
  EXPECT_EQ(CellText(1, 0), "b");
  EXPECT_EQ(CellText(1, 1), "c");
}

// Flag 4 marks a width in percent. Other widths are multiplied by 15, whether px or em: 200px
// gives 3000 and 10em gives 150. Heights drop their fraction first, so 1.5px gives 15. Only the
// value "noshade" adds 8, turning 5 into 13.
TEST_F(TableStepTest, HorizontalRules) {
  struct Case {
    const char* hr;
    std::uint32_t flags;
    std::uint16_t width, height;
  } cases[] = {
      {"<hr>", 5, 100, 25},
      {"<hr style='height:2px'>", 5, 100, 30},
      {"<hr style='height:1.5px'>", 5, 100, 15},
      {"<hr style='width:50%'>", 5, 50, 25},
      {"<hr style='width:200px'>", 1, 3000, 25},
      {"<hr style='width:10em'>", 1, 150, 25},
      {"<hr noshade=noshade>", 13, 100, 25},
      {"<hr noshade=x>", 5, 100, 25},
      {"<hr class=rtsection>", 5, 100, 25},
      {"<hr style='background:red'>", 5, 100, 25},
  };
  for (const Case& c : cases) {
    FreeImportChain(&Context());
    auto page = Import(c.hr);
    EXPECT_EQ(Signatures(), (std::vector<std::uint16_t>{SigTextRun, SigHorizontalRule, SigTextRun})) << c.hr;
    const auto rules = Records(SigHorizontalRule);
    ASSERT_EQ(rules.size(), 1u) << c.hr;
    EXPECT_EQ(GetU32(rules[0]->data, 4), c.flags) << c.hr;
    EXPECT_EQ(Word(rules[0], 8), c.width) << c.hr;
    EXPECT_EQ(Word(rules[0], 10), c.height) << c.hr;
    // Without a colour, word 12 is 0 and word 14 is 65535; a plain colour in the background
    // shorthand changes neither.
    EXPECT_EQ(Word(rules[0], 12), 0) << c.hr;
    EXPECT_EQ(Word(rules[0], 14), 65535) << c.hr;
  }
  FreeImportChain(&Context());
  // This class drops the rule together with the text runs around it, whereas "rtsection" in the
  // cases above still gives a full rule.
  auto section = Import("<hr class=RTSectionLine>");
  EXPECT_TRUE(Records().empty());
}

// A coloured rule is wrapped with its colour record in a begin and end pair. The first rule takes
// 6 records and the second 5, as they share the text run between them.
TEST_F(TableStepTest, ColouredAndGradientRules) {
  auto page = Import("<hr style='background-color:red'><hr style='background:linear-gradient(to right, red, #0000ff 100%)'>");
  const auto sigs = Signatures();
  // The second rule's first empty run takes the place of the first's last.
  EXPECT_EQ(sigs, (std::vector<std::uint16_t>{SigTextRun, SigBegin, SigHorizontalRule, SigColor, SigEnd, SigTextRun,
                                              SigBegin, SigHorizontalRule, SigColor, SigEnd, SigTextRun}));
  const auto rules = Records(SigHorizontalRule);
  const auto colours = Records(SigColor);
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(Word(rules[0], 12), PaletteIndex("red"));
  EXPECT_EQ(Word(rules[0], 14), 65535);
  EXPECT_EQ(colours[0]->data[4], 0xFF);
  EXPECT_EQ(colours[0]->data[5], 0);
  EXPECT_EQ(GetU32(rules[1]->data, 4) & 2, 2u);
  // A gradient puts its second colour in word 14, which stays 65535 for a plain colour.
  EXPECT_EQ(Word(rules[1], 14), PaletteIndex("#0000ff"));
  EXPECT_EQ(Word(colours[1], 2) & 0x10, 0x10);
  EXPECT_EQ(colours[1]->data[12], 0xFF);
  // Each rule's colour flags start afresh: the first rule's flag word is
  // the one its own parse gave.
  EXPECT_EQ(Word(colours[0], 2) & 0x10, 0);
}

}  // namespace
}  // namespace vorta
