// The render-html example through the host: GenerateHTML gives a page that
// html5lib parses strictly, GenerateXML with XHTML one that xmllint
// validates, both with the chunk's text and the document's title. Text the
// script appended is escaped and keeps its bold run and its accented
// letter; pass-through HTML stays markup; the centred paragraph, the list,
// the coloured cell and the picture are there.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

// Title, body text, the bold texts and the emphasised ones, "|" between.
constexpr char kBodyText[] = R"(import sys, html5lib
data = open(sys.argv[1], 'rb').read().decode('utf-8')
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
body = doc.find('body')
texts = lambda tag: ','.join(''.join(e.itertext()) for e in body.iter(tag))
out = [doc.find('head').find('title').text, ''.join(body.itertext()), texts('strong'), texts('em')]
sys.stdout.buffer.write('|'.join(out).encode('utf-8'))
)";

class RenderHtmlExampleTest : public HostRunTest {
 protected:
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(RenderHtmlExampleTest, PagesParseStrictly) {
  ASSERT_EQ(RunExample("render-html.json"), 0) << err_.str();

  const std::string html = Between("HTML");
  ASSERT_FALSE(html.empty()) << out_.str();
  EXPECT_EQ(html.substr(0, 31), "<!DOCTYPE html><html lang=\"en\">");
  const std::string script = Write("check.py", kBodyText);
  std::string out;
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 " + script + " " + Write("page.html", html), &out), 0)
      << out << "\n"
      << html;
  // The space that ends a run is kept as a no-break space.
  EXPECT_EQ(out,
            "Render <example>|Plain words,\xc2\xa0" "bold onesand a caf\xc3\xa9 & <tag> on a second paragraph. Markup"
            "A centred lineFirst pointSecond point\nFruitCount\xc2\xa0|bold ones|Markup")
      << html;
  // The centred paragraph, the list, the coloured cell and the picture.
  EXPECT_NE(html.find("<div style=\"text-align: center;\" align='center'>"), std::string::npos) << html;
  EXPECT_NE(html.find("<li style=\"list-style-type: disc;"), std::string::npos) << html;
  EXPECT_NE(html.find("<td width='287' bgcolor=\"#ff8800\""), std::string::npos) << html;
  EXPECT_NE(html.find("height=\"32\" width=\"48\""), std::string::npos) << html;
  EXPECT_NE(html.find("caf&eacute; &amp; &lt;tag&gt; on"), std::string::npos) << html;

  const std::string xhtml = Between("XHTML");
  ASSERT_FALSE(xhtml.empty()) << out_.str();
  EXPECT_EQ(xhtml.rfind("<?xml", 0), std::string::npos);
  EXPECT_EQ(test_support::RunCommand("xmllint --noout --nonet --loaddtd --valid " + Write("page.xhtml", xhtml), &out),
            0)
      << out << xhtml;
  EXPECT_NE(xhtml.find("<strong>bold ones"), std::string::npos) << xhtml;
  // In UTF-8 the letter is itself.
  EXPECT_NE(xhtml.find("caf\xc3\xa9 &amp; &lt;tag&gt; on"), std::string::npos) << xhtml;
  EXPECT_NE(xhtml.find("<em>Markup</em>"), std::string::npos) << xhtml;
}

}  // namespace
}  // namespace vorta
