/*
 * Parses small pages and checks what the table markup functions recognise in the node tree: node
 * text, named ancestors, and caption, click, tabbed and section tables. Tests that read text or
 * attributes first put the page's lexer into the shared context with Use, because text nodes hold
 * only start and end positions in that lexer's input. The recognisers are then asked on a chosen
 * node, and which node that is matters: several answer differently for the row, the outer table
 * and the inner table. Titles come back in buffers of fixed sizes, and null stands for an output
 * that is not wanted.
 */
#include "htmlimport/tables/table_markup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "htmlimport/context/import_context.h"
#include "htmlimport/tables/section_markup.h"
#include "tests/htmlimport/value_fixture.h"
#include "tests/htmlparse/parse_support.h"

namespace vorta {
namespace {

// The skip is the number of earlier matches to pass over, so 1 finds the second element of that
// name.
HtmlNode* Find(HtmlNode* node, const char* name, int skip = 0) { return test_support::FindElement(node, name, skip); }

// Searches depth first through the node, its content and also its following siblings. Started on
// an element without text, it can therefore return text from a later element.
HtmlNode* FirstText(HtmlNode* node) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    if (n->type == NodeText && n->end > n->start) return n;
    if (HtmlNode* found = FirstText(n->content)) return found;
  }
  return nullptr;
}

// The context lasts for a whole test, and Use replaces only its lexer. Other fields, such as the
// attribute cursor, carry over from one call to the next.
class TableMarkupTest : public ::testing::Test {
 protected:
  void SetUp() override { test_support::FreshCleaner(); }
  // Has to be repeated for each newly parsed page before text is read, since positions from one
  // page mean nothing in the input of another.
  void Use(const test_support::TextParse& page) { context_.lexer = page.parse.lexer; }
  ImportHtmlContext context_;
};

TEST_F(TableMarkupTest, ExtractNodeText) {
  const test_support::TextParse page("<pre> abc </pre><p>xyz</p><b></b>");
  Use(page);
  // A pre keeps the spaces around its text, so the trim case has something to cut.
  HtmlNode* tab = FirstText(Find(page.parse.root, "pre"));
  HtmlNode* xyz = FirstText(Find(page.parse.root, "p"));
  char buffer[16];
  struct Case {
    HtmlNode* node;
    std::uint16_t size;
    const char* fallback;
    std::uint32_t trim;
    std::uint16_t skip;
    const char* want;
  } cases[] = {
      {xyz, 16, nullptr, 0, 3, "xyz"},      // the skip applies only when shorter than the text
      {xyz, 16, nullptr, 0, 1, "yz"},
      {xyz, 3, nullptr, 0, 0, "xy"},        // cut to fit with its terminator
      {tab, 16, nullptr, 1, 0, "abc"},
      {nullptr, 16, "dflt", 1, 0, "dflt"},
      {Find(page.parse.root, "b"), 16, nullptr, 1, 0, ""},
  };
  for (const Case& c : cases) {
    // The result is the length without the terminator: a size of 3 leaves room for "xy" and
    // returns 2.
    const std::uint16_t n = ExtractNodeText(&context_, c.node, buffer, c.size, c.fallback, c.trim, c.skip);
    EXPECT_STREQ(buffer, c.want);
    EXPECT_EQ(n, std::strlen(c.want));
  }
  const test_support::TextParse blank("<p>   </p>");
  Use(blank);
  // The fallback is due whether the parser keeps the blanks, which trim to nothing, or drops them,
  // which makes FirstText return null.
  ExtractNodeText(&context_, FirstText(blank.parse.root), buffer, 16, "No subject", 1, 0);
  EXPECT_STREQ(buffer, "No subject");
}

TEST_F(TableMarkupTest, Ancestors) {
  const test_support::TextParse page("<ul><li><OL><li><ul><li><b>x</b></li></ul></li></OL></li></ul>");
  // Going up from here the lists are the inner ul, the ol and the outer ul, which gives 3 for both
  // names and 2 for ul alone.
  HtmlNode* b = Find(page.parse.root, "b");
  EXPECT_EQ(CountAncestorsNamed(b, "ul", "ol"), 3);
  EXPECT_EQ(CountAncestorsNamed(b, "ul", nullptr), 2);
  // The first name is required: when it is empty the count is 0, although the second name would
  // match the ol. The second may be null.
  EXPECT_EQ(CountAncestorsNamed(b, "", "ol"), 0);
  EXPECT_EQ(CountAncestorsNamed(nullptr, "ul", nullptr), 0);
  EXPECT_EQ(FindAncestorNamed(b, "OL", "table"), Find(page.parse.root, "ol"));
  // The nearest match wins whichever of the two names it has, so this is the inner ul and not the
  // ol above it.
  EXPECT_EQ(FindAncestorNamed(b, "ul", "ol"), Find(page.parse.root, "ul", 1));
  EXPECT_EQ(FindAncestorNamed(b, "b", nullptr), nullptr);  // from the parent up
  EXPECT_EQ(FindEnclosingElement(b, "LI"), Find(page.parse.root, "li", 2));
  EXPECT_EQ(FindEnclosingElement(b, "table"), nullptr);
}

TEST_F(TableMarkupTest, CaptionAndClickTables) {
  struct Case {
    const char* html;
    bool caption;
    const char* title;
  } cases[] = {
      {"<table><tr class='x RTCapTblH y'><td><table><tr><td>in</td></tr></table> Cap one </td></tr></table>", true,
       "in"},
      {"<table><tr class='x rtcaptblh y'><td><table><tr><td>in</td></tr></table></td></tr></table>", false, ""},
      {"<table><tr class='RTCapTblH'><td><div><table><tr><td><span>s</span>T</td></tr></table></div></td></tr>"
       "</table>",
       true, "s"},
      {"<table><tr class='RTCapTblH'><td>no inner table</td></tr></table>", false, ""},
  };
  for (const Case& c : cases) {
    const test_support::TextParse page(c.html);
    Use(page);
    // Cleared for each case, so an expected empty title means that the call left no text behind.
    char title[kTableTitleSize] = {};
    HtmlNode* span = nullptr;
    // The converter asks on the header row.
    EXPECT_EQ(IsCaptionTable(&context_, Find(page.parse.root, "tr"), title, &span), c.caption) << c.html;
    // The table around a caption row is not itself a match, and both outputs may be null.
    EXPECT_FALSE(IsCaptionTable(&context_, Find(page.parse.root, "table"), nullptr, nullptr));
    EXPECT_STREQ(title, c.title) << c.html;
    // Only this case has a span around the title, and the caller gets that element back.
    if (c.caption && std::strcmp(c.title, "s") == 0) {
      EXPECT_EQ(span, Find(page.parse.root, "span"));
    }
  }
  const test_support::TextParse click("<table class='a RTClkTbl'><tr><td>x</td></tr></table><table class=rtclktbl>"
                                      "<tr><td>y</td></tr></table>");
  // The class is compared with its capitals, so the second table fails, and a row inside a click
  // table is no match either.
  EXPECT_TRUE(IsClickTable(&context_, Find(click.parse.root, "table")));
  EXPECT_FALSE(IsClickTable(&context_, Find(click.parse.root, "table", 1)));
  EXPECT_FALSE(IsClickTable(&context_, Find(click.parse.root, "tr")));
}

TEST_F(TableMarkupTest, TabbedTables) {
  struct Case {
    const char* html;
    bool tabbed;
    bool looks;
    const char* title;
  } cases[] = {
      {"<table><tr><td><table><tr><td><font size=4>x</font>Tab A</td></tr></table></td></tr></table>",
       true, true, "Tab A"},
      {"<table><tr><td><table><tr><td><img src='x/Pic_A_TableTab.gif'> First</td></tr></table></td></tr></table>",
       true, true, "First"},
      {"<table><tr><td><table><tr><td><img alt=TableTab>Alt</td></tr></table></td></tr></table>", true, true, "Alt"},
      {"<table><tr><td><table><tr><td><img src=icons/folderp.gif>F</td></tr></table></td></tr></table>", true, true,
       "F"},
      {"<table><tr><td><table><tr><td><img src=other.gif>F</td></tr></table></td></tr></table>", false, false, ""},
  };
  for (const Case& c : cases) {
    const test_support::TextParse page(c.html);
    Use(page);
    char title[kTableTitleSize] = {};
    EXPECT_EQ(IsTabbedTable(&context_, Find(page.parse.root, "table"), title, nullptr), c.tabbed) << c.html;
    EXPECT_STREQ(title, c.title) << c.html;
    char quick[kTableTitleSize] = {};
    // The quick test looks from the inner table, where the marker sits.
    EXPECT_EQ(LooksLikeTabbedTable(&context_, Find(page.parse.root, "table", 1), quick), c.looks) << c.html;
    EXPECT_STREQ(quick, c.title) << c.html;
  }
  // A marker inside a nested table does not make the outer one tabbed.
  const test_support::TextParse nested(
      "<table><tr><td><table><tr><td><img alt=TableTab>T</td></tr></table></td></tr></table>");
  Use(nested);
  // The two functions start at different levels. For markup of this shape IsTabbedTable accepts
  // the outer table, as the cases above show, while this one needs the inner table.
  EXPECT_FALSE(LooksLikeTabbedTable(&context_, Find(nested.parse.root, "table"), nullptr));
  // The font marker's text with a span around it.
  const test_support::TextParse spanned(
      "<table><tr><td><table><tr><td><span><font size=4>x</font>Span tab</span></td></tr></table></td></tr>"
      "</table>");
  Use(spanned);
  HtmlNode* span = nullptr;
  char title[kTableTitleSize] = {};
  EXPECT_TRUE(IsTabbedTable(&context_, Find(spanned.parse.root, "table"), title, &span));
  EXPECT_STREQ(title, "Span tab");
  // The span around both marker and title is returned, while the marker's "x" still stays out of
  // the title.
  EXPECT_EQ(span, Find(spanned.parse.root, "span"));
}

TEST_F(TableMarkupTest, TabbedTableTitle) {
  struct Case {
    const char* html;
    bool found;
    const char* title;
  } cases[] = {
      {"<table><tr id='TTbl1Row2' title='First tab'><td>x</td></tr></table>", true, "First tab"},
      {"<table><tr id='ttbl1' title='First tab'><td>x</td></tr></table>", false, ""},
      {"<table><tr id='ttbl1row' title=''><td>x</td></tr></table>", false, ""},
      {"<table><colgroup><col></colgroup><tr id='ttblrow' title='After cols'><td>x</td></tr></table>", true,
       "After cols"},
  };
  for (const Case& c : cases) {
    const test_support::TextParse page(c.html);
    Use(page);
    char title[kTableTitleSize] = {};
    EXPECT_EQ(GetTabbedTableTitle(&context_, Find(page.parse.root, "table"), title), c.found) << c.html;
    EXPECT_STREQ(title, c.title) << c.html;
    // Without a buffer the answer must be the same, so a caller can ask only whether there is a
    // title.
    EXPECT_EQ(GetTabbedTableTitle(&context_, Find(page.parse.root, "table"), nullptr), c.found);
  }
  const std::string longTitle(300, 'w');
  const test_support::TextParse page("<table><tr id=ttblrow title='" + longTitle + "'><td>x</td></tr></table>");
  Use(page);
  char title[kTableTitleSize] = {};
  // The search also works when started on the row itself. No size is passed, so the buffer must
  // have kTableTitleSize characters; a title of 300 is cut to 127 plus the terminator.
  EXPECT_TRUE(GetTabbedTableTitle(&context_, Find(page.parse.root, "tr"), title));
  EXPECT_EQ(std::strlen(title), 127u);
}

// The node field names the element whose first match the parse starts from. The three texts are
// what the output buffers must hold afterwards, all empty when nothing is found.
struct SectionCase {
  const char* html;
  const char* node;
  bool found;
  const char* first;
  const char* title;
  const char* third;
};

TEST_F(TableMarkupTest, SectionShapes) {
  // In the table shape the cells after the twistie image fill the first text, the title and the
  // third text in order. A single cell serves as both first text and title, and the third stays
  // empty. Image names match in either case and without an extension. In the other shapes only the
  // title is filled.
  const SectionCase cases[] = {
      {"<div><div class='sctnh-ff000010'>\xE2\x96\xBC Minutes</div><div>content</div></div>", "div", true, "",
       "Minutes", ""},
      {"<div><div class='sctnh-00ff0012'><span>\xE2\x96\xB6</span><b> Next text </b></div></div>", "div", true, "",
       "Next text", ""},
      // The twistie in a nested div of the header is no shape-1 header.
      {"<div><div class='sctnh-ff000010'><div>\xE2\x96\xBC Inner</div></div></div>", "div", false, "", "", ""},
      {"<div><table><tr><td>\xE2\x96\xBC In a table</td></tr></table></div>", "div", true, "", "In a table", ""},
      {"<div><table><tr><td><img src='/x/_a_collapse.gif'></td><td>One</td><td>Two</td><td>Three</td></tr>"
       "</table></div>",
       "div", true, "One", "Two", "Three"},
      {"<div><table><tr><td><img src='/x/_A_Collapse'></td><td>Only</td></tr></table></div>", "div", true, "Only",
       "Only", ""},
      {"<div><span><img alt='inactive - SECTION collapsed'> Span title</span></div>", "div", true, "", "Span title",
       ""},
      {"<div><p><img src=_a_collapse.gif>Para title</p></div>", "div", true, "", "Para title", ""},
      {"<div><p>no marker</p></div>", "div", false, "", "", ""},
      {"<div></div>", "div", false, "", "", ""},
  };
  for (const SectionCase& c : cases) {
    const test_support::TextParse page(c.html);
    Use(page);
    // Each output has its own size constant, and the function is told none of them, so a buffer of
    // another size could be overrun or cut short.
    char first[kSectionFirstTextSize] = {}, title[kSectionTitleSize] = {}, third[kSectionThirdTextSize] = {};
    std::uint32_t font = 0, colour = 0;
    EXPECT_EQ(ParseSectionMarkup(&context_, Find(page.parse.root, c.node), first, title, third, &font, &colour),
              c.found)
        << c.html;
    EXPECT_STREQ(first, c.first) << c.html;
    EXPECT_STREQ(title, c.title) << c.html;
    EXPECT_STREQ(third, c.third) << c.html;
  }
}

TEST_F(TableMarkupTest, SectionHeaderColourAndFont) {
  const test_support::TextParse page(
      "<div><div class='sctnh-ff000010'>\xE2\x96\xBC Minutes</div><div>content</div></div>");
  Use(page);
  char title[kSectionTitleSize] = {};
  std::uint32_t font = 0, colour = 0;
  HtmlNode* outer = Find(page.parse.root, "div");
  ASSERT_TRUE(ParseSectionMarkup(&context_, outer, nullptr, title, nullptr, &font, &colour));
  EXPECT_EQ(colour, 0x0000FFu);  // #ff0000: red in bits 0-7
  // The two digits after the colour are read as a decimal number: 10 gives 10, where hexadecimal
  // would give 16.
  EXPECT_EQ(font, 10u);
  EXPECT_STREQ(title, "Minutes");
  // A match on the header's class leaves the cursor on that attribute, where the caller can go on
  // reading.
  ASSERT_NE(context_.attributeCursor, nullptr);
  EXPECT_STREQ(context_.attributeCursor->name, "class");
  // Without any buffer only the twistie images count.
  EXPECT_FALSE(ParseSectionMarkup(&context_, outer, nullptr, nullptr, nullptr, nullptr, nullptr));
  // The failed call also clears the cursor that the first call had set, so a result from before is
  // not taken for this one.
  EXPECT_EQ(context_.attributeCursor, nullptr);
  const test_support::TextParse image("<div><table><tr><td><img src=_a_collapse.gif></td></tr></table></div>");
  Use(image);
  // The image alone is enough here: there is no title text, and no output is asked for.
  EXPECT_TRUE(ParseSectionMarkup(&context_, Find(image.parse.root, "div"), nullptr, nullptr, nullptr, nullptr,
                                 nullptr));
  // The converter's plain test on the table inside the section div.
  EXPECT_TRUE(ParseSectionMarkup(&context_, Find(image.parse.root, "table"), nullptr, nullptr, nullptr, nullptr,
                                 nullptr));
  // In another character set the twistie bytes are other characters.
  const test_support::TextParse latin("<div><div class='sctnh-ff000010'>\xBC Minutes</div></div>");
  Use(latin);
  // A title buffer is passed, so character twisties do count in this call, and the missing match
  // comes from the byte itself.
  EXPECT_FALSE(ParseSectionMarkup(&context_, Find(latin.parse.root, "div"), nullptr, title, nullptr, nullptr,
                                  nullptr));
}

}  // namespace
}  // namespace vorta
