// A view as a table of a body, as a script makes it with the chunk's
// AppendViewAsTable and InsertViewAsTable: a heading row of the view's
// column titles, then a row for each of the view's documents, in the
// view's order, that the selection formula picks; read back through the
// chunks of its cells and through its HTML with html5lib. A call that
// cannot make the table names the argument, the view or the formula.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

// The rows of the page's first table, cells joined by "|".
constexpr char kTableRows[] = R"(import sys, html5lib
page = html5lib.parse(open(sys.argv[1], 'rb').read().decode('utf-8'), namespaceHTMLElements=False)
for tr in page.find('.//table').iter('tr'):
    print('ROW ' + '|'.join(' '.join(''.join(td.itertext()).split()) for td in tr.findall('td')))
)";

class ViewTableTest : public HostRunTest {
 protected:
  // Five orders, a view sorted by Subject over the orders, and a Body that
  // holds a line of text; then `steps`.
  int RunWith(const std::string& steps) {
    std::string made;
    const char* orders[][2] = {{"Ελλάδα", "30"}, {"Москва", "5"}, {"北京", "12"}, {"القاهرة", "40"}, {"Party 😀", "25"}};
    for (const auto& o : orders) {
      made += std::string(R"({"document": {"db": "vt.rzd", "create": true, "items": {"Form": "Order", "Subject": ")") +
              o[0] + R"(", "Amount": )" + o[1] + R"(}}, "as": "o"}, {"save": "o"},)";
    }
    return Run("view-table.json", R"({"steps": [)" + made + R"(
      {"create": "KeldoSession", "as": "session"},
      {"call": "session.AddViewWithJSON", "args": ["", "vt.rzd", "Orders", "Inline", "{\"Subject\": \"\", \"Amount\": 0}", "Key=Subject Form='Order'"]},
      {"document": {"db": "vt.rzd", "create": true, "items": {"Subject": "Tabelle"}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendText", "args": ["Bestellungen – 订单"]},
      )" + steps + R"(]})");
  }
};

TEST_F(ViewTableTest, TheTableHoldsTheViewsRowsTheSelectionPicks) {
  ASSERT_EQ(RunWith(R"(
      {"call": "all.AppendViewAsTable", "args": ["", "", "Orders", "SELECT Amount > 10", "", 2, 1]},
      {"call": "item.DefineChunk", "args": ["Table 1"], "as": "table"},
      {"call": "table.GetCount", "args": ["Row"], "as": "rows"},
      {"call": "item.DefineChunk", "args": ["Table 1; Row 1; Column 1"], "as": "h1"},
      {"get": "h1.Text", "as": "heading"},
      {"call": "item.DefineChunk", "args": ["Table 1; Row 2; Column 1"], "as": "c21"},
      {"get": "c21.Text", "as": "first"},
      {"call": "item.DefineChunk", "args": ["Table 1; Row 5; Column 2"], "as": "c52"},
      {"get": "c52.Text", "as": "last"},
      {"print": ["Rows:", "$rows", "heading:", "$heading", "first:", "$first", "last:", "$last"]},
      {"call": "item.Save"},
      {"call": "all.GenerateHTML", "args": ["", "HTML", ""], "as": "html"},
      {"print": ["BEGIN html"]}, {"print": ["$html"]}, {"print": ["END html"]})"),
            0)
      << err_.str() << out_.str();
  // In the view's order (by Subject, as the platform collates it); the
  // order of 5 is left out.
  EXPECT_NE(out_.str().find("Rows: 5 heading: Subject first: Ελλάδα last: 25\n"), std::string::npos) << out_.str();
  const std::filesystem::path page = dir_ / "page.html", script = dir_ / "rows.py";
  std::ofstream(page, std::ios::binary) << Between("html");
  std::ofstream(script) << kTableRows;
  std::string rows;
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 '" + script.string() + "' '" + page.string() + "'", &rows), 0)
      << rows;
  EXPECT_EQ(rows, "ROW Subject|Amount\nROW Ελλάδα|30\nROW القاهرة|40\nROW 北京|12\nROW Party 😀|25\n") << rows;
}

// Inserted before the text it goes in front of, and a selection that picks
// none of the documents leaves the heading row alone.
TEST_F(ViewTableTest, InsertedBeforeItsTargetAndHeadedWhenNothingIsPicked) {
  ASSERT_EQ(RunWith(R"(
      {"call": "item.DefineChunk", "args": ["Text 1"], "as": "line"},
      {"call": "line.InsertViewAsTable", "args": ["", "vt.rzd", "Orders", "SELECT Amount > 1000"]},
      {"call": "item.DefineChunk", "args": ["Table 1"], "as": "table"},
      {"call": "table.GetCount", "args": ["Row"], "as": "rows"},
      {"call": "item.GetAsText", "args": [""], "as": "text"},
      {"print": ["Rows:", "$rows", "Text:", "$text"]})"),
            0)
      << err_.str() << out_.str();
  const std::string text = Printed("Text: ");
  EXPECT_NE(out_.str().find("Rows: 1 "), std::string::npos) << out_.str();
  EXPECT_LT(text.find("Amount"), text.find("Bestellungen")) << text;
}

TEST_F(ViewTableTest, ACallThatCannotMakeTheTableSaysWhy) {
  struct Case {
    std::string args, said;
  };
  const Case cases[] = {
      {R"("", "", "Orders")", "Selection (argument 4) is missing"},
      {R"("", "", "", "SELECT @All")", "ViewName (argument 3) is missing"},
      {R"("", "", "Nirgendwo", "SELECT @All")", "'Nirgendwo': no view of that name in 'vt.rzd'"},
      {R"("", "", "Orders", "SELECT Amount >")", "'SELECT Amount >': Selection does not compile"},
      {R"("", "nowhere.rzd", "Orders", "SELECT @All")", "'nowhere.rzd': the database cannot be opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ASSERT_EQ(RunWith(R"({"call": "all.AppendViewAsTable", "args": [)" + c.args + R"(], "error": true},
      {"call": "item.DefineChunk", "args": ["Table 1"], "as": "table"},
      {"get": "table.Exists"})"),
              0)
        << err_.str() << out_.str();
    EXPECT_NE(out_.str().find(c.said), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("table.Exists = False"), std::string::npos) << out_.str();
    std::filesystem::remove_all(dir_ / "data");
  }
}

}  // namespace
}  // namespace vorta
