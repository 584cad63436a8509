// Calls that find nothing say so: a design element that is not there, a
// note id that names no document, a part of a chunk the chunk does not
// hold, and a write on a chunk whose definition names nothing each fail
// with a script error naming what was not found; a definition's existence
// answers False. What "Text '...'" matches (a whole text run) beside
// "Text Substr '...'" (a run holding the text) is the language's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

class NothingFoundTest : public HostRunTest {
 protected:
  // A saved document whose Body holds a line and a 2 x 2 table, a chunk
  // over everything and one over the table; then `step`.
  int RunWith(const std::string& step) {
    return Run("found.json", R"({"steps": [
      {"document": {"db": "found.rzd", "create": true, "items": {"Subject": "Ελλάδα"}}, "as": "doc"},
      {"save": "doc", "as": "id"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendText", "args": ["Москва 北京 القاهرة 😀"]},
      {"call": "all.AppendTable", "args": [2, 2, "", "α", "β"]},
      {"call": "item.DefineChunk", "args": ["Table 1"], "as": "table"},
      {"call": "item.DefineChunk", "args": ["Text '北京'"], "as": "word"},
      {"create": "KeldoRTItem", "as": "design"},
      )" + step + R"(,
      {"call": "item.GetAsText", "args": [""], "as": "text"},
      {"print": ["Text:", "$text"]}]})");
  }
};

TEST_F(NothingFoundTest, EachCallThatFindsNothingNamesIt) {
  struct Case {
    const char* what;
    std::string step, said;
  };
  const Case cases[] = {
      {"an XPage", R"({"call": "design.ConnectXPage", "args": ["", "found.rzd", "Seite"], "error": 20014})",
       "'Seite.xsp': no XPage of that name in 'found.rzd'"},
      {"a form", R"({"call": "design.ConnectFormBody", "args": ["", "found.rzd", "Φόρμα"], "error": 20014})",
       "'Φόρμα': no form of that name in 'found.rzd'"},
      {"a note id", R"({"call": "all.InsertRTItem", "args": ["", "found.rzd", "7FFFFF", "Body"], "error": 20014})",
       "'found.rzd': note NT007FFFFF cannot be opened"},
      {"a cell the table has not",
       R"({"call": "table.SetText", "args": ["Row 9; Column 9", "Ω"], "error": 20017})",
       "'Row 9; Column 9': SubDef names nothing inside the chunk 'Table 1'"},
      {"a property write on a word inside a run", R"({"set": "word.Text", "value": "Ω", "error": 20020})",
       "'Text \"北京\" 1': the chunk's definition names no target in the body"},
      {"a colour on it", R"({"set": "word.FontColor", "value": "Red", "error": 20020})",
       "'Text \"北京\" 1': the chunk's definition names no target in the body"},
      {"a method on it", R"({"call": "word.ChangeFont", "args": ["Bold"], "error": 20020})",
       "'Text \"北京\" 1': the chunk's definition names no target in the body"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(RunWith(c.step), 0) << err_.str() << out_.str();
    EXPECT_NE(out_.str().find(c.said), std::string::npos) << out_.str();
    // Nothing changed.
    EXPECT_NE(out_.str().find("Text: Москва 北京 القاهرة 😀αβαβ\n"), std::string::npos) << out_.str();
    std::filesystem::remove_all(dir_ / "data");
  }
}

// A cell that is there takes its text; a run is found by the whole of its
// text or by a part of it with Substr, and a definition that finds nothing
// answers False.
TEST_F(NothingFoundTest, WhatTheDefinitionsFind) {
  ASSERT_EQ(RunWith(R"({"call": "table.SetText", "args": ["Row 2; Column 2", "Ω"]},
      {"get": "word.Exists", "as": "whole"},
      {"call": "item.DefineChunk", "args": ["Text Substr '北京'"], "as": "part"},
      {"get": "part.Exists", "as": "inside"},
      {"call": "item.DefineChunk", "args": ["Text 'Москва 北京 القاهرة 😀'"], "as": "run"},
      {"get": "run.Exists", "as": "equal"},
      {"print": ["Exists:", "$whole", "$inside", "$equal"]})"),
            0)
      << err_.str() << out_.str();
  EXPECT_NE(out_.str().find("Exists: False True True\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("Text: Москва 北京 القاهرة 😀αβαΩ\n"), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace vorta
