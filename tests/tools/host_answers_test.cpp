// What the host prints for the values a script gets back: True and False
// for the members that answer a truth value, numbers for the others (also
// when they are -1 or 0), Nothing for no object and an empty text for no
// value at all; why a call that cannot run fails; an export's progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using HostAnswersTest = HostRunTest;

TEST_F(HostAnswersTest, TruthValuesPrintAsTrueAndFalseAndNumbersAsNumbers) {
  ASSERT_EQ(Run("answers.json", R"({"steps": [
    {"document": {"db": "answers.rzd", "create": true, "items": {"Subject": "Grüße, Ελλάδα, 你好 😀"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"get": "item.IsConnected"},
    {"get": "item.Modified", "as": "modified"},
    {"get": "item.ContainerType"},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
    {"call": "all.AppendText", "args": ["Привет, мир"]},
    {"call": "all.AppendTable", "args": [2, 2, "", "a", "b"], "as": "nothing"},
    {"call": "item.DefineChunk", "args": ["Table 1"], "as": "table"},
    {"call": "table.AppendRow", "as": "row"},
    {"call": "table.GetNextTarget", "as": "next"},
    {"call": "item.DefineChunk", "args": ["Nonsense"], "as": "nochunk"},
    {"print": ["Modified:", "$modified", "next:", "$next", "row:", "$row", "table:", "[", "$nothing", "]"]},
    {"print": ["no chunk:", "$nochunk"]},
    {"create": "KeldoCollection", "as": "collection"},
    {"get": "collection.MaxToAdd"},
    {"create": "KeldoSession", "as": "session"},
    {"get": "session.BatchRTItem"},
    {"print": ["literals:", true, false, -1, 0]},
    {"call": "item.GetAsText", "as": "text"},
    {"print": ["copied:", "$next"]},
    {"call": "all.GetCount", "args": ["Table"], "as": "next"},
    {"print": ["reused:", "$next"]}
  ]})"),
            0)
      << err_.str();
  const std::string out = out_.str();
  for (const char* line : {"item.IsConnected = True\n", "item.ContainerType = 0\n",
                           "Modified: False next: False row: True table: [  ]\n",
                           "no chunk: Nothing\n", "collection.MaxToAdd = -1\n",
                           "session.BatchRTItem = Nothing\n", "literals: True False -1 0\n", "copied: False\n",
                           "reused: 1\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
}

TEST_F(HostAnswersTest, AMimeFieldIsOfContainerTypeThree) {
  ASSERT_EQ(Run("mime.json", R"({"steps": [
    {"document": {"db": "mime.rzd", "create": true, "items": {"Subject": "MIME"}}, "as": "doc"},
    {"save": "doc", "as": "id"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.CreateMime", "args": ["", "mime.rzd", "$id", "Body"]},
    {"get": "item.ContainerType"}
  ]})"),
            0)
      << err_.str();
  EXPECT_NE(out_.str().find("item.ContainerType = 3\n"), std::string::npos) << out_.str();
}

// A member the class does not carry out, and a call on an item its export
// left disconnected, fail naming the class, the member and why.
TEST_F(HostAnswersTest, CallsThatCannotRunSayWhy) {
  ASSERT_EQ(Run("why.json", R"({"steps": [
    {"document": {"db": "why.rzd", "create": true, "items": {"Subject": "Grüße"}}, "as": "doc"},
    {"create": "KeldoRTComparison", "as": "comparison"},
    {"get": "comparison.SearchAhead", "error": 20030},
    {"set": "comparison.InsertionFont", "value": "Ελληνικά", "error": 20030},
    {"call": "comparison.Compare", "args": [1], "error": 20030},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.GetAsText", "args": [""], "error": 20027},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
    {"call": "all.AppendText", "args": ["Привет, 中文 😀"]},
    {"call": "all.DefineChunk", "args": ["$item", "Text 1"], "error": 20030},
    {"call": "item.ExportToMime", "args": ["why.mht", "", "", ""]},
    {"call": "item.GetAsText", "args": [""], "error": 20027},
    {"call": "item.ExportToMime", "args": ["again.mht", "", "", ""], "error": 20027},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.GetAsText", "args": [""], "as": "text"},
    {"print": ["Text:", "$text"]}
  ]})"),
            0)
      << err_.str();
  const std::string out = out_.str();
  const std::string none = "expected error 20030: VORTA: Feature not available until later release of Raziz/Zuzudu: ";
  const std::string off = "expected error 20027: VORTA: KeldoRTItem not currently connected to rich text field: ";
  for (const std::string& line :
       {none + "KeldoRTComparison.SearchAhead: this library has no comparison engine\n",
        none + "KeldoRTComparison.InsertionFont: this library has no comparison engine\n",
        none + "KeldoRTComparison.Compare: this library has no comparison engine\n",
        off + "GetAsText: connect the item first (Connect or ConnectBackend)\n",
        none + "KeldoRTChunk.DefineChunk: the class does not carry out this member\n",
        off + "GetAsText: the item's ExportToMIME left it disconnected; connect it again (ConnectBackend) first\n",
        off + "ExportToMIME: the item's ExportToMIME left it disconnected; connect it again (ConnectBackend) first\n",
        std::string("Text: Привет, 中文 😀\n")}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
  EXPECT_EQ(out.find("answered 35"), std::string::npos) << out;
}

// An "on" step handles an object's event as a script's handler does; a
// handler that cannot run as written fails the call that raised the event,
// and the run stops there naming the handler's step.
TEST_F(HostAnswersTest, EventHandlersThatCannotRunSayWhy) {
  const std::string start = R"(
    {"document": {"db": "on.rzd", "create": true, "items": {"Subject": "Ελλάδα"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"}, {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
    {"call": "all.AppendText", "args": ["Москва und 北京"]},)";
  struct Case {
    std::string steps;  // after `start`
    const char* failure;  // what the run fails with
  };
  const Case cases[] = {
      {R"({"on": "all.NoSuchEvent"})", "step 6 (on all.NoSuchEvent): NoSuchEvent is no event of KeldoRTChunk"},
      {R"({"on": "doc.ActOnText"})", "step 6 (on doc.ActOnText): \"on\" takes \"variable.Event\" of an object variable"},
      {R"({"on": "all.ActOnText", "answer": {"Text": "x"}}, {"call": "all.UserActOnText", "args": ["und"]})",
       "step 7 (call all.UserActOnText): in the handler of step 6 (on all.ActOnText): answer Text: no by-reference "
       "argument of the event"},
      {R"({"on": "all.ActOnText", "steps": [{"print": ["$Nothing"]}]}, {"call": "all.UserActOnText", "args": ["und"]})",
       "step 7 (call all.UserActOnText): in the handler of step 6 (on all.ActOnText): unknown variable $Nothing"},
      {R"({"on": "all.ActOnReplaceText", "steps": [{"set": "all.Text", "value": "x"}]},
          {"call": "all.UserReplaceText", "args": ["und"]})",
       "step 7 (call all.UserReplaceText): in the handler of step 6 (on all.ActOnReplaceText): error 20019: VORTA: "
       "Invalid method or property inside event"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run("on.json", "{\"steps\": [" + start + c.steps + "]}"), 1) << c.steps << out_.str();
    EXPECT_NE(err_.str().find(c.failure), std::string::npos) << c.failure << "\n" << err_.str();
    std::filesystem::remove_all(dir_ / "data");
  }
}

// With --progress a collection's document export shows, on the error
// stream, how many of the collection's documents it has taken so far, on
// one line per call redrawn at most every progressEveryMs, and always with
// its last count.
TEST_F(HostAnswersTest, ProgressShowsDoneOfTotalAFewTimesASecond) {
  const std::string script = R"({"steps": [
    {"document": {"db": "progress.rzd", "create": true, "items": {"Subject": "Äpfel"}}, "as": "d1"},
    {"save": "d1"},
    {"document": {"db": "progress.rzd", "create": true, "items": {"Subject": "Груши"}}, "as": "d2"},
    {"save": "d2"},
    {"document": {"db": "progress.rzd", "create": true, "items": {"Subject": "无花果 😀"}}, "as": "d3"},
    {"save": "d3"},
    {"create": "KeldoCollection", "as": "collection"},
    {"call": "collection.AddByFormula", "args": ["", "progress.rzd", "SELECT @All"], "as": "added"},
    {"call": "collection.ExportToHTML", "args": ["progress.html", "HTML", "RenderWithForm='No'"], "as": "html"},
    {"call": "collection.ExportToEPub", "args": ["progress.epub", "RenderWithForm='No'"], "as": "epub"},
    {"print": ["Exported:", "$html", "$epub"]}
  ]})";
  struct Case {
    bool progress;
    int everyMs;
    std::string shown;
  };
  const Case cases[] = {
      {true, 0,
       "\rcollection.ExportToHTML: 1 of 3 documents\rcollection.ExportToHTML: 2 of 3 documents"
       "\rcollection.ExportToHTML: 3 of 3 documents\n"
       "\rcollection.ExportToEPub: 1 of 3 documents\rcollection.ExportToEPub: 2 of 3 documents"
       "\rcollection.ExportToEPub: 3 of 3 documents\n"},
      // No redraw within the hour: only the last count of each call.
      {true, 3600 * 1000,
       "\rcollection.ExportToHTML: 3 of 3 documents\n\rcollection.ExportToEPub: 3 of 3 documents\n"},
      // Without it (and not on a terminal) the error stream stays empty.
      {false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.progress) + " every " + std::to_string(c.everyMs) + " ms");
    options_.progress = c.progress;
    options_.progressEveryMs = c.everyMs;
    ASSERT_EQ(Run("progress.json", script), 0) << err_.str();
    EXPECT_NE(out_.str().find("Exported: True True\n"), std::string::npos) << out_.str();
    EXPECT_EQ(err_.str(), c.shown);
    std::filesystem::remove_all(dir_ / "data");
  }
}

// A selection formula and a view's key holding letters beyond ASCII find
// the documents whose items hold them, as they find ASCII ones.
TEST_F(HostAnswersTest, SelectionsAndKeysFindTextBeyondAscii) {
  std::string steps;
  const char* subjects[] = {"Ελλάδα", "Москва", "北京", "القاهرة", "Party 😀", "plain"};
  for (const char* subject : subjects) {
    steps += std::string(R"({"document": {"db": "intl.rzd", "create": true, "items": {"Subject": ")") + subject +
             R"("}}, "as": "d"}, {"save": "d"},)";
  }
  ASSERT_EQ(Run("intl.json", R"({"steps": [)" + steps + R"J(
    {"create": "KeldoSession", "as": "session"},
    {"call": "session.AddViewWithJSON", "args": ["", "intl.rzd", "Subjects", "INLINE", "{\"Subject\": \"\"}", "Key=Subject"]},
    {"create": "KeldoCollection", "as": "a"},
    {"call": "a.AddByFormula", "args": ["", "intl.rzd", "SELECT Subject = \"Москва\" | Subject = \"北京\" | Subject = \"Party 😀\""], "as": "three"},
    {"create": "KeldoCollection", "as": "b"},
    {"call": "b.AddByFormula", "args": ["", "intl.rzd", "SELECT @Contains(Subject; \"λλ\") | @Begins(Subject; \"القا\")"], "as": "two"},
    {"create": "KeldoCollection", "as": "c"},
    {"call": "c.AddByView", "args": ["", "intl.rzd", "Subjects", "Ελλάδα"], "as": "one"},
    {"print": ["Found:", "$three", "$two", "$one"]}]})J"),
            0)
      << err_.str();
  EXPECT_NE(out_.str().find("Found: 3 2 1\n"), std::string::npos) << out_.str();
}

// A view is added to a database named by its data suffix in any case; a
// template's name is no database for a view and is answered False.
TEST_F(HostAnswersTest, AViewGoesIntoADatabaseNotATemplate) {
  ASSERT_EQ(Run("views.json", R"({"steps": [
    {"document": {"db": "VIEWS.RZD", "create": true, "items": {"Subject": "Ελληνικά, Русский, 中文 😀"}}, "as": "doc"},
    {"save": "doc"},
    {"create": "KeldoSession", "as": "session"},
    {"call": "session.AddViewWithJSON", "args": ["", "VIEWS.RZD", "Intl", "INLINE", "{\"Subject\": \"\"}", "Key=Subject"], "as": "database"},
    {"call": "session.AddViewWithJSON", "args": ["", "views.rzt", "Intl", "INLINE", "{\"Subject\": \"\"}", "Key=Subject"], "as": "template"},
    {"print": ["database:", "$database", "template:", "$template"]}
  ]})"),
            0)
      << err_.str();
  EXPECT_NE(out_.str().find("database: True template: False\n"), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace vorta
