// Items, views and formulas named in other scripts, as a script names them:
// a selection formula reads the items it names in Greek, Russian, Chinese or
// Arabic; a view's columns show such items; and a view titled so is found
// by every member that takes a view, while one that is not there fails the
// call naming it. Tables are read back with html5lib.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "platform/text/xlate.h"
#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

// The rows of every table of the page, cells joined by "|".
constexpr char kTableRows[] = R"(import sys, html5lib
page = html5lib.parse(open(sys.argv[1], 'rb').read().decode('utf-8'), namespaceHTMLElements=False)
for tr in page.iter('tr'):
    print('|'.join(' '.join(''.join(td.itertext()).split()) for td in tr if td.tag in ('td', 'th')))
)";

// Three orders whose items are named in four scripts; "表" and "丢" are
// characters whose bytes in the store's set hold a backslash and a quote.
constexpr char kOrders[] = R"(
  {"document": {"db": "names.rzd", "create": true,
    "items": {"Form": "Order", "Тема": "альфа", "Θέμα": "αβγ", "主题": "北京", "موضوع": "سلام", "Subject": "Erste"}}, "as": "o1"},
  {"save": "o1"},
  {"document": {"db": "names.rzd", "create": true,
    "items": {"Form": "Order", "Тема": "表", "Θέμα": "δ", "主题": "丢", "Subject": "Zweite 😀"}}, "as": "o2"},
  {"save": "o2"},
  {"document": {"db": "names.rzd", "create": true, "items": {"Form": "Other", "Subject": "Dritte"}}, "as": "o3"},
  {"save": "o3"},)";

class ViewNamesTest : public HostRunTest {
 protected:
  int RunSteps(const std::string& steps) { return Run("view-names.json", std::string(R"({"steps": [)") + kOrders + steps + "]}"); }

  // The table rows html5lib reads in the printed page `name`.
  std::string Rows(const std::string& name) {
    const std::filesystem::path page = dir_ / (name + ".html");
    std::ofstream(page, std::ios::binary) << Between(name);
    return RowsOf(page);
  }
  std::string RowsOf(const std::filesystem::path& page) {
    const std::filesystem::path script = dir_ / "rows.py";
    std::ofstream(script) << kTableRows;
    std::string rows;
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 '" + script.string() + "' '" + page.string() + "'", &rows), 0)
        << rows;
    return rows;
  }
};

// A formula names an item as the script names it, in any script, and
// selects the documents whose item matches; a text constant holds any
// character whole. The selection of AppendViewAsTable and the sort formula
// of SortCollection read them the same.
TEST_F(ViewNamesTest, FormulasNameItemsInAnyScript) {
  struct Case {
    const char* formula;
    int selected;
  };
  const Case cases[] = {
      {R"(SELECT Тема = \"альфа\")", 1},
      {R"(SELECT @Contains(Θέμα; \"α\") | Θέμα = \"δ\")", 2},
      {R"(SELECT 主题 = \"北京\" & موضوع = \"سلام\")", 1},
      {R"(SELECT Тема = \"表\" & 主题 = \"丢\")", 1},
      {R"(SELECT @IsAvailable(موضوع))", 1},
      {R"(SELECT @GetField(\"Тема\") != \"\")", 2},
  };
  std::string steps;
  for (const Case& c : cases) {
    steps += std::string(R"({"create": "KeldoCollection", "as": "c"},
      {"call": "c.AddByFormula", "args": ["", "names.rzd", ")") + c.formula + R"("], "as": "n"},
      {"print": ["Selected:", "$n"]},)";
  }
  ASSERT_EQ(RunSteps(steps + R"js(
      {"document": {"db": "names.rzd", "create": true, "items": {"Subject": "Tabelle"}}, "as": "doc"},
      {"create": "KeldoSession", "as": "session"},
      {"call": "session.AddViewWithJSON", "args": ["", "names.rzd", "Orders", "Inline", "{\"Subject\": \"\"}", "Form='Order'"]},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendViewAsTable", "args": ["", "names.rzd", "Orders", "SELECT Тема = \"表\""]},
      {"call": "all.GenerateHTML", "args": ["", "HTML", ""], "as": "html"},
      {"print": ["BEGIN table"]}, {"print": ["$html"]}, {"print": ["END table"]},
      {"create": "KeldoCollection", "as": "sorted"},
      {"call": "sorted.AddByFormula", "args": ["", "names.rzd", "SELECT Form = \"Order\""]},
      {"call": "sorted.SortCollection", "args": ["@If(Θέμα = \"δ\"; \"a\"; \"b\")"]},
      {"call": "sorted.ExportToCSV", "args": ["sorted.csv", "Subject"], "as": "written"},
      {"create": "KeldoCollection", "as": "bad"},
      {"call": "bad.AddByFormula", "args": ["", "names.rzd", "SELECT 😀 = \"Ελλάδα\""], "error": true})js"),
            0)
      << err_.str() << out_.str();
  // SortCollection's formula reads the items it names the same way.
  std::string sorted;
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 -c \"import csv,sys; print([r[0] for r in csv.reader(open(sys.argv[1], "
                                     "encoding='utf-8'))])\" '" + (dir_ / "data" / "sorted.csv").string() + "'",
                                     &sorted),
            0)
      << sorted;
  EXPECT_EQ(sorted, "['Zweite 😀', 'Erste']\n");
  // The names did not compile, and the search's items were read in the
  // store's set under their names in the formula's.
  std::string selected;
  for (const Case& c : cases) selected += "Selected: " + std::to_string(c.selected) + "\n";
  EXPECT_EQ(out_.str().substr(0, selected.size()), selected) << out_.str();
  EXPECT_EQ(Rows("table"), "Subject\nZweite 😀\n");
  // The formula that does not compile is named as the script wrote it.
  EXPECT_NE(out_.str().find("'SELECT 😀 = \"Ελλάδα\"': the selection formula does not compile"), std::string::npos)
      << out_.str();
}

// A view's columns of items named in other scripts show their values, in
// the table AppendViewAsTable makes and in the collection's view export.
TEST_F(ViewNamesTest, ColumnsShowItemsNamedInAnyScript) {
  ASSERT_EQ(RunSteps(R"(
      {"create": "KeldoSession", "as": "session"},
      {"call": "session.AddViewWithJSON", "args": ["", "names.rzd", "Orders", "Inline",
        "{\"Тема\": \"\", \"Θέμα\": \"\", \"主题\": \"\", \"موضوع\": \"\", \"Subject\": \"\"}", "Key='Subject' Form='Order'"]},
      {"document": {"db": "names.rzd", "create": true, "items": {"Subject": "Tabelle"}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendViewAsTable", "args": ["", "names.rzd", "Orders", "SELECT @All"]},
      {"call": "all.GenerateHTML", "args": ["", "HTML", ""], "as": "html"},
      {"print": ["BEGIN table"]}, {"print": ["$html"]}, {"print": ["END table"]},
      {"create": "KeldoCollection", "as": "c"},
      {"call": "c.AddByFormula", "args": ["", "names.rzd", "SELECT Form = \"Order\""]},
      {"call": "c.ExportAsView", "args": ["orders.html", "HTML", "Orders", "", "FieldTitles=Yes"], "as": "done"},
      {"print": ["Exported:", "$done"]})"),
            0)
      << err_.str() << out_.str();
  // The columns' item names were kept in the store's set and found no item.
  const std::string rows = "Тема|Θέμα|主题|موضوع|Subject\nальфа|αβγ|北京|سلام|Erste\n表|δ|丢||Zweite 😀\n";
  EXPECT_EQ(Rows("table"), rows);
  EXPECT_NE(out_.str().find("Exported: True"), std::string::npos) << out_.str();
  EXPECT_EQ(RowsOf(dir_ / "data" / "orders.html"), rows);
}

// A view titled in other scripts is found by each member that names a
// view, and is kept under its title in the store's set, as forms are; a
// title that names no view fails the call naming it, WikiMatching's with a
// formula too.
TEST_F(ViewNamesTest, AViewTitledInAnyScriptIsFoundByEachMember) {
  const std::string title = "Заказы Ελλάδα 北京 طلبات";
  const std::string view = Quoted(title);
  ASSERT_EQ(RunSteps(R"(
      {"create": "KeldoSession", "as": "session"},
      {"call": "session.AddViewWithJSON", "args": ["", "names.rzd", )" + view + R"(, "Inline", "{\"Subject\": \"\", \"Тема\": \"\"}", "Key='Subject' Form='Order'"]},
      {"call": "session.AddViewWithJSON", "args": ["", "names.rzd", )" + view + R"(, "Inline", "{\"Subject\": \"\"}", "Form='Order'"]},
      {"document": {"db": "names.rzd", "create": true, "items": {"Subject": "Tabelle"}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendViewAsTable", "args": ["", "names.rzd", )" + view + R"(, "SELECT @All"]},
      {"call": "all.AppendText", "args": ["Siehe ((Zweite 😀)) und ((нет))."]},
      {"call": "all.WikiMatching", "args": ["", "names.rzd", )" + view + R"(, "Subject"]},
      {"call": "all.AppendText", "args": [" Über Erste heute."]},
      {"call": "all.KeywordMatching", "args": ["", "names.rzd", )" + view + R"(, "Subject", "Тема"], "as": "keys"},
      {"call": "all.LinkMatching", "args": ["", "names.rzd", )" + view + R"(, "Subject"]},
      {"call": "all.GetCount", "args": ["DocLink"], "as": "links"},
      {"call": "all.GenerateHTML", "args": ["", "HTML", ""], "as": "html"},
      {"print": ["BEGIN table"]}, {"print": ["$html"]}, {"print": ["END table"]},
      {"create": "KeldoCollection", "as": "c"},
      {"call": "c.AddByView", "args": ["", "names.rzd", )" + view + R"(], "as": "n"},
      {"call": "c.ExportAsView", "args": ["orders.html", "HTML", )" + view + R"(, "", "FieldTitles=Yes"], "as": "done"},
      {"print": ["Keys:", "$keys", "links:", "$links", "added:", "$n", "exported:", "$done"]},
      {"call": "all.AppendViewAsTable", "args": ["", "names.rzd", "Нет 北京", "SELECT @All"], "error": 20017},)" R"js(
      {"call": "all.WikiMatching", "args": ["", "names.rzd", "Нет Ελλάδα", "Subject", "@Trim(Subject)"], "error": 20017},
      {"call": "all.WikiMatching", "args": ["", "names.rzd", "Нет طلبات", "Subject"], "error": 20017})js"),
            0)
      << err_.str() << out_.str();
  EXPECT_NE(out_.str().find("Keys: альфа,表 links: 4 added: 2 exported: True\n"), std::string::npos) << out_.str();
  EXPECT_EQ(RowsOf(dir_ / "data" / "orders.html"), "Subject|Тема\nErste|альфа\nZweite 😀|表\n");
  EXPECT_EQ(Rows("table"), "Subject|Тема\nErste|альфа\nZweite 😀|表\n");
  for (const char* missing : {"'Нет 北京': no view of that name in 'names.rzd'",
                              "'Нет Ελλάδα': no view of that name can be read in 'names.rzd'",
                              "'Нет طلبات': no view of that name can be read in 'names.rzd'"})
    EXPECT_NE(out_.str().find(missing), std::string::npos) << missing << "\n" << out_.str();

  // One view of that title (the second add found the first), kept in the
  // store's set.
  SetDataDirectory(options_.dataDir);
  DbHandle db = 0;
  ASSERT_EQ(DbOpen("names.rzd", &db), 0);
  NoteId id = 0;
  EXPECT_EQ(DesignLookup(db, ToPlatform(title), note_class::kView, nullptr, &id), 0);
  EXPECT_NE(DesignLookup(db, title, note_class::kView, nullptr, &id), 0);
  DbClose(db);
}

}  // namespace
}  // namespace vorta
