#include <gtest/gtest.h>

#include <string>

#include "htmlparse/doctype.h"
#include "tests/htmlparse/clean_support.h"
#include "tests/htmlparse/corpus_support.h"
#include "tests/htmlparse/print_support.h"

namespace vorta {
namespace {

using test_support::TextParse;

struct TreeCase {
  const char* name;
  const char* input;
  void (*options)();
  bool xmlInput;
  const char* expected;
};

void Defaults() {}
void OutputXml() { gCleanerOptions.outputXml = 1; }
void XmlSpace() {
  gCleanerOptions.outputXml = 1;
  gCleanerOptions.addXmlSpace = 1;
}
void InputXml() { gCleanerOptions.inputXml = 1; }
void ScriptLiterals() {
  gCleanerOptions.wrap = 40;
  gCleanerOptions.wrapScriptLiterals = 1;
}
void WrapAttributes() {
  gCleanerOptions.wrap = 30;
  gCleanerOptions.wrapAttributes = 1;
}
void Wrap20() { gCleanerOptions.wrap = 20; }
void Upper() {
  gCleanerOptions.upperCaseTags = 1;
  gCleanerOptions.upperCaseAttributes = 1;
}
void NoWrapSections() {
  gCleanerOptions.wrap = 10;
  gCleanerOptions.wrapSections = 0;
  gCleanerOptions.wrapAsp = 0;
}

constexpr bool kHtml = false, kXml = true;

const TreeCase kCases[] = {
    {"xml mixed and element content", "<div><p>a <b>b</b></p><p>c</p></div>", Defaults, kHtml,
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
    {"xml preserved element at indent 0", "<div><div><pre>a  b\n c</pre></div></div>", Defaults, kHtml,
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
    {"xml long preserved line breaks at a space", "<div><pre>aaaa bbbb cccc dddd eeee ffff</pre></div>", Wrap20, kHtml,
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
    {"attribute without value in html", "<p title>x<input disabled></p>", Defaults, kHtml,
     "<html>\n"
     "  <head>\n"
     "    <title>\n"
     "    </title>\n"
     "  </head>\n"
     "\n"
     "  <body>\n"
     "    <p title=\"\">x\n"
     "    <input disabled>\n"
     "    </p>\n"
     "  </body>\n"
     "</html>\n"},
    {"attribute without value in xml output", "<p title>x<input disabled></p>", OutputXml, kHtml,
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
    {"apostrophe strings break with a backslash", "<p onclick=\"alert('one two three four five six seven')\">x</p>", ScriptLiterals, kHtml,
     "<html>\n"
     "  <head>\n"
     "    <title>\n"
     "    </title>\n"
     "  </head>\n"
     "\n"
     "  <body>\n"
     "    <p onclick=\"alert('one two three \\\n"
     "    four five six seven')\">x</p>\n"
     "  </body>\n"
     "</html>\n"},
    {"wrapped value outside strings", "<p title=\"one two three four five six seven eight\">x</p>", WrapAttributes, kHtml,
     "<html>\n"
     "  <head>\n"
     "    <title>\n"
     "    </title>\n"
     "  </head>\n"
     "\n"
     "  <body>\n"
     "    <p title=\"one two three \n"
     "    four five six seven\n"
     "    eight\">x</p>\n"
     "  </body>\n"
     "</html>\n"},
    {"server script value unescaped", "<a href=\"<%= a < b & c %>\">x</a>", Defaults, kHtml,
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
    {"php value unescaped", "<a href=\"<?php echo 1<2 ?>\">x</a>", Defaults, kHtml,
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
    {"ordinary value escaped", "<a href=\"a<b&c\" title='say \"hi\"'>x</a>", Defaults, kHtml,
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
    {"processing instruction ending in a question mark", "<?xml-stylesheet href=\"a\"?><r>x</r>", InputXml, kXml,
     "<?xml-stylesheet href=\"a\"?>\n"
     "<r>x</r>\n"},
    {"processing instruction without one", "<r><?target data ?>x</r>", InputXml, kXml,
     "<r><?target data ?>\n"
     "x</r>\n"},
    {"one added xml:space", "<pre class=a id=b title=c>x</pre>", XmlSpace, kHtml,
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
    {"xml:space given keeps its own", "<r><t xml:space=\"preserve\" a=\"1\">x  y</t></r>", XmlSpace, kXml,
     "<r>\n"
     "<t xml:space=\"preserve\" a=\"1\">\n"
     "x  y\n"
     "</t>\n"
     "</r>\n"},
    {"comment and cdata", "<r><!-- c < d --><![CDATA[a < b & c]]></r>", InputXml, kXml,
     "<r>\n"
     "<!-- c < d -->\n"
     "  <![CDATA[a < b & c]]>\n"
     "</r>\n"},
    {"upper-case names", "<p class=a>x<br></p>", Upper, kHtml,
     "<HTML>\n"
     "  <HEAD>\n"
     "    <TITLE>\n"
     "    </TITLE>\n"
     "  </HEAD>\n"
     "\n"
     "  <BODY>\n"
     "    <P CLASS=\"a\">x\n"
     "    <BR>\n"
     "    </P>\n"
     "  </BODY>\n"
     "</HTML>\n"},
    {"xhtml empty elements", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>a<br>b</p><hr></body></html>", Defaults, kHtml,
     "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
     "  <head>\n"
     "    <title>\n"
     "    </title>\n"
     "  </head>\n"
     "\n"
     "  <body>\n"
     "    <p>a\n"
     "    <br />\n"
     "\n"
     "    b</p>\n"
     "\n"
     "    <hr />\n"
     "  </body>\n"
     "</html>\n"},
    {"sections with wrapping off", "<p>aaaa <% bbbb cccc dddd %> eeee</p>", NoWrapSections, kHtml,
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

void PrintTo(const TreeCase& row, std::ostream* os) { *os << row.name; }

class TreeRows : public ::testing::TestWithParam<TreeCase> {};

TEST_P(TreeRows, PrintsAsExpected) {
  const TreeCase& row = GetParam();
  test_support::FreshCleaner();
  row.options();
  TextParse p(row.input, row.xmlInput);
  ASSERT_EQ(p.status, 0);
  EXPECT_EQ(test_support::Printed(p.parse), row.expected);
  test_support::FreshCleaner();
}

INSTANTIATE_TEST_SUITE_P(Cases, TreeRows, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return test_support::RowName(info.param.name); });

// Deep and wide pages print on a small stack: sibling chains are walked in
// loops and the depth is the parser's bound.
TEST(TreePrinters, DeepAndWidePagesOnASmallStack) {
  const std::string deep = test_support::Repeat("<div>", 10000) + "x";
  const std::string wide = "<p" + test_support::Repeat(" a=1", 30000) + ">" + test_support::Repeat("<b>y</b>", 30000);
  for (const std::string* page : {&deep, &wide}) {
    for (bool xml : {false, true}) {
      test_support::FreshCleaner();
      TextParse p(*page, xml);
      ASSERT_EQ(p.status, 0);
      std::string xmlOut;
      ASSERT_TRUE(test_support::OnSmallStack([&] {
        // Past the depth bound the rest are siblings at the deepest indent.
        xmlOut = test_support::Printed(p.parse, 1u << 26);
      }));
      const char* word = page == &deep ? "x" : "y";
      EXPECT_NE(xmlOut.find(word), std::string::npos) << "xml input " << xml << ": " << xmlOut.substr(0, 300);
    }
  }
  test_support::FreshCleaner();
}

}  // namespace
}  // namespace vorta
