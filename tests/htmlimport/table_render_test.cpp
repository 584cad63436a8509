// Imported tables rendered back: the import chain of a page with nested and
// spanning tables, styled cells and rules goes through the HTML renderer,
// and the page html5lib parses strictly holds each cell's text in its row
// and column.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "render/install.h"
#include "render/base/render_work.h"
#include "script/rendering/render_context.h"
#include "script/rendering/render_hooks.h"
#include "tests/htmlimport/table_steps_fixture.h"
#include "tests/support/run_command.h"

namespace vorta {
namespace {

// Each table as "[row|row]", a row as its cells' own texts joined by ","
// (nested tables' texts left out of their cell's text), tables in the
// order of their start tags.
constexpr char kTables[] = R"(import sys, html5lib
data = open(sys.argv[1], 'rb').read().decode('latin-1')
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
def own(e):
    return (e.text or '') + ''.join((own(c) if c.tag != 'table' else '') + (c.tail or '') for c in e)
def rows(t):
    out = []
    for part in [t] + [c for c in t if c.tag in ('thead', 'tbody', 'tfoot')]:
        for tr in [c for c in part if c.tag == 'tr']:
            out.append(','.join(' '.join(own(td).split()) for td in tr if td.tag in ('td', 'th')))
    return '[' + '|'.join(out) + ']'
sys.stdout.write(' '.join(rows(t) for t in doc.iter('table')))
)";

class TableRenderTest : public test_support::TableStepsTest {
 protected:
  // The import chain as the document writer renders it.
  std::string Rendered() {
    InstallRenderer();
    RenderContext context;
    const std::string options;
    ParseRenderOptions(session(), &context, 0, 0, "HTML", options.c_str(), 0, 0, nullptr);
    constexpr std::uint32_t kCapacity = 65406;
    std::string buffer(kCapacity + 1, '\0');
    context.run.session = session();
    context.run.outputBuffer = buffer.data();
    context.run.outputPosition = buffer.data();
    context.run.outputCapacity = kCapacity;
    context.run.outputLimit = kCapacity;
    const std::string head = "<!DOCTYPE html>\n<html><head><title>t</title>";
    std::memcpy(context.run.outputPosition, head.data(), head.size());
    context.run.outputPosition += head.size();
    context.run.baseFont[0] = context.run.itemDefaultFont[0] = 1;
    context.run.baseFont[3] = context.run.itemDefaultFont[3] = 10;
    context.run.currentRecord = Context().chainHead;
    context.run.lastRecord = Context().chainTail;
    EXPECT_EQ(ProcessXMLStream(&context, 0, 0, 0), 0);
    std::string html(context.run.outputBuffer, context.run.outputPosition - context.run.outputBuffer);
    FreeRenderContext(session(), &context);
    if (html.find("</body>") == std::string::npos) html += "</body></html>";
    return html;
  }
  std::string Tables(const std::string& html) {
    const std::string base = ::testing::TempDir() + "vorta_tables_" + std::to_string(::getpid());
    std::ofstream(base + ".html", std::ios::binary) << html;
    std::ofstream(base + ".py") << kTables;
    std::string out;
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " + base + ".py " + base + ".html", &out), 0)
        << out << "\n" << html;
    std::remove((base + ".html").c_str());
    std::remove((base + ".py").c_str());
    return out;
  }
};

TEST_F(TableRenderTest, CellsRenderInTheirRowsAndColumns) {
  struct Case {
    const char* html;
    const char* tables;
  } cases[] = {
      {"<table border=1><tr><th scope=col>Fruit</th><th>Count</th></tr><tr><td style='background-color:#ffcc88'>"
       "Apple</td><td align=right>3</td></tr></table>",
       "[Fruit,Count|Apple,3]"},
      {"<table><tr><td colspan=2 bgcolor=red>both</td></tr><tr><td>a</td><td>b</td></tr></table>", "[both|a,b]"},
      {"<table><tr><td rowspan=2>tall</td><td>r</td></tr><tr><td>s</td></tr></table>", "[tall,r|s]"},
      {"<table><tr><td>out<table><tr><td>in1</td><td>in2</td></tr></table></td><td><hr>x</td></tr></table>",
       "[out,x] [in1,in2]"},
  };
  for (const Case& c : cases) {
    FreeImportChain(&Context());
    auto page = ImportWhole(c.html);
    EXPECT_EQ(Tables(Rendered()), c.tables) << c.html;
  }
}

}  // namespace
}  // namespace vorta
