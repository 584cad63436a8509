// Border option texts of tables, blocks and images, and the cell border
// colour and style, compared whole.
#include "foundation/base/options.h"
#include "htmlimport/styles/border_options.h"

#include "tests/htmlimport/value_fixture.h"

namespace vorta {
namespace {

// Turns border, padding and margin markup into option text and compares the whole string, so the
// order, quoting and leading blanks of the options are part of what is checked. BorderSet runs the
// calculation for tables, blocks and images, which replaces the text it is given. CellBorders runs
// the one for cells, which adds to its text and reports whether both a colour and a style were
// found. Tests that start from an inner or outer element load the page first and then pick the
// node with Find.
class BorderOptionsTest : public test_support::ValueTest {
 protected:
  std::string BorderSet(std::string_view html, std::string_view element, std::uint32_t mode) {
    HtmlNode* node = Page(html, element);
    EXPECT_NE(node, nullptr) << html;
    // The old content must be gone afterwards: a case that expects an empty text would fail if the
    // calculation appended or returned early without clearing.
    std::string text = "(stale)";
    CalcBorderSetFromHTML(&context, node, &text, mode);
    return text;
  }
  std::string CellBorders(std::string_view html, std::string_view element, bool* both = nullptr) {
    HtmlNode* node = Page(html, element);
    EXPECT_NE(node, nullptr) << html;
    std::string text;
    const bool result = CalcCellBordersFromHTML(&context, node, &text);
    if (both != nullptr) *both = result;
    return text;
  }
};

// Each option starts with a blank, so the pieces can be joined without a separator.
constexpr const char* kZeroSides =
    " BorderThicknessBottom='0' BorderThicknessTop='0' BorderThicknessLeft='0' BorderThicknessRight='0'";

struct SetCase {
  const char* html;
  const char* element;
  std::uint32_t mode;
  const char* text;
};

TEST_F(BorderOptionsTest, BorderSets) {
  // The string has to outlive the table of cases, which keeps just its c_str pointer.
  const std::string zeroSolid = std::string(kZeroSides) + " BorderStyle='SOLID'";
  // Mode 0 writes zero sides for a table without a border, where mode 1 writes nothing. A border
  // attribute without a value counts as 1, and a longer number is cut to its first 15 digits.
  // Inches become 96 units each, so padding of 0.5in gives 48, but a hidden border drops the
  // padding. For images, vspace=10 gives 9 on both sides and wins over a bottom margin of 1in,
  // which alone would give 96.
  const SetCase cases[] = {
      {"<table><tr><td>x</td></tr></table>", "table", 0, zeroSolid.c_str()},
      {"<table><tr><td>x</td></tr></table>", "table", 1, ""},
      {"<table border><tr><td>x</td></tr></table>", "table", 1,
       " BorderThicknessBottom='1' BorderThicknessTop='1' BorderThicknessLeft='1' BorderThicknessRight='1'"
       " BorderStyle='SOLID'"},
      {"<table border=12345678901234567890><tr><td>x</td></tr></table>", "table", 0,
       " BorderThicknessBottom='123456789012345' BorderThicknessTop='123456789012345'"
       " BorderThicknessLeft='123456789012345' BorderThicknessRight='123456789012345' BorderStyle='SOLID'"},
      {"<div style='border-bottom-width:12px;border-right-width:12px'>x</div>", "div", 0,
       " BorderEffects='DROP_SHADOW' BorderStyle='none'"},
      {"<div style='box-shadow:2px 2px gray'>x</div>", "div", 1, " BorderEffects='DROP_SHADOW'"},
      {"<div style='border-bottom-width:2px;border-bottom-style:dotted;border-color:red'>x</div>", "div", 1,
       " BorderThicknessBottom='2px' BorderStyle='dotted' BorderColor='red'"},
      {"<div style='border-top-width:0;border-left-width:3px'>x</div>", "div", 1,
       " BorderThicknessLeft='3px' BorderStyle='SOLID'"},
      {"<div style='border-style:hidden;padding-left:0.5in'>x</div>", "div", 1, " BorderStyle='none'"},
      {"<div style='border-style:solid;padding-left:0.5in;padding-bottom:10%'>x</div>", "div", 1,
       " BorderStyle='solid' PaddingLeft='48' PaddingBottom='960'"},
      {"<img src=a.gif style='margin-left:0.5in'>", "img", 1, " OuterLeft='48'"},
      {"<img src=a.gif hspace=10>", "img", 1, " OuterLeft='9' OuterRight='9'"},
      {"<img src=a.gif vspace=10 style='margin-bottom:1in'>", "img", 1, " OuterTop='9' OuterBottom='9'"},
      {"<img src=a.gif style='margin-top:1in;margin-bottom:2in'>", "img", 1, " OuterTop='96' OuterBottom='192'"},
  };
  for (const SetCase& c : cases) EXPECT_EQ(BorderSet(c.html, c.element, c.mode), c.text) << c.html;
}

TEST_F(BorderOptionsTest, PaddingFromEnclosingBlocks) {
  // The inner div has a border but no padding, so the value comes from the div around it: 0.25in
  // times 96 is 24.
  Page("<div style='padding-top:0.25in'><div style='border-style:solid'>x</div></div>", "div");
  std::string text;
  CalcBorderSetFromHTML(&context, Find("div", 1), &text, 1);
  EXPECT_EQ(text, " BorderStyle='solid' PaddingTop='24'");
  // The middle div has a margin and no padding, so the outer padding of 1in, which would give 96,
  // is not reached.
  Page("<div style='padding-left:1in'><div style='margin-left:1px'><div style='border-style:solid'>x</div></div></div>",
       "div");
  CalcBorderSetFromHTML(&context, Find("div", 2), &text, 1);
  EXPECT_EQ(text, " BorderStyle='solid'") << "the climb ends after a block with a margin";
}

TEST_F(BorderOptionsTest, ValuesKeepToTheirOwnOption) {
  // The colour carries a single quote and something that looks like another option. The writer
  // puts the value in double quotes and turns its equals sign into a hyphen, so a search for the
  // name with an equals sign cannot hit inside the value.
  const std::string text =
      BorderSet("<div style=\"border-color:red' TableWidth='9\">x</div><p>y</p>", "div", 1);
  EXPECT_EQ(text, " BorderColor=\"red' TableWidth-'9\"");
  char value[kOptionValueMax + 1] = {};
  // This stops the test on failure, because the buffer would not hold the value that the next
  // check reads.
  ASSERT_NE(GetOption(text.c_str(), "BorderColor=", value), 0u);
  EXPECT_STREQ(value, "red' TableWidth-'9") << "the value whole, its quotes kept";
  EXPECT_EQ(GetOption(text.c_str(), "TableWidth=", value), 0u) << "and no option of its own";
}

// The style is placed inside a single-quoted attribute of a td, so it must not contain a single
// quote itself.
struct CellCase {
  const char* style;
  const char* text;
};

TEST_F(BorderOptionsTest, CellStylesAndColours) {
  // An unknown style such as wavy is settled by the width: 0 gives none, while 2px or no width
  // gives solid. Among several colours a # or rgb value is preferred to a name, so red #abc blue
  // gives #abc, and the first of two coded values wins. The word none, in any case, is no colour
  // and lets the top side's colour through.
  const CellCase cases[] = {
      {"border-style:2px dotted red", " CellBorderStyle='solid'"},
      {"border-style:inset", " CellBorderStyle='emboss'"},
      {"border-style:outset", " CellBorderStyle='extrude'"},
      {"border-style:ridge", " CellBorderStyle='extrude'"},
      {"border-style:HIDDEN", " CellBorderStyle='none'"},
      {"border-style:wavy;border-width:0", " CellBorderStyle='none'"},
      {"border-style:wavy;border-width:2px", " CellBorderStyle='solid'"},
      {"border-style:wavy", " CellBorderStyle='solid'"},
      {"border-color:#ff0000 #00ff00", " CellBorderColor='#ff0000' CellBorderStyle='solid'"},
      {"border-color:rgb(1,2,3) rgb(4,5,6)", " CellBorderColor='rgb(1,2,3)' CellBorderStyle='solid'"},
      {"border-color:red #abc blue", " CellBorderColor='#abc' CellBorderStyle='solid'"},
      {"border-color:blue rgb(1,2,3) red", " CellBorderColor='rgb(1,2,3)' CellBorderStyle='solid'"},
      {"border-color:none;border-top-color:green", " CellBorderColor='green' CellBorderStyle='solid'"},
      {"border-color:NONE;border-top-color:green", " CellBorderColor='green' CellBorderStyle='solid'"},
      {"border-color:None", " CellBorderStyle='solid'"},
  };
  for (const CellCase& c : cases)
    EXPECT_EQ(CellBorders("<table><tr><td style='" + std::string(c.style) + "'>x</td></tr></table>", "td"), c.text)
        << c.style;
}

TEST_F(BorderOptionsTest, CellBordersWalkAndRepeat) {
  bool both = false;
  Page("<div><table><tr><td style='border-color:red;border-style:solid'>x</td></tr></table></div>", "div");
  std::string text;
  EXPECT_FALSE(CalcCellBordersFromHTML(&context, Find("div"), &text)) << "the walk ends at the table";
  EXPECT_EQ(text, " CellBorderStyle='solid'") << "the table gives a style by width, and no colour";
  // The cell calculation adds to the text it is given, so the table's style has to be cleared
  // before the next walk.
  text.clear();
  EXPECT_TRUE(CalcCellBordersFromHTML(&context, Find("tr"), &text));
  // Starting at the row puts the style before the colour, the reverse of the cases that start at
  // the cell itself.
  EXPECT_EQ(text, " CellBorderStyle='solid' CellBorderColor='red'");
  EXPECT_TRUE(CalcCellBordersFromHTML(&context, Find("tr"), &text));
  EXPECT_EQ(text, " CellBorderStyle='solid' CellBorderColor='red'") << "a second call adds nothing";
  EXPECT_EQ(CellBorders("<p>x</p>", "p", &both), "");
  EXPECT_FALSE(both);
}

}  // namespace
}  // namespace vorta
