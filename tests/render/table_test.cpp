// Tables rendered through the record loop: the HTML parses strictly with
// html5lib, every row covers the table's columns and no id occurs twice.
#include <gtest/gtest.h>

#include <functional>

#include "render/styles/colour_contrast.h"
#include "render/base/table_nav.h"
#include "table_fixture.h"
#include "tests/support/text_count.h"

namespace vorta {
namespace {

// Shared steps for the table tests: a case builds its records, RenderChecked turns them into HTML
// and runs the html5lib script on it, and Text reduces the HTML to the cell texts in document
// order.
class Tables : public RenderFixture {
 protected:
  // Renders, checks strictly and answers the HTML.
  std::string RenderChecked(RecordList& r, const std::string& columns) {
    // The checks here are EXPECT, not ASSERT, because a fatal gtest assertion can only stand in a
    // function returning void. After a failed render the HTML is therefore still parsed and
    // returned.
    EXPECT_EQ(Render(r), 0);
    const std::string html = Pending();
    const std::string path = TempPath("table.html");
    WriteFile(path, html);
    std::string out;
    // The columns string lists the expected width of the tables by start tag, as in "1,1" for two
    // one-column tables. When it is empty the script checks strict parsing and duplicate ids
    // alone. A parse error raises and fails the exit status.
    EXPECT_EQ(Python(kTableCheck, path + " " + columns, &out), 0) << out;
    // Coverage and id problems are printed with exit status 0, so the output has to be compared as
    // well.
    EXPECT_EQ(out, "ok\n") << html;
    return html;
  }
  // The body text without the line feeds between rows.
  std::string Text(const std::string& html) {
    std::string text = Check(html);
    // Line feeds go wherever they stand, so texts of neighbouring cells run together: "0,0" and
    // "0,1" read as "0,00,1".
    std::erase(text, '\n');
    return text;
  }
};

TEST_F(Tables, PlainGridRendersEndToEnd) {
  Prepare("");
  WriteHead(kHtmlHead);
  RecordList r;
  r.paragraph();
  r.text("before");
  AddGrid(r, 2, 3);
  r.paragraph();
  r.text("after");
  const std::string html = RenderChecked(r, "3");
  // 1440 twips are one inch, which is 96 CSS pixels, hence 96px for a column of the grid.
  EXPECT_NE(html.find("<colgroup><col style=\"width:96px;\">"), std::string::npos) << html;
  EXPECT_EQ(Text(html), "before0,00,10,21,01,11,2after");
}

// Merged cells: the record holding a span stands at its last row and
// column; the cells it covers carry the covered flags.
TEST_F(Tables, MergedCellsCoverTheirColumns) {
  struct Case {
    const char* name;
    int rows, columns;
    // Fields run row, column, left, right, borders, flags, wideBorders, rowSpan, columnSpan. {0,
    // 1, 1440, 2880, 0, 0, 0, 1, 2} is thus the cell at row 0, column 1 that spans one row and two
    // columns, reaching back to column 0.
    std::vector<CellSpec> cells;
    // HTML puts a spanning cell at its top left, so its text comes earlier than its record. In
    // "2x2 in 3x3" the record at 1,1 is written in the first row, before 0,2, and the text starts
    // "1,10,2".
    const char* text;
    // For the wholly covered row, both cells of row 1 are written in row 0 with a span of two. Row
    // 1 then has no cells of its own but must still appear as an empty tr, or the spans would run
    // into the wrong row.
    const char* fragment;
  } cases[] = {
      {"top row merged", 2, 2,
       {{0, 0, 0, 1440, 0, cell_flag::kHCovered}, {0, 1, 1440, 2880, 0, 0, 0, 1, 2}, {1, 0, 0, 1440}, {1, 1, 1440, 2880}},
       "0,11,01,1", "colspan='2'"},
      {"left column merged", 2, 2,
       {{0, 0, 0, 1440, 0, cell_flag::kVCovered}, {0, 1, 1440, 2880}, {1, 0, 0, 1440, 0, 0, 0, 2, 1}, {1, 1, 1440, 2880}},
       "1,00,11,1", "rowspan='2'"},
      {"2x2 in 3x3", 3, 3,
       {{0, 0, 0, 1440, 0, cell_flag::kCovered}, {0, 1, 1440, 2880, 0, cell_flag::kCovered}, {0, 2, 2880, 4320},
        {1, 0, 0, 1440, 0, cell_flag::kCovered}, {1, 1, 1440, 2880, 0, 0, 0, 2, 2}, {1, 2, 2880, 4320},
        {2, 0, 0, 1440}, {2, 1, 1440, 2880}, {2, 2, 2880, 4320}},
       "1,10,21,22,02,12,2", "rowspan='2'"},
      // As the chunk's MergeCells marks them: the rows above the last
      // covered from below, the last row's cells covered from the right.
      {"2x2 merged by rows", 3, 3,
       {{0, 0, 0, 1440, 0, cell_flag::kVCovered}, {0, 1, 1440, 2880, 0, cell_flag::kVCovered}, {0, 2, 2880, 4320},
        {1, 0, 0, 1440, 0, cell_flag::kHCovered}, {1, 1, 1440, 2880, 0, 0, 0, 2, 2}, {1, 2, 2880, 4320},
        {2, 0, 0, 1440}, {2, 1, 1440, 2880}, {2, 2, 2880, 4320}},
       "1,10,21,22,02,12,2", "colspan='2' rowspan='2'"},
      {"3x1 column", 3, 2,
       {{0, 0, 0, 1440, 0, cell_flag::kVCovered}, {0, 1, 1440, 2880}, {1, 0, 0, 1440, 0, cell_flag::kVCovered},
        {1, 1, 1440, 2880}, {2, 0, 0, 1440, 0, 0, 0, 3, 1}, {2, 1, 1440, 2880}},
       "2,00,11,12,1", "rowspan='3'"},
      {"wholly covered row", 3, 2,
       {{0, 0, 0, 1440, 0, cell_flag::kVCovered}, {0, 1, 1440, 2880, 0, cell_flag::kVCovered},
        {1, 0, 0, 1440, 0, 0, 0, 2, 1}, {1, 1, 1440, 2880, 0, 0, 0, 2, 1}, {2, 0, 0, 1440}, {2, 1, 1440, 2880}},
       "1,01,12,02,1", "<tr></tr>"},
  };
  for (const Case& k : cases) {
    Prepare("");
    WriteHead(kHtmlHead);
    RecordList r;
    AddTableBegin(r);
    for (const CellSpec& s : k.cells) {
      AddCell(r, s);
      // Text is added only where no bit of kCovered is set, so the expected string names just the
      // cells that are written out.
      if ((s.flags & cell_flag::kCovered) == 0) r.text(std::to_string(s.row) + "," + std::to_string(s.column));
    }
    AddTableEnd(r);
    const std::string html = RenderChecked(r, std::to_string(k.columns));
    EXPECT_EQ(Text(html), k.text) << k.name << "\n" << html;
    EXPECT_NE(html.find(k.fragment), std::string::npos) << k.name << "\n" << html;
  }
}

TEST_F(Tables, NestingTwelveDeepKeepsIdsApart) {
  Prepare("AutoTag=All");
  WriteHead(kHtmlHead);
  RecordList r;
  const int depth = 12;
  // Each table begins inside the open cell of the one before it. No end record is added until all
  // twelve are open, so the ends in the next loop close them from the innermost outwards.
  for (int i = 0; i < depth; ++i) {
    AddTableBegin(r);
    AddCell(r, CellSpec{});
    r.text("L" + std::to_string(i));
  }
  for (int i = 0; i < depth; ++i) AddTableEnd(r);
  const std::string html = RenderChecked(r, "1,1,1,1,1,1,1,1,1,1,1,1");
  // The innermost table carries depth 12 in its id. Cell ids count rows and columns from 1, while
  // the row and column of a CellSpec count from 0.
  EXPECT_NE(html.find("id='n12tbl12'"), std::string::npos) << html;
  EXPECT_NE(html.find("id='n11tbl11_r1_c1'"), std::string::npos) << html;
  EXPECT_EQ(test::Occurrences(html, "</table>"), 12u);
}

TEST_F(Tables, BadRecordsNeverLeaveATableOpen) {
  struct Case {
    const char* name;
    std::function<void(RecordList&)> build;
    const char* text = nullptr;  // the body text, when the case fixes it
  } cases[] = {
      {"short cell", [](RecordList& r) {
         AddTableBegin(r);
         // Three bytes stand where AddCell writes sixteen, so the record ends before its
         // positions, borders and spans.
         r.addShort(164, std::string(3, '\0'));
         r.text("x");
         AddTableEnd(r);
       }},
      {"span past the edge", [](RecordList& r) {
         AddTableBegin(r);
         AddCell(r, CellSpec{0, 0, 0, 1440, 0, cell_flag::kCovered});
         // A span is counted back from its last row and column. Nine rows and nine columns ending
         // at row 0, column 1 would start at row -8, column -7, outside the table.
         AddCell(r, CellSpec{0, 1, 1440, 2880, 0, 0, 0, 9, 9});
         r.text("x");
         AddTableEnd(r);
       }},
      {"missing text property", [](RecordList& r) {
         AddTableBegin(r);
         AddCell(r, CellSpec{});
         // All four bytes are 7, and the list adds no property record for this one to find. The
         // texts of both cells and the paragraph behind the table must come out all the same.
         r.add(111, std::string(4, '\x07'));
         r.text("x");
         AddCell(r, CellSpec{0, 1, 1440, 2880});
         r.text("y");
         AddTableEnd(r);
         r.paragraph();
         r.text("after");
       },
       "xyafter"},
      {"no end record", [](RecordList& r) {
         // The records stop inside the open cell, so the closing tag has to come from the end of
         // the run and not from an end record.
         AddTableBegin(r);
         AddCell(r, CellSpec{});
         r.text("x");
       }},
  };
  for (const Case& k : cases) {
    Prepare("");
    WriteHead(kHtmlHead);
    RecordList r;
    k.build(r);
    // The status is not checked, since this test is about the HTML left behind, whether or not a
    // case counts as an error.
    Render(r);
    const std::string html = Pending();
    // The opening tag is counted without its closing bracket because it may carry attributes.
    EXPECT_EQ(test::Occurrences(html, "<table"), test::Occurrences(html, "</table>")) << k.name << "\n" << html;
    // Text runs for every case, so the document goes through Check even where no text is fixed.
    const std::string text = Text(html);
    if (k.text != nullptr) {
      EXPECT_EQ(text, k.text) << k.name;
    }
  }
}

// A range that starts inside a table gets a table of its own around it.
TEST_F(Tables, CellRunStartingInsideATableIsWrapped) {
  Prepare("EncapsulateTable=Yes");
  WriteHead(kHtmlHead);
  RecordList r;
  AddTableBegin(r);
  AddCell(r, CellSpec{});
  r.text("a");
  // The node is kept because the run is to start at this record, past the begin record and the
  // first cell.
  RecordNode* second = AddCell(r, CellSpec{0, 1, 1440, 2880});
  r.text("b");
  AddTableEnd(r);
  r.paragraph();
  r.text("after");
  // The range is set by hand and ProcessXMLStream called directly, in place of the Render helper
  // the other tests use. The first cell's "a" lies before the range and is missing from the
  // expected text, while a table must still open around "b".
  context_->run.currentRecord = second;
  context_->run.lastRecord = r.last();
  ASSERT_EQ(ProcessXMLStream(context_.get(), 0, 0, 0), 0);
  const std::string html = Pending();
  EXPECT_NE(html.find("<table id='tbl0'"), std::string::npos) << html;
  EXPECT_EQ(test::Occurrences(html, "<table"), test::Occurrences(html, "</table>")) << html;
  EXPECT_EQ(Text(html), "bafter");
}

TEST_F(Tables, WidthsAndBorders) {
  struct Case {
    const char* options;
    // As the fragments show, 0x0001 gives a width of 100%, 0x0010 the right-to-left direction and
    // 0x1000 a centring div around the table.
    std::uint16_t tableFlags;
    std::uint8_t borders;
    // The two cells are 1440 twips wide each, so a table without the full-width flag comes to 2 x
    // 96 = 192px. With StandardFontTags=Yes the width moves from the style into an attribute.
    const char* fragment;
  } cases[] = {
      {"", 0, 0, " border='0'"},
      {"", 0, 0x55, " border='1'"},
      {"CSSBorders=Yes", 0, 0x55, "border-collapse:collapse;"},
      {"CSSBorders=Yes", 0, 0x55 | 0x80, " class='brdr"},
      {"", 0x0001, 0, "width:100%;"},
      {"", 0, 0, "width:192px;"},
      {"StandardFontTags=Yes", 0x0001, 0, " width='100%'"},
      {"", 0x0010, 0, " dir='rtl'"},
      {"", 0x1000, 0, "<div align='center'><table"},
  };
  for (const Case& k : cases) {
    Prepare(k.options);
    WriteHead(kHtmlHead);
    RecordList r;
    AddTableBegin(r, k.tableFlags);
    for (int j = 0; j < 2; ++j) {
      CellSpec s;
      s.column = static_cast<std::uint8_t>(j), s.left = static_cast<std::uint16_t>(1440 * j);
      s.right = static_cast<std::uint16_t>(1440 * (j + 1)), s.borders = k.borders;
      AddCell(r, s);
      r.text("c");
    }
    AddTableEnd(r);
    const std::string html = RenderChecked(r, "2");
    EXPECT_NE(html.find(k.fragment), std::string::npos) << k.options << " " << k.fragment << "\n" << html;
  }
}

// A cell holding a record whose handler fails without taking it (a
// hotspot, not built here) ends the walk there, as outside tables, rather
// than offering the record to the cell's content again and again.
// The text a passthrough run delivers.
std::string g_passthru;
// The callback gets a length, and append uses it rather than looking for a terminator. The pieces
// gather in a global because the context argument is not used to reach the test; 0 reports
// success.
Status CollectPassthru(RenderContext*, const char* text, std::uint32_t length) {
  g_passthru.append(text, length);
  return 0;
}

TEST_F(Tables, AFailingHandlerInACellEndsTheWalk) {
  Prepare("");
  WriteHead(kHtmlHead);
  RecordList r;
  r.text("before");
  AddTableBegin(r);
  CellSpec s;
  s.right = 1440;
  AddCell(r, s);
  r.text("cell");
  // A field of a passthrough run whose record target is missing: its
  // handler fails after taking its group; the failure is kept and the
  // table goes on after the group.
  r.begin(0xFF8A);
  r.add(0xFF8A, std::string(36, '\0'));
  r.end(0xFF8A);
  r.text("never");
  AddTableEnd(r);
  r.text("after");
  // The string outlives a single run, so it is emptied before the callback is installed.
  g_passthru.clear();
  context_->run.passthruOperation = 2;
  context_->run.writePassthru = CollectPassthru;
  // The run as a whole reports 0. The failure of the one handler is found in work->handlerStatus
  // instead.
  EXPECT_EQ(Render(r), 0);
  ASSERT_NE(context_->run.work, nullptr);
  EXPECT_NE(context_->run.work->handlerStatus, 0);
  // Part of the output has gone to the callback and the rest is still pending, so the two are
  // joined in that order before the text is taken. "after" stands behind the table and shows that
  // the walk went past the failed group.
  const std::string text = Text(g_passthru + Pending());
  EXPECT_NE(text.find("cell"), std::string::npos) << text;
  EXPECT_NE(text.find("after"), std::string::npos) << text;
}

TEST(ColourContrast, FormsAndRatios) {
  // The odd components make a mix-up visible: neither the nines of the record without a colour nor
  // the 1, 2, 3 of the system colour may reach the output.
  const ColourRecord none{colour_flag::kNone, 9, 9, 9}, system{colour_flag::kSystem, 1, 2, 3};
  const ColourRecord both{colour_flag::kNone | colour_flag::kSystem, 0, 0, 0}, own{0, 10, 20, 30};
  struct Case {
    ColourRecord record;
    bool transparent;
    std::uint32_t fallback;
    const char* text;
  } cases[] = {
      {none, true, 0x0000FF, "rgba(255,0,0,0)"}, {none, false, 0x0000FF, "rgb(255,0,0)"},
      {system, true, 0, "rgb(240,240,240)"},     {both, false, 0x00FF00, "rgb(0,255,0)"},
      {own, true, 0, "rgb(10,20,30)"},
  };
  // A colour value holds red in its low byte, so the fallback 0x0000FF prints as rgb(255,0,0).
  // With kNone the fallback is used, with alpha 0 if transparency is allowed. When both flags are
  // set kNone wins, which gives rgb(0,255,0) from 0x00FF00.
  for (const Case& k : cases) EXPECT_EQ(FormatCssColor(k.record, k.transparent, k.fallback), k.text);
  // Black against white gives 256 in either order, and equal colours give 1. This is not the scale
  // of the web accessibility guidelines, whose highest ratio is 21.
  EXPECT_DOUBLE_EQ(ContrastRatio(0, 0, 0, 255, 255, 255), 256.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(255, 255, 255, 0, 0, 0), 256.0);
  EXPECT_DOUBLE_EQ(ContrastOfColorValues(0x123456, 0x123456), 1.0);
  EXPECT_TRUE(IsReddishRgb(200, 90, 100));
  // Green and blue add up to 201 here, one more than red. In the line before they add up to 190,
  // which stays below 200.
  EXPECT_FALSE(IsReddishRgb(200, 100, 101));
  // The shift binds tighter than the or, so the value is blue 200, green 100 and red 90.
  EXPECT_TRUE(IsBluishColor(0xC80000 | 0x5A | 0x64 << 8));
  EXPECT_DOUBLE_EQ(ContrastOfColorValueAndRgb(0x000000, 255, 255, 255), 256.0);
  // 0x123456 splits into red 0x56, green 0x34 and blue 0x12, so the same colour is compared with
  // itself.
  EXPECT_DOUBLE_EQ(ContrastOfColorValueAndRgb(0x123456, 0x56, 0x34, 0x12), 1.0);
  EXPECT_TRUE(IsReddishColor(0x6400C8 | 0x5A << 8));   // red 200, green 90, blue 100
  EXPECT_FALSE(IsReddishColor(0x6564C8));               // green and blue over red
  EXPECT_TRUE(IsBluishRgb(90, 100, 200));
  EXPECT_FALSE(IsBluishRgb(151, 0, 255));               // red over 150
}

}  // namespace
}  // namespace vorta

namespace vorta {
namespace {

// One table of two rows and two columns with the records a case adds
// before the table and into its first cell.
struct Fixture {
  const char* name;
  const char* options;
  // May be null, like inCell; Build tests both before the call.
  std::function<void(RecordList&)> before;
  // Called for each of the four cells, so a case picks its cells by row and column itself.
  std::function<void(RecordList&, int row, int column)> inCell;
  // Each piece must occur somewhere in the HTML; their order is not checked.
  std::vector<std::string> fragments;
  std::uint16_t tableFlags = 0;
  // Applied to the cell at row 0, column 0 alone.
  std::uint8_t firstCellFlags = 0;
};

class TableFixtures : public Tables {
 protected:
  // Renders the two by two table of a case and returns its HTML without the html5lib check, which
  // is left to the caller. The head and the kind have to match: XHTML needs both its own head and
  // the kind "XHTML".
  std::string Build(const Fixture& f, const char* head = kHtmlHead, const char* kind = "HTML") {
    Prepare(f.options, kind);
    WriteHead(head);
    RecordList r;
    if (f.before) f.before(r);
    AddTableBegin(r, f.tableFlags);
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        CellSpec s;
        s.row = static_cast<std::uint8_t>(i), s.column = static_cast<std::uint8_t>(j);
        // 4320 twips are three inches or 288 pixels, the cell width that the colour case looks
        // for.
        s.left = static_cast<std::uint16_t>(4320 * j), s.right = static_cast<std::uint16_t>(4320 * (j + 1));
        if (i == 0 && j == 0) s.flags = f.firstCellFlags;
        AddCell(r, s);
        // The extra records go in after the cell record and before its text, so labels, attributes
        // and colours belong to the cell and are known when the text comes.
        if (f.inCell) f.inCell(r, i, j);
        r.text("t");
      }
    AddTableEnd(r);
    EXPECT_EQ(Render(r), 0);
    return Pending();
  }
};

TEST_F(TableFixtures, KindsColoursIdsAndSections) {
  const Fixture fixtures[] = {
      {"tabbed in CSS", "TabbedTablesInCSS=Yes", [](RecordList& r) { AddLayout(r, {.kind = 4}); },
       [](RecordList& r, int row, int column) {
         // One label per row, in its first cell, names the tab. The second row starts out hidden,
         // and the last argument of switchTab tells the two tabs apart.
         if (column == 0) AddLabel(r, "Tab " + std::to_string(row));
       },
       {"<ul class=\"RTTabUL\" id=\"tabnav\">", "onclick=\"switchTab(2, 1, 1)\"", "onclick=\"switchTab(2, 1, 2)\"",
        "id='ttbl1row2' style=\"display:none;"}},
      {"tabbed pseudo-script", "TabbedTablesInCSS=Yes PseudoJavaScript=Yes",
       [](RecordList& r) { AddLayout(r, {.kind = 4}); },
       [](RecordList& r, int, int column) {
         // With PseudoJavaScript the same call is written as a class name, its arguments joined by
         // underscores: switchTab(2, 1, 1) becomes switchTab_2_1_1.
         if (column == 0) AddLabel(r, "T");
       },
       {"class=\"switchTab_2_1_1\""}},
      {"caption table", "CaptionTablesInCSS=Yes", [](RecordList& r) { AddLayout(r, {.kind = 8}); }, nullptr,
       {"class='RTCapTbl' id='ctbl1'", "onclick=\"switchCaption(2,1,1)\"", "&lt;No&nbsp;tab&nbsp;label&gt;"}},
      {"caption table with a label font", "", [](RecordList& r) {
         AddLayout(r, {.kind = 8});
         std::string font(48, '\0');
         // The record header takes four bytes ahead of the body, so body offset 44 is record
         // offset 48.
         font[44] = 2, font[47] = 14;  // face 2, 14 points, at record offset 48
         r.add(0xFF5C, font);
       },
       nullptr, {"<tr class='RTCapTblH' id='ctblh1_1'", "font-size:14pt"}},
      {"tab header rows", "PlimLinksTabs=Yes", [](RecordList& r) { AddLayout(r, {.kind = 4}); },
       [](RecordList& r, int, int column) {
         if (column == 0) AddLabel(r, "Twenty characters ok");
       },
       {"<tr class='RTTabTR'", "&#x2302;</font>Twenty&nbsp;characters&nbsp;ok", "width:20%;"}},
      {"click table pseudo-script", "OnClickTablesInCSS=Yes PseudoJavaScript=Yes",
       [](RecordList& r) { AddLayout(r, {.kind = 1}); }, nullptr,
       {"class='RTClkTbl' id='ktbl1'", "class=\"clickTblForward_2_1_2\""}},
      {"style-bit colours by row", "", [](RecordList& r) { AddLayout(r, {.colour1 = 0x0000FF, .colour2 = 0x00FF00}); },
       nullptr, {"<td width='288' bgcolor=\"#00ff00\"", "bgcolor=\"#ff0000\""}, 0x0800},
      {"gradient cell", "CSS3=Yes", nullptr,
       [](RecordList& r, int row, int column) {
         // The gradient runs from black to white. Browsers without gradients need a solid colour
         // as well, and with no text colour set the white end is expected.
         if (row == 0 && column == 0) AddBackground(r, 0x000000, 0xFFFFFF);
       },
       {"background:linear-gradient(to bottom, rgb(0,0,0), rgb(255,255,255)); background-color:rgb(255,255,255);",
        "bgcolor=\"#ffffff\""},
       0, cell_flag::kGradient},
      {"gradient under light text", "CSS3=Yes", nullptr,
       [](RecordList& r, int row, int column) {
         if (row != 0 || column != 0) return;
         AddBackground(r, 0x000000, 0xFFFFFF);
         // The length is given because the literal holds zero bytes. White text turns the choice
         // round: the solid colour is now the black end, against which the text can be read.
         r.addShort(210, std::string("\0\0\xFF\xFF\xFF\0", 6));
       },
       {"background-color:rgb(0,0,0);", "bgcolor=\"#000000\""},
       0, cell_flag::kGradient},
      {"background image", "", nullptr,
       [](RecordList& r, int row, int column) {
         // The leading dots and both kinds of slash become underscores, and the bar with what
         // follows it is cut off. The dot of the extension stays, which gives ___sky_blue.gif.
         if (row == 0 && column == 0) AddImageRef(r, "..\\sky/blue.gif|x");
       },
       {"background-image: url(___sky_blue.gif);"}},
      {"data table with sections", "AutoTag=All", [](RecordList& r) {
         AddAttributes(r, 0xFF7A, "", "VortaDataTable=1 Caption=Totals border=2");
       },
       [](RecordList& r, int row, int column) {
         // The key stands in the first cell of a row and decides the section of the whole row: row
         // 0 goes to thead, row 1 to tbody.
         if (column == 0) AddAttributes(r, 0xFF7B, "", row == 0 ? "VortaTHEAD=Yes" : "VortaTBODY=Yes");
       },
       {" border=2", "<caption>Totals</caption>", "<thead>", "<tbody>", " id='c1'",
        "headers='c2'"}},
      {"fit to window", "", nullptr, nullptr, {"width:100%;", "<col style=\"width:50%;\">", "width='50%'"}, 0x0001},
  };
  for (const Fixture& f : fixtures) {
    const std::string html = Build(f);
    for (const std::string& piece : f.fragments)
      EXPECT_NE(html.find(piece), std::string::npos) << f.name << ": " << piece << "\n" << html;
    const std::string path = TempPath("kinds.html");
    WriteFile(path, html);
    std::string out;
    // No column counts are passed, so strict parsing and unique ids are what is checked for these
    // kinds.
    EXPECT_EQ(Python(kTableCheck, path + " ", &out), 0) << out;
    EXPECT_EQ(out, "ok\n") << f.name << "\n" << html;
  }
}

TEST_F(TableFixtures, XhtmlTablesValidate) {
  const Fixture fixtures[] = {
      {"plain", "", nullptr, nullptr, {}},
      {"borders and data ids", "CSSBorders=Yes", [](RecordList& r) { AddAttributes(r, 0xFF7A, "", "VortaDataTable=4"); },
       nullptr, {}},
  };
  // The fragments are empty because validity against the document's DTD is the whole test.
  for (const Fixture& f : fixtures) XmlLint(Build(f, kXhtmlHead, "XHTML"), "--valid");
}

}  // namespace
}  // namespace vorta

namespace vorta {
namespace {

// A background image that cannot be saved to the image directory leaves
// the cell without an image; its name never climbs out of the directory.
TEST_F(TableFixtures, BackgroundImageThatCannotBeSavedIsLeftOut) {
  // The test does not create this directory itself.
  const std::string dir = TempPath("images");
  const Fixture f{"unsaved image", nullptr, nullptr,
                  [](RecordList& r, int row, int column) {
                    if (row == 0 && column == 0) AddImageRef(r, "..\\..\\sky.gif");
                  },
                  {}};
  const std::string options = "ImageHandling=DISK ImageResourceToDisk=Yes ImageDirectory=" + dir;
  // The options hold a path known only at run time, so a copy of the case gets them. The case
  // stores a bare pointer, and the string must live until Build has used it.
  Fixture g = f;
  g.options = options.c_str();
  const std::string html = Build(g);
  EXPECT_EQ(html.find("background-image"), std::string::npos) << html;
  // Not even a part of the name may remain, in whatever form it was rewritten.
  EXPECT_EQ(html.find("sky"), std::string::npos) << html;
  // Build has already expected Render to return 0; the failed save shows up only here.
  EXPECT_NE(context_->run.work->handlerStatus, 0);
  Check(html);
}

}  // namespace
}  // namespace vorta

namespace vorta {
namespace {

// With hidden paragraphs respected, a table whose paragraphs are all hidden
// is left out whole; one visible paragraph, or none at all, keeps it.
TEST_F(Tables, TableOfHiddenParagraphsIsLeftOut) {
  struct Case {
    const char* name;
    const char* options;
    std::vector<int> cellPabs;  // per cell: the definition id referenced, 0 none
    bool shown;
  } cases[] = {
      {"all hidden", "RespectHiddenFormulas=Yes", {2, 2}, false},
      {"one visible", "RespectHiddenFormulas=Yes", {2, 1}, true},
      {"hidden not respected", "", {2, 2}, true},
      {"no references", "RespectHiddenFormulas=Yes", {0, 0}, true},
  };
  for (const Case& k : cases) {
    Prepare(k.options);
    WriteHead(kHtmlHead);
    RecordList r;
    Pab shown, hidden;
    // The flag 0x0010 marks the definition as hidden. The other one keeps its default values and
    // is referenced as 1.
    hidden.id = 2, hidden.flags = 0x0010;
    AddPab(r, shown);
    AddPab(r, hidden);
    r.paragraph();
    AddRef(r, 1);
    r.text("before");
    AddTableBegin(r);
    for (std::size_t j = 0; j < k.cellPabs.size(); ++j) {
      CellSpec s;
      s.column = static_cast<std::uint8_t>(j);
      s.left = static_cast<std::uint16_t>(1440 * j), s.right = static_cast<std::uint16_t>(1440 * (j + 1));
      AddCell(r, s);
      // A cell without a reference gets no record at all, which differs from a reference to a
      // visible paragraph. Both must keep the table.
      if (k.cellPabs[j] != 0) AddRef(r, static_cast<std::uint16_t>(k.cellPabs[j]));
      r.text("c" + std::to_string(j));
    }
    AddTableEnd(r);
    r.paragraph();
    AddRef(r, 1);
    r.text("after");
    // A table that is left out has no columns to check, so the list is empty then. With one
    // visible paragraph both columns must still be there.
    const std::string html = RenderChecked(r, k.shown ? "2" : "");
    EXPECT_EQ(html.find("<table") != std::string::npos, k.shown) << k.name << "\n" << html;
    if (!k.shown) {
      // The cell texts c0 and c1 have to vanish along with the tags.
      EXPECT_EQ(Text(html), "beforeafter") << k.name;
    }
  }
}

// With the automatic header font on, the font of a cell's last text run
// decides whether it is a header cell; the VortaTH= key then has no say.
TEST_F(Tables, AutomaticHeaderFont) {
  using Fill = std::function<void(RecordList&)>;
  // A font id of four bytes with the attributes in the second. The lambdas below hold it by
  // reference, so it is declared ahead of the cases.
  const std::string bold{1, static_cast<char>(kAttrBold), 0, 10};
  struct Case {
    const char* name;
    bool automatic;
    Fill fill;
    bool header;
  } cases[] = {
      {"bold run", true, [](RecordList& r) { r.text("h", 1, kAttrBold); }, true},
      {"plain run", true, [](RecordList& r) { r.text("d"); }, false},
      {"last run counts", true, [](RecordList& r) { r.text("h", 1, kAttrBold), r.text("d"); }, false},
      {"bold override before the run", true, [&](RecordList& r) { r.add(0xFFC3, bold), r.text("h"); }, true},
      {"override before its group", true,
       [&](RecordList& r) { r.add(0xFFC3, bold), r.begin(0xFF85), r.text("h"), r.end(0xFF85); }, true},
      {"no text", true, [](RecordList&) {}, false},
      {"key ignored", true, [](RecordList& r) { AddAttributes(r, 0xFF7B, "", "VortaTH=Yes"), r.text("d"); }, false},
      {"switch off", false, [](RecordList& r) { r.text("h", 1, kAttrBold); }, false},
      {"key with switch off", false, [](RecordList& r) { AddAttributes(r, 0xFF7B, "", "VortaTH=Yes"), r.text("d"); },
       true},
  };
  for (const Case& k : cases) {
    RenderContext& c = Prepare("");
    // The header settings are written straight into the context that Prepare returns, not passed
    // as options, and have to be in place before the run.
    c.autoTableHeader = k.automatic ? 1 : 0;
    // Both settings use the same field: the font names bold there and the mask has a 1 in it.
    c.autoHeaderFont.attributesToAdd = kAttrBold;
    c.autoHeaderMask.attributesToAdd = 1;
    WriteHead(kHtmlHead);
    RecordList r;
    AddTableBegin(r);
    CellSpec first;
    AddCell(r, first);
    k.fill(r);
    CellSpec second;
    second.column = 1, second.left = 1440, second.right = 2880;
    AddCell(r, second);
    // The second cell holds plain text in every case, so a header tag in front of it can only come
    // from the first.
    r.text("plain");
    AddTableEnd(r);
    const std::string html = RenderChecked(r, "2");
    const std::size_t th = html.find("<th");
    EXPECT_EQ(th != std::string::npos, k.header) << k.name << "\n" << html;
    // The key steers the renderer and must not show up as an attribute, whether it was obeyed or
    // ignored.
    EXPECT_EQ(html.find("VortaTH"), std::string::npos) << k.name << "\n" << html;
    // Only the first cell can be the header.
    if (k.header) {
      EXPECT_LT(th, html.find("plain")) << k.name;
    }
  }
}

}  // namespace
}  // namespace vorta
