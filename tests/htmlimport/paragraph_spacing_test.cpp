// Paragraph option texts from elements and from CSS rules, compared whole.
#include "htmlimport/styles/paragraph_spacing.h"

#include <cstring>

#include "richtext/records/para/pab_definition.h"
#include "tests/htmlimport/value_fixture.h"

namespace vorta {
namespace {

// The margin tail of an element in the body with no margins of its own. The tests compare whole
// strings, so the leading space and the order of the options count. Inside a table cell the
// offsets become 0.00in, so this tail does not fit there.
constexpr const char* kBodyMargins =
    " LeftMargin='1.00in' LeftMarginOffset='1.00in' LeftMarginFirst='1.00in' FirstLeftMarginOffset='1.00in'"
    " RightMarginPercent='100%'";

class ParagraphSpacingTest : public test_support::ValueTest {
 protected:
  // Builds the page, takes the first element of that name in document order and returns its option
  // text. The output starts as "(stale)", so a builder that appended to the caller's string
  // instead of replacing it would fail the comparisons.
  std::string Spacing(std::string_view html, std::string_view element) {
    HtmlNode* node = Page(html, element);
    EXPECT_NE(node, nullptr) << html;
    std::string out = "(stale)";
    CalcParagraphSpacingFromHTML(&context, node, &out);
    return out;
  }
  // Reads the head of the store's element list, so the sheet should hold one rule for an element
  // and the store should be empty beforehand. RuleBuilder drops the store after each case for that
  // reason.
  std::string FromRule(std::string_view sheet) {
    Sheet(sheet);
    CssRule* rule = context.ruleStore->byElement.head;
    std::string out = "(stale)";
    CalcParagraphOptionsFromCssRule(&context, rule, &out);
    return out;
  }
};

TEST_F(ParagraphSpacingTest, PlainParagraphInBodyAndInCell) {
  EXPECT_EQ(Spacing("<body><p>x</p></body>", "p"),
            std::string("-LIST_TYPE Above='double' Justify='left' -RTL") + kBodyMargins);
  // The level is set by hand because the builder is called directly, with no walk entering the
  // table. At level 1 the paragraph loses its Above='double' and both offsets drop from 1.00in to
  // 0.00in, while LeftMargin and LeftMarginFirst stay at 1.00in.
  context.tableLevel = 1;
  EXPECT_EQ(Spacing("<table><tr><td><p>x</p></td></tr></table>", "p"),
            "-LIST_TYPE Justify='left' -RTL LeftMargin='1.00in' LeftMarginOffset='0.00in' LeftMarginFirst='1.00in'"
            " FirstLeftMarginOffset='0.00in' RightMarginPercent='100%'");
}

struct Case {
  const char* html;
  const char* element;
  const char* head;  // what comes before the alignment
  // Null stands for the common ending: left alignment, -RTL and the body margins.
  const char* rest;  // alignment to the end
};

TEST_F(ParagraphSpacingTest, ElementStrings) {
  const std::string body = std::string(" Justify='left' -RTL") + kBodyMargins;
  // Margins above and below turn into steps: 0.05in gives no option, 0.1in and 0.2in give '1.5',
  // 0.25in and more give DOUBLE. Line height has steps of its own, as 0.3in is still '1.5' there.
  // Lengths count from the 1in page margin, so a 2in right margin gives 3.00in and a 3in width
  // gives 4.00in, but a 2in text indent stays 2.00in. A right margin of 20% is written as the 80
  // that remains, and the align attribute wins over text-align.
  const Case cases[] = {
      {"<div style='margin-bottom:0.2in'>x</div>", "div", "-LIST_TYPE Below='1.5'", nullptr},
      {"<div style='margin-bottom:0.25in'>x</div>", "div", "-LIST_TYPE Below=DOUBLE", nullptr},
      {"<div style='margin-bottom:0.05in'>x</div>", "div", "-LIST_TYPE", nullptr},
      {"<div style='margin-bottom:0.1in'>x</div>", "div", "-LIST_TYPE Below='1.5'", nullptr},
      {"<div style='margin-bottom:1.5EM'>x</div>", "div", "-LIST_TYPE Below=DOUBLE", nullptr},
      {"<div style='margin-bottom:0.5em'>x</div>", "div", "-LIST_TYPE Below='1.5'", nullptr},
      {"<div style='margin-top:0.3in'>x</div>", "div", "-LIST_TYPE Above=DOUBLE", nullptr},
      {"<p style='margin-top:0'>x</p>", "p", "-LIST_TYPE", nullptr},
      {"<p class=msonormal>x</p>", "p", "-LIST_TYPE", nullptr},
      {"<div style='line-height:0.3in'>x</div>", "div", "-LIST_TYPE InterLine='1.5'", nullptr},
      {"<div style='line-height:normal'>x</div>", "div", "-LIST_TYPE", nullptr},
      {"<div style='line-height:1in'>x</div>", "div", "-LIST_TYPE InterLine=DOUBLE", nullptr},
      {"<center>x</center>", "center", "-LIST_TYPE",
       " Justify='center' -RTL LeftMargin='1.00in' LeftMarginOffset='1.00in' LeftMarginFirst='1.00in'"
       " FirstLeftMarginOffset='1.00in' RightMarginPercent='100%'"},
      {"<div align=right style='text-align:center'>x</div>", "div", "-LIST_TYPE",
       " Justify='right' -RTL LeftMargin='1.00in' LeftMarginOffset='1.00in' LeftMarginFirst='1.00in'"
       " FirstLeftMarginOffset='1.00in' RightMarginPercent='100%'"},
      {"<div style='text-align:justify'>x</div>", "div", "-LIST_TYPE",
       " Justify='justify' -RTL LeftMargin='1.00in' LeftMarginOffset='1.00in' LeftMarginFirst='1.00in'"
       " FirstLeftMarginOffset='1.00in' RightMarginPercent='100%'"},
      {"<div style='margin-left:0.5in'><div style='margin-left:0.5in'>x</div></div>", "div", "-LIST_TYPE",
       " Justify='left' -RTL LeftMargin='1.50in' LeftMarginOffset='1.50in' LeftMarginFirst='1.50in'"
       " FirstLeftMarginOffset='1.50in' RightMarginPercent='100%'"},
      {"<blockquote>x</blockquote>", "blockquote", "-LIST_TYPE",
       " Justify='left' -RTL LeftMargin='1.25in' LeftMarginOffset='1.25in' LeftMarginFirst='1.25in'"
       " FirstLeftMarginOffset='1.25in' RightMarginPercent='100%'"},
      {"<div style='margin-right:20%'>x</div>", "div", "-LIST_TYPE",
       " Justify='left' -RTL LeftMargin='1.00in' LeftMarginOffset='1.00in' LeftMarginFirst='1.00in'"
       " FirstLeftMarginOffset='1.00in' RightMarginPercent='80'"},
      {"<div style='margin-right:2in'>x</div>", "div", "-LIST_TYPE",
       " Justify='left' -RTL LeftMargin='1.00in' LeftMarginOffset='1.00in' LeftMarginFirst='1.00in'"
       " FirstLeftMarginOffset='1.00in' RightMarginOffset='3.00in'"},
      {"<div style='margin-right:0.5in'>x</div>", "div", "-LIST_TYPE",
       " Justify='left' -RTL LeftMargin='1.00in' LeftMarginOffset='1.00in' LeftMarginFirst='1.00in'"
       " FirstLeftMarginOffset='1.00in'"},
      {"<div style='width:3in'>x</div>", "div", "-LIST_TYPE",
       " Justify='left' -RTL LeftMargin='1.00in' LeftMarginOffset='1.00in' LeftMarginFirst='1.00in'"
       " FirstLeftMarginOffset='1.00in' RightMarginOffset='4.00in'"},
      {"<div style='text-indent:2in'>x</div>", "div", "-LIST_TYPE",
       " Justify='left' -RTL LeftMargin='1.00in' LeftMarginOffset='1.00in' LeftMarginFirst='2.00in'"
       " FirstLeftMarginOffset='2.00in' RightMarginPercent='100%'"},
      {"<div style='text-indent:10%'>x</div>", "div", "-LIST_TYPE",
       " Justify='left' -RTL LeftMargin='1.00in' LeftMarginOffset='1.00in' FirstLeftMarginPercent='11%'"
       " RightMarginPercent='100%'"},
      {"<div style='padding-left:0.5in'>x</div>", "div", "-LIST_TYPE",
       " Justify='left' -RTL LeftMargin='1.50in' LeftMarginOffset='1.50in' LeftMarginFirst='1.50in'"
       " FirstLeftMarginOffset='1.50in' RightMarginPercent='100%'"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Spacing(c.html, c.element), std::string(c.head) + (c.rest != nullptr ? c.rest : body)) << c.html;
}

// LeftMargin sums the whole nest, 1 + 0.5 + 0.5 = 2.00in, while LeftMarginOffset takes in one of
// the two margins, 1 + 0.5 = 1.50in. The outer div alone has 1.50in for both, so the difference
// shows on the inner one.
TEST_F(ParagraphSpacingTest, NestedMarginsAddUp) {
  Page("<div style='margin-left:0.5in'><div style='margin-left:0.5in'>x</div></div>", "div");
  std::string out;
  CalcParagraphSpacingFromHTML(&context, Find("div", 1), &out);
  EXPECT_EQ(out,
            "-LIST_TYPE Justify='left' -RTL LeftMargin='2.00in' LeftMarginOffset='1.50in' LeftMarginFirst='2.00in'"
            " FirstLeftMarginOffset='1.50in' RightMarginPercent='100%'");
  HtmlNode* inner = Find("div", 1);
  // The fourth argument chooses how ancestors count: 0 and 1 answer a single margin of 0.5, and 2
  // adds the margins up the tree to 1.0. A null node answers 0, even when adding up.
  EXPECT_EQ(InheritedStyleInches(&context, inner, "margin-left", 0, 0), 0.5);
  EXPECT_EQ(InheritedStyleInches(&context, inner, "margin-left", 1, 0), 0.5);
  EXPECT_EQ(InheritedStyleInches(&context, inner, "margin-left", 2, 0), 1.0);
  EXPECT_EQ(InheritedStyleInches(&context, nullptr, "margin-left", 2, 0), 0);
}

TEST_F(ParagraphSpacingTest, RightToLeftAndStyleSheet) {
  // The direction changes -RTL to +RTL and nothing else, so Justify stays 'left'. The 0.3in comes
  // from a class rule here and must give the same DOUBLE as it would from a style attribute.
  context.rightToLeft = 1;
  Sheet("div.wide {margin-bottom: 0.3in}");
  EXPECT_EQ(Spacing("<div class=wide>x</div>", "div"),
            std::string("-LIST_TYPE Below=DOUBLE Justify='left' +RTL") + kBodyMargins);
}

TEST_F(ParagraphSpacingTest, QuotesInAValueStayInsideItsOption) {
  const std::string out = Spacing("<div align=\"right' TabInterval='2\">x</div>", "div");
  // Quoted with a quote the value does not hold, the quote kept; "=" made "-".
  EXPECT_NE(out.find(" Justify=\"right' TabInterval-'2\" -RTL"), std::string::npos) << out;
  ParagraphSettings settings;
  ASSERT_EQ(ParseParagraphOptions(nullptr, out.c_str(), nullptr, &settings), 0);
  EXPECT_FALSE(settings.FieldMasks[0][kFieldTabInterval]) << "the value added no option of its own";
  // LeftMargin comes after Justify in the text. Finding it set shows that the parser read past the
  // odd quoted value and did not stop there.
  EXPECT_TRUE(settings.FieldMasks[0][kFieldLeftMargin]);
}

TEST_F(ParagraphSpacingTest, AnAlignmentSetsNoFlagOrListOfItsOwn) {
  // Read back from an option text, these values' words would have made the
  // block a bulleted, right-to-left or flagless paragraph.
  auto settingsOf = [&](const char* html) {
    // The values go straight into the settings and are never written out as text, so no word in an
    // alignment can be read as an option.
    ParagraphSettings settings;
    ApplyParagraphSpacing(ParagraphSpacingFromHTML(&context, Page(html, "div")), &settings);
    return settings;
  };
  // The baseline is an ordinary left alignment. The values below may differ from it in their
  // alignment, but list bits, flags and the masks that mark those fields as set must be equal.
  const ParagraphSettings plain = settingsOf("<div align='left'>x</div>");
  for (const char* html : {"<div align='bullet'>x</div>", "<div align='RTL'>x</div>",
                           "<div style='text-align: no_flags'>x</div>", "<div align='Numbered_List +RTL'>Grüße</div>"}) {
    const ParagraphSettings page = settingsOf(html);
    EXPECT_EQ(page.ListSet[0], plain.ListSet[0]) << html;
    EXPECT_EQ(page.ListClear[0], plain.ListClear[0]) << html;
    EXPECT_EQ(page.flagsSet, plain.flagsSet) << html;
    EXPECT_EQ(page.flagsClear, plain.flagsClear) << html;
    EXPECT_EQ(page.Definitions[0].Flags, plain.Definitions[0].Flags) << html;
    EXPECT_EQ(page.FieldMasks[0][kFieldFlags], plain.FieldMasks[0][kFieldFlags]) << html;
    EXPECT_EQ(page.FieldMasks[0][kFieldListSet], plain.FieldMasks[0][kFieldListSet]) << html;
  }
}

// There are two ways from an element to settings: option text read back by the parser, and values
// applied directly. They must agree on every byte, so a change to the rounding, defaults or masks
// of one has to be made in the other.
TEST_F(ParagraphSpacingTest, ElementValuesGiveWhatTheirTextReadsBack) {
  struct Element {
    const char* html;
    const char* element;
  };
  // Several lengths do not fit the two decimals of the text. A width of 3.3333in makes a right
  // offset of 4.3333in, which the text carries as 4.33in, so the direct values have to end up at
  // the rounded number too.
  const Element pages[] = {
      {"<p>Grüße, Καλημέρα</p>", "p"},
      {"<div style='margin-left:12px;text-indent:9pt'>Привет</div>", "div"},
      {"<div style='margin-left:0.375in;padding-left:1.125in;margin-right:20%'>你好</div>", "div"},
      {"<div style='margin-right:2in;line-height:1in;margin-top:0.3in'>مرحبا 😀</div>", "div"},
      {"<div style='width:3.3333in;text-indent:10%'>x</div>", "div"},
      {"<blockquote style='margin-bottom:0.5em'>x</blockquote>", "blockquote"},
      {"<div align=\"right' TabInterval='2\">x</div>", "div"},
      {"<div style='text-align:center;margin-left:-2in'>x</div>", "div"},
  };
  for (const int rightToLeft : {0, 1}) {
    context.rightToLeft = rightToLeft;
    for (const Element& page : pages) {
      HtmlNode* node = Page(page.html, page.element);
      ASSERT_NE(node, nullptr) << page.html;
      const ParagraphSpacing values = ParagraphSpacingFromHTML(&context, node);
      std::string text;
      CalcParagraphSpacingFromHTML(&context, node, &text);
      ParagraphSettings read, handed;
      // Both start from the same non-zero flags. If one path replaced the flags and the other
      // changed single bits, the results would differ, which a start from zero could hide.
      read.flagsSet = handed.flagsSet = 134;
      ASSERT_EQ(ParseParagraphOptions(nullptr, text.c_str(), nullptr, &read), 0);
      ApplyParagraphSpacing(values, &handed);
      // Comparing the whole object also covers fields that no test names. It works because both
      // settings are built alike and get the same starting flags.
      EXPECT_EQ(std::memcmp(&read, &handed, sizeof read), 0) << text;
    }
  }
}

TEST_F(ParagraphSpacingTest, RuleBuilder) {
  struct RuleCase {
    const char* sheet;
    const char* options;
  };
  // A rule yields options just for what it declares, each with a space before it; the -LIST_TYPE,
  // Justify and margin defaults of an element are absent. A left margin of 10% adds 0.75in to the
  // 1in and gives 1.75in. A right margin of 1in writes nothing while 2in gives 3.00in, and a
  // property without a paragraph option, such as color, is passed over.
  const RuleCase cases[] = {
      {"ol {margin-bottom: 1.5em}", " +NUMBERED_LIST Below=DOUBLE"},
      {"ul {list-style-type: square}", " +BULLET +SQUARE_LIST"},
      {"p {line-height: 0.3in; margin-bottom: 1.5em}", " InterLine='1.5' Below=DOUBLE"},
      {"p {margin-left: 0.5in; margin-right: 1in}", " LeftMargin='1.50in' LeftMarginOffset='1.50in'"},
      {"p {margin-left: 0.5in; margin-right: 2in}",
       " LeftMargin='1.50in' LeftMarginOffset='1.50in' RightMarginOffset='3.00in'"},
      {"p {margin-right: 20%; text-align: right}", " RightMarginPercent='80' Justify='right'"},
      {"p {text-indent: 0.5in}", " LeftMarginFirst='0.50in' FirstLeftMarginOffset='0.50in'"},
      {"p {margin-left: 10%; text-indent: 10%}",
       " LeftMargin='1.75in' LeftMarginOffset='1.75in' FirstLeftMarginPercent='11%'"},
      {"li {list-style-image: url(vwicn201.gif)}", " +CHECKED_LIST"},
      {"li {list-style: UPPER-ROMAN}", " +UPPER_ROMAN_LIST"},
      {"li {list-style-type: x_a_unchecked}", " +UNCHECKED_LIST"},
      {"p {margin-top: 0.2in; color: red}", " Above='1.5'"},
  };
  for (const RuleCase& c : cases) {
    EXPECT_EQ(FromRule(c.sheet), c.options) << c.sheet;
    DeleteCssRuleStore(context.ruleStore, css::kFreeObject);
    // Cleared because the store has just been freed: the next sheet has to start a new one, with
    // its own rule at the head.
    context.ruleStore = nullptr;
  }
  std::string out = "(stale)";
  // Without a rule the output is still emptied, so a caller never keeps the text of an earlier
  // rule.
  CalcParagraphOptionsFromCssRule(&context, nullptr, &out);
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace vorta
