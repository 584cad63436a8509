/*
 * Parses short inputs, prints the trees and compares the whole output with literal text, one table
 * row for each printing rule. A row carries its input, option setter, input kind and layout; the
 * parameterised test resets the global options, applies the setter, parses and prints, in that
 * order. Two more tests stand outside the table: one prints very deep and very wide trees on a
 * small stack, the other asks ShouldIndentContent about single nodes while the options change. All
 * of them share gCleanerOptions, so each test starts from a reset.
 */
#include <gtest/gtest.h>

#include <string>

#include "htmlparse/clean/clean_helpers.h"
#include "htmlparse/lexer/doctype.h"
#include "htmlparse/print/tree_printers.h"
#include "tests/htmlparse/clean_support.h"
#include "tests/htmlparse/corpus_support.h"
#include "tests/htmlparse/print_support.h"

namespace vorta {
namespace {

using test_support::Layout;
using test_support::TextParse;

// The setter is a function pointer so that it runs inside the test, after the reset, and not when
// the table is built. xmlInput is what selects the XML parse, independently of the setter: the row
// whose element brings its own xml:space uses XmlSpace with kXml, while the pre row uses the same
// setter with HTML input.
struct TreeCase {
  const char* name;
  const char* input;
  void (*options)();
  bool xmlInput;
  Layout layout;
  const char* expected;
};

// Does nothing, but lets the test call row.options() without a null check.
void Defaults() {}
void OutputXml() { gCleanerOptions.outputXml = 1; }
// Used by two rows: a pre without xml:space gains one after its other attributes, and an element
// that already has the attribute must not get a second.
void XmlSpace() {
  gCleanerOptions.outputXml = 1;
  gCleanerOptions.addXmlSpace = 1;
}
void InputXml() { gCleanerOptions.inputXml = 1; }
// At a wrap of 40 the onclick line reaches 38 characters after "four " and 39 with the backslash;
// "five" would have taken it to 42. The backslash continues the script string across the line
// break, without which the literal would be broken.
void ScriptLiterals() {
  gCleanerOptions.wrap = 40;
  gCleanerOptions.wrapScriptLiterals = 1;
}
// At a wrap of 30 the title line stops at 29 characters, its trailing space included, since "five"
// would make it 33. No backslash is added here because the value holds no quoted script string.
void WrapAttributes() {
  gCleanerOptions.wrap = 30;
  gCleanerOptions.wrapAttributes = 1;
}
// In the pre row "aaaa bbbb cccc dddd" is 19 characters and the next word would make it 24, so the
// line breaks there and the break takes the place of the space.
void Wrap20() { gCleanerOptions.wrap = 20; }
void Upper() {
  gCleanerOptions.upperCaseTags = 1;
  gCleanerOptions.upperCaseAttributes = 1;
}
// The two options belong together: indent alone would also indent the content of paragraphs and
// headings, and smartIndent keeps those flat, as the last test of this file shows.
void IndentAuto() {
  gCleanerOptions.indent = 1;
  gCleanerOptions.smartIndent = 1;
}
// In its row the end tags of p and li go, as do the html, head and body tags altogether, while
// title and ul keep their end tags.
void HideEndTags() { gCleanerOptions.hideEndTags = 1; }
// The rows run no clean passes, so what changes comes from this option in the parse and the print:
// the font element goes and its text stays, the space inside nobr becomes a no-break space, and
// wbr turns into a plain space.
void CleanOn() { gCleanerOptions.clean = 1; }
// The section in its row is 20 characters, twice the wrap width, and still has to stay on one
// line, while the words around it break at their spaces.
void NoWrapSections() {
  gCleanerOptions.wrap = 10;
  gCleanerOptions.wrapSections = 0;
  gCleanerOptions.wrapAsp = 0;
}

// Names for the xmlInput column, so that the rows do not show a bare true or false.
constexpr bool kHtml = false, kXml = true;

// Expected texts are compared whole, so blank lines and trailing spaces count, such as the one
// after "a" in the first row. HTML inputs also show the title and other elements that the parse
// adds, while XML inputs print only their own nodes. Preserved elements start at column 0 whatever
// their depth, because indentation added inside them would become part of their text.
const TreeCase kCases[] = {
    {"xml mixed and element content", "<div><p>a <b>b</b></p><p>c</p></div>", Defaults, kHtml, Layout::Xml,
     "<html>\n"
     "  <head>\n"
     "    <title>\n"
     "    </title>\n"
     "  </head>\n"
     "\n"
     "  <body>\n"
     "    <div>\n"
     "      <p>a \n"
     "      <b>b</b>\n"
     "      </p>\n"
     "\n"
     "      <p>c</p>\n"
     "    </div>\n"
     "  </body>\n"
     "</html>\n"},
    {"xml preserved element at indent 0", "<div><div><pre>a  b\n c</pre></div></div>", Defaults, kHtml, Layout::Xml,
     "<html>\n"
     "  <head>\n"
     "    <title>\n"
     "    </title>\n"
     "  </head>\n"
     "\n"
     "  <body>\n"
     "    <div>\n"
     "      <div>\n"
     "<pre>\n"
     "a  b\n"
     " c\n"
     "</pre>\n"
     "      </div>\n"
     "    </div>\n"
     "  </body>\n"
     "</html>\n"},
    {"xml long preserved line breaks at a space", "<div><pre>aaaa bbbb cccc dddd eeee ffff</pre></div>", Wrap20, kHtml, Layout::Xml,
     "<html>\n"
     "  <head>\n"
     "    <title>\n"
     "    </title>\n"
     "  </head>\n"
     "\n"
     "  <body>\n"
     "    <div>\n"
     "<pre>\n"
     "aaaa bbbb cccc dddd\n"
     "eeee ffff\n"
     "</pre>\n"
     "    </div>\n"
     "  </body>\n"
     "</html>\n"},
    {"attribute without value in html", "<p title>x<input disabled></p>", Defaults, kHtml, Layout::Html,
     "<html>\n"
     "<head>\n"
     "<title></title>\n"
     "</head>\n"
     "<body>\n"
     "<p title=\"\">x<input disabled></p>\n"
     "</body>\n"
     "</html>\n"},
    {"attribute without value in xml output", "<p title>x<input disabled></p>", OutputXml, kHtml, Layout::Xml,
     "<html>\n"
     "  <head>\n"
     "    <title>\n"
     "    </title>\n"
     "  </head>\n"
     "\n"
     "  <body>\n"
     "    <p title=\"title\">x\n"
     "    <input disabled=\"disabled\" />\n"
     "    </p>\n"
     "  </body>\n"
     "</html>\n"},
    {"apostrophe strings break with a backslash", "<p onclick=\"alert('one two three four five six seven')\">x</p>", ScriptLiterals, kHtml, Layout::Html,
     "<html>\n"
     "<head>\n"
     "<title></title>\n"
     "</head>\n"
     "<body>\n"
     "<p onclick=\"alert('one two three four \\\n"
     "five six seven')\">x</p>\n"
     "</body>\n"
     "</html>\n"},
    {"wrapped value outside strings", "<p title=\"one two three four five six seven eight\">x</p>", WrapAttributes, kHtml, Layout::Html,
     "<html>\n"
     "<head>\n"
     "<title></title>\n"
     "</head>\n"
     "<body>\n"
     "<p title=\"one two three four \n"
     "five six seven eight\">x</p>\n"
     "</body>\n"
     "</html>\n"},
    {"server script value unescaped", "<a href=\"<%= a < b & c %>\">x</a>", Defaults, kHtml, Layout::Xml,
     "<html>\n"
     "  <head>\n"
     "    <title>\n"
     "    </title>\n"
     "  </head>\n"
     "\n"
     "  <body>\n"
     "    <a href=\"<%= a < b & c %>\">x</a>\n"
     "  </body>\n"
     "</html>\n"},
    {"php value unescaped", "<a href=\"<?php echo 1<2 ?>\">x</a>", Defaults, kHtml, Layout::Xml,
     "<html>\n"
     "  <head>\n"
     "    <title>\n"
     "    </title>\n"
     "  </head>\n"
     "\n"
     "  <body>\n"
     "    <a href=\"<?php echo 1<2 ?>\">x</a>\n"
     "  </body>\n"
     "</html>\n"},
    {"ordinary value escaped", "<a href=\"a<b&c\" title='say \"hi\"'>x</a>", Defaults, kHtml, Layout::Xml,
     "<html>\n"
     "  <head>\n"
     "    <title>\n"
     "    </title>\n"
     "  </head>\n"
     "\n"
     "  <body>\n"
     "    <a href=\"a&lt;b&amp;c\" title='say \"hi\"'>x</a>\n"
     "  </body>\n"
     "</html>\n"},
    {"processing instruction ending in a question mark", "<?xml-stylesheet href=\"a\"?><r>x</r>", InputXml, kXml, Layout::Xml,
     "<?xml-stylesheet href=\"a\"?>\n"
     "<r>x</r>\n"},
    {"processing instruction without one", "<r><?target data ?>x</r>", InputXml, kXml, Layout::Xml,
     "<r><?target data ?>\n"
     "x</r>\n"},
    {"one added xml:space", "<pre class=a id=b title=c>x</pre>", XmlSpace, kHtml, Layout::Xml,
     "<html>\n"
     "  <head>\n"
     "    <title>\n"
     "    </title>\n"
     "  </head>\n"
     "\n"
     "  <body>\n"
     "<pre class=\"a\" id=\"b\" title=\"c\" xml:space=\"preserve\">\n"
     "x\n"
     "</pre>\n"
     "  </body>\n"
     "</html>\n"},
    {"xml:space given keeps its own", "<r><t xml:space=\"preserve\" a=\"1\">x  y</t></r>", XmlSpace, kXml, Layout::Xml,
     "<r>\n"
     "<t xml:space=\"preserve\" a=\"1\">\n"
     "x  y\n"
     "</t>\n"
     "</r>\n"},
    {"comment and cdata", "<r><!-- c < d --><![CDATA[a < b & c]]></r>", InputXml, kXml, Layout::Xml,
     "<r>\n"
     "<!-- c < d -->\n"
     "  <![CDATA[a < b & c]]>\n"
     "</r>\n"},
    {"upper-case names", "<p class=a>x<br></p>", Upper, kHtml, Layout::Html,
     "<HTML>\n"
     "<HEAD>\n"
     "<TITLE></TITLE>\n"
     "</HEAD>\n"
     "<BODY>\n"
     "<P CLASS=\"a\">x<BR>\n"
     "</P>\n"
     "</BODY>\n"
     "</HTML>\n"},
    {"xhtml empty elements", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>a<br>b</p><hr></body></html>", Defaults, kHtml, Layout::Html,
     "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
     "<head>\n"
     "<title></title>\n"
     "</head>\n"
     "<body>\n"
     "<p>a<br />\n"
     "b</p>\n"
     "\n"
     "<hr />\n"
     "</body>\n"
     "</html>\n"},
    {"html layout", "<!DOCTYPE html><html><head><title>t</title></head><body><h1>h</h1><p>a<br>b</p><ul><li>i</li></ul><pre> x  y</pre></body></html>", Defaults, kHtml, Layout::Html,
     "<!DOCTYPE html>\n"
     "<html>\n"
     "<head>\n"
     "<title>t</title>\n"
     "</head>\n"
     "<body>\n"
     "<h1>h</h1>\n"
     "\n"
     "<p>a<br>\n"
     "b</p>\n"
     "\n"
     "<ul>\n"
     "<li>i</li>\n"
     "</ul>\n"
     "\n"
     "<pre>\n"
     "x  y\n"
     "</pre>\n"
     "</body>\n"
     "</html>\n"},
    {"html smart indent", "<body><div><p>a</p><table><tr><td>c</td></tr></table></div></body>", IndentAuto, kHtml, Layout::Html,
     "<html>\n"
     "  <head>\n"
     "    <title></title>\n"
     "  </head>\n"
     "\n"
     "  <body>\n"
     "    <div>\n"
     "      <p>a</p>\n"
     "\n"
     "      <table>\n"
     "        <tr>\n"
     "          <td>c</td>\n"
     "        </tr>\n"
     "      </table>\n"
     "    </div>\n"
     "  </body>\n"
     "</html>\n"},
    {"html hidden end tags", "<body><p>a</p><p>b</p><ul><li>c</li></ul></body>", HideEndTags, kHtml, Layout::Html,
     "<title></title>\n"
     "\n"
     "<p>a\n"
     "<p>b\n"
     "<ul>\n"
     "<li>c\n"
     "</ul>\n"
     "\n"
     "\n"},
    {"html clean font and nobr", "<body><p><font color=red>a</font> <nobr>b c</nobr>d<wbr>e</p></body>", CleanOn, kHtml, Layout::Html,
     "<html>\n"
     "<head>\n"
     "<title></title>\n"
     "</head>\n"
     "<body>\n"
     "<p>a b&nbsp;cd e</p>\n"
     "</body>\n"
     "</html>\n"},
    {"script content unescaped", "<head><script>if (a < b && c) x();</script><style>p > b {}</style></head>", Defaults, kHtml, Layout::Html,
     "<html>\n"
     "<head>\n"
     "<script type=\"text/javascript\">\n"
     "if (a < b && c) x();\n"
     "</script>\n"
     "\n"
     "<style type=\"text/css\">\n"
     "p > b {}\n"
     "</style>\n"
     "\n"
     "<title></title>\n"
     "</head>\n"
     "<body>\n"
     "</body>\n"
     "</html>\n"},
    {"sections with wrapping off", "<p>aaaa <% bbbb cccc dddd %> eeee</p>", NoWrapSections, kHtml, Layout::Xml,
     "<html>\n"
     "  <head>\n"
     "    <title>\n"
     "\n"
     "    </title>\n"
     "  </head>\n"
     "\n"
     "  <body>\n"
     "    <p>\n"
     "    aaaa\n"
     "    <% bbbb cccc dddd %>\n"
     "    eeee</p>\n"
     "  </body>\n"
     "</html>\n"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TreeCase. Without it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const TreeCase& row, std::ostream* os) { *os << row.name; }

class TreeRows : public ::testing::TestWithParam<TreeCase> {};

TEST_P(TreeRows, PrintsAsExpected) {
  const TreeCase& row = GetParam();
  test_support::FreshCleaner();
  // After the reset, which would undo it, and before the parse, so that the parse and the print
  // both see the row's options.
  row.options();
  TextParse p(row.input, row.xmlInput);
  ASSERT_EQ(p.status, 0);
  EXPECT_EQ(test_support::Printed(p.parse, row.layout), row.expected);
  // Keeps the row's options from reaching later tests. A failed ASSERT above skips this line,
  // which the next row makes up for with its own reset.
  test_support::FreshCleaner();
}

// The row names become test names, which GoogleTest requires to be unique within the suite, so a
// new row needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Cases, TreeRows, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return test_support::RowName(info.param.name); });

// Deep and wide pages print on a small stack: sibling chains are walked in
// loops and the depth is the parser's bound.
TEST(TreePrinters, DeepAndWidePagesOnASmallStack) {
  // 10000 nested start tags with no end tags, about 50 KB, with one letter in the innermost place.
  const std::string deep = test_support::Repeat("<div>", 10000) + "x";
  // One start tag with 30000 attributes, followed by 30000 sibling elements, so that both kinds of
  // chain are long.
  const std::string wide = "<p" + test_support::Repeat(" a=1", 30000) + ">" + test_support::Repeat("<b>y</b>", 30000);
  for (const std::string* page : {&deep, &wide}) {
    for (bool xml : {false, true}) {
      test_support::FreshCleaner();
      TextParse p(*page, xml);
      ASSERT_EQ(p.status, 0);
      // Declared outside the lambda so that the text outlives the small stack and is checked on
      // the normal one. The parse is outside as well, which leaves the printers as the code under
      // test there.
      std::string xmlOut, htmlOut;
      ASSERT_TRUE(test_support::OnSmallStack([&] {
        // Past the depth bound the rest are siblings at the deepest indent.
        xmlOut = test_support::Printed(p.parse, Layout::Xml, 1u << 26);
        // 64 MiB instead of the default 4 MiB, because indentation makes the deep page grow far
        // beyond its input. BufferSink::text() returns nothing once the sink has a file, so the
        // output has to fit in memory.
        htmlOut = test_support::Printed(p.parse, Layout::Html, 1u << 26);
      }));
      const char* word = page == &deep ? "x" : "y";
      // The output can be huge, so a failure shows only its first 300 characters.
      EXPECT_NE(xmlOut.find(word), std::string::npos) << "xml input " << xml << ": " << xmlOut.substr(0, 300);
      EXPECT_NE(htmlOut.find(word), std::string::npos) << "xml input " << xml;
    }
  }
  test_support::FreshCleaner();
}

// Children are indented only with indent on; smart indent leaves
// headings, paragraphs and titles flat and indents no-indent elements that
// hold a block.
TEST(PrintTree, WhichElementsIndentTheirContent) {
  test_support::FreshCleaner();
  TextParse p("<div><p>a</p></div><h1>b</h1><ul><li>c</li></ul><b>d</b>");
  HtmlNode* body = FindDocumentBody(p.parse.root);
  ASSERT_NE(body, nullptr);
  const HtmlNode* div = body->content;
  ASSERT_NE(div, nullptr);
  const HtmlNode* para = div->content;
  const HtmlNode* heading = div->next;
  ASSERT_NE(para, nullptr);
  ASSERT_NE(heading, nullptr);
  EXPECT_FALSE(ShouldIndentContent(div));
  // The options are read at the time of the call, so the same nodes give new answers without
  // another parse.
  gCleanerOptions.indent = 1;
  EXPECT_TRUE(ShouldIndentContent(div));
  EXPECT_TRUE(ShouldIndentContent(para));
  EXPECT_TRUE(ShouldIndentContent(heading));
  gCleanerOptions.smartIndent = 1;
  EXPECT_FALSE(ShouldIndentContent(para));
  EXPECT_FALSE(ShouldIndentContent(heading));
  // The div holds a paragraph, a block, so smart indent still indents it.
  EXPECT_TRUE(ShouldIndentContent(div));
  // Only these two options were changed, so clearing them leaves nothing behind for other tests.
  gCleanerOptions.indent = 0;
  gCleanerOptions.smartIndent = 0;
}

}  // namespace
}  // namespace vorta
