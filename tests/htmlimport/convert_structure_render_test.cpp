// The chains of imported headings, lists, sections and pass-through spans
// rendered back as HTML: the page parses strictly with html5lib, and its
// text is the text of the imported page.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "render/install.h"
#include "render/base/render_work.h"
#include "script/rendering/render_context.h"
#include "script/rendering/render_hooks.h"
#include "tests/htmlimport/convert_structure_fixture.h"
#include "tests/support/run_command.h"

namespace vorta {
namespace {

// Parses strictly; prints the body's text without white space.
constexpr char kBodyText[] = R"(import sys, html5lib
data = open(sys.argv[1], 'rb').read().decode(sys.argv[2])
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
body = doc.find('body')
text = ''.join(body.itertext()) if body is not None else ''
sys.stdout.write(''.join(text.split()))
)";

// Imports a page, renders the resulting chain back to HTML and reads both through a strict parser,
// so markup errors and lost text show up alike. RenderBack needs a chain left by Import and fills
// in by hand the run fields the renderer works from. StrictText hands a page to a Python script
// and returns its body text without white space, which keeps differences in line breaks out of the
// comparison.
class RenderedImportTest : public test_support::ConvertStructureTest {
 protected:
  void SetUp() override {
    ConvertStructureTest::SetUp();
    InstallRenderer();
  }

  // The chain rendered as a whole page, the definitions in record order.
  std::string RenderBack() {
    RenderContext c;
    const std::string options;
    ParseRenderOptions(session(), &c, 0, 0, "HTML", options.c_str(), 0, 0, nullptr);
    // The buffer is one byte larger than the capacity and limit given to the renderer, 65407
    // against 65406.
    std::string buffer(65407, '\0');
    const std::string head = "<!DOCTYPE html>\n<html><head><title>t</title>";
    std::memcpy(buffer.data(), head.data(), head.size());
    c.run.session = session();
    c.run.outputBuffer = buffer.data();
    // Output begins behind the copied head, which is left open, so the renderer's text continues
    // the same page.
    c.run.outputPosition = buffer.data() + head.size();
    c.run.outputCapacity = 65406;
    c.run.outputLimit = 65406;
    static constexpr const char* kFaces[5] = {"Arial", "Times New Roman", "Courier New", "Symbol", "Courier"};
    c.run.faceNames = kFaces;
    c.run.faceNameCount = 5;
    c.run.baseFont[0] = c.run.itemDefaultFont[0] = 1;
    c.run.baseFont[3] = c.run.itemDefaultFont[3] = 10;
    // The vector holds pointers to the chain's own nodes, not copies, so the chain must stay
    // unchanged until rendering is done.
    std::vector<RecordNode*> definitions;
    RecordNode* last = nullptr;
    for (RecordNode* n = Context().chainHead; n != nullptr; n = n->next) {
      if (n->signature == 0xFF82) definitions.push_back(n);
      last = n;
    }
    c.run.paragraphDefinitions = definitions.data();
    c.run.paragraphDefinitionCount = static_cast<std::uint16_t>(definitions.size());
    c.run.currentRecord = Context().chainHead;
    c.run.lastRecord = last;
    EXPECT_EQ(ProcessXMLStream(&c, 0, 0, 0), 0);
    // The page is copied out before the context is freed, its length being the distance the output
    // position has moved from the start of the buffer.
    const std::string html(c.run.outputBuffer, c.run.outputPosition - c.run.outputBuffer);
    // The array belongs to the local vector, so the context lets go of it before being freed.
    c.run.paragraphDefinitions = nullptr;
    FreeRenderContext(session(), &c);
    return html;
  }

  // html5lib's text of a page (strict: a parse error fails), blanks left out.
  static std::string StrictText(const std::string& html, const char* encoding) {
    // The process id keeps test processes that run at the same time from overwriting each other's
    // files.
    const std::string base = ::testing::TempDir() + "vorta_import_render_" + std::to_string(::getpid());
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before the command reads them.
    std::ofstream(base + ".py", std::ios::binary) << kBodyText;
    std::ofstream(base + ".html", std::ios::binary) << html;
    std::string out;
    // A strict parse error raises an exception in the script, which makes its exit code non-zero
    // and fails this check; the start of the page is printed for diagnosis.
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " + base + ".py " + base + ".html " + encoding, &out), 0)
        << out << "\n" << html.substr(0, 3000);
    std::remove((base + ".py").c_str());
    std::remove((base + ".html").c_str());
    return out;
  }
};

TEST_F(RenderedImportTest, PagesRenderBackAsStrictHtmlWithTheirText) {
  struct Page {
    const char* html;
    bool sameText;  // a section's title is the section record's, not text
  } pages[] = {
      {"<body><h1>Title</h1><p>intro</p><h2>Sub</h2>text after</body>", true},
      {"<body><ul><li>a<ul><li>b<ul><li>c</li></ul></li></ul></li><li>d</li></ul><p>after</p></body>", true},
      {"<body><ol type='a'><li>one</li><li>two</li></ol><ul class='checked'><li>done</li></ul>"
      "<ul class='unchecked'><li>open</li></ul></body>", true},
      {"<body><ul><li>a<ol><li>b</li></ol>more</li></ul>tail</body>", true},
      {"<body><div class='RTSection3' id='sctn1'><div id='sctn1h' class='sctnh-c0c0c01'>"
      "<span style='color:#c0c0c0;'>\xE2\x96\xBC</span>Title</div><div class='sctnc3' id='sctn1c'>content</div>"
      "</div>after</body>", false},
      {"<body>x<span class='ZovudOvivozerOVUZ'>kept</span>y</body>", true},
      {"<body><dl><dt>term</dt><dd>meaning</dd></dl>x</body>", true},
  };
  for (const Page& p : pages) {
    const char* page = p.html;
    // Import drops the previous page's style rules and chain, so the cases do not depend on their
    // order.
    Import(page);
    EXPECT_TRUE(Balanced()) << page;
    const std::string html = RenderBack();
    // The two sides are decoded differently: the rendered page as latin-1, the source below as
    // utf-8, which its section marks need.
    const std::string rendered = StrictText(html, "latin-1");
    // The source is a bare body, and the strict parser rejects a page without a doctype, so it is
    // wrapped first.
    const std::string source = StrictText(std::string("<!DOCTYPE html><html><head><title>t</title></head>") + page +
                                              "</html>",
                                          "utf-8");
    // Pages with a section are still parsed strictly on both sides; just the comparison of their
    // texts is left out.
    if (p.sameText) {
      EXPECT_EQ(rendered, source) << page << "\n" << html;
    }
  }
}

}  // namespace
}  // namespace vorta
