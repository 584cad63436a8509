// The HTML table import example through the host: the imported tables are
// saved and rendered back as HTML tables that html5lib parses strictly,
// each cell's text in its row and column, the nested table inside its cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

// Each table as "[row|row]", a row as its cells' texts joined by ",", the
// nested tables' texts left out of their cell's own text.
constexpr char kTables[] = R"(import sys, html5lib
data = open(sys.argv[1], 'rb').read().decode('utf-8')
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
def own(e):
    return (e.text or '') + ''.join(own(c) + (c.tail or '') for c in e if c.tag != 'table')
def rows(t):
    out = []
    for part in [t] + [c for c in t if c.tag in ('thead', 'tbody', 'tfoot')]:
        for tr in [c for c in part if c.tag == 'tr']:
            out.append(','.join(' '.join(own(td).split()) for td in tr if td.tag in ('td', 'th')))
    return '[' + '|'.join(out) + ']'
sys.stdout.write(' '.join(rows(t) for t in doc.iter('table')))
)";

class ImportTablesExampleTest : public HostRunTest {};

TEST_F(ImportTablesExampleTest, TablesRenderBackInTheirRowsAndColumns) {
  ASSERT_EQ(RunExample("import-html-tables.json"), 0) << err_.str();
  const std::string html = Between("HTML");
  ASSERT_FALSE(html.empty()) << out_.str();
  const std::string page = (dir_ / "tables.html").string();
  const std::string script = (dir_ / "tables.py").string();
  std::ofstream(page, std::ios::binary) << html;
  std::ofstream(script) << kTables;
  std::string out;
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 " + script + " " + page, &out), 0) << out << html;
  for (const char* want : {"Fruit,Count", "Apple,3", "Both columns", "Top right", "Bottom right", "Inner one,Inner two"})
    EXPECT_NE(out.find(want), std::string::npos) << want << " in " << out;
  EXPECT_NE(html.find("Before the tables"), std::string::npos);
  EXPECT_NE(html.find("After the tables"), std::string::npos);
}

}  // namespace
}  // namespace vorta
