// The paragraphs of a page with a nested table, imported through the host
// into a document that has a paragraph of its own and read back as
// paragraph styles: the text after the nested table goes back to the
// definition in force when that table began, here the document's own
// right-aligned paragraph, and takes no copy of another definition.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using NestedTableParagraphsTest = HostRunTest;

TEST_F(NestedTableParagraphsTest, TextAfterANestedTableTakesTheDefinitionInForceBeforeIt) {
  for (const char* inner : {"<ol><li>中文</li></ol>", "<ul><li>中文<ul><li>عربي</li></ul></li></ul>", "中文"}) {
    SCOPED_TRACE(inner);
    const std::string page = std::string("<table><tr><td>Русский<table><tr><td>") + inner +
                             "</td></tr></table>tail 😀</td></tr></table>";
    std::string steps = R"({"document": {"db": "nested.rzd", "create": true}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendParagraph", "args": ["Justify='RIGHT'"]},
      {"call": "all.AppendText", "args": ["Ελληνικά"]},
      {"call": "all.AppendHTML", "args": ["Inline", )" + Quoted(page) + R"(, ""]},
      {"call": "item.Save"})";
    for (int n = 1; n <= 12; ++n) {
      const std::string i = std::to_string(n);
      const std::string p = "p" + i;
      steps += R"(, {"call": "item.DefineChunk", "args": ["Paragraph )" + i + R"("], "as": ")" + p + R"("},
        {"get": ")" + p + R"(.Text", "as": ")" + p + R"(t"},
        {"get": ")" + p + R"(.ParagraphStyle", "as": ")" + p + R"(s"},
        {"print": ["P)" + i + R"( text:", "$)" + p + R"(t"]}, {"print": ["P)" + i + R"( style:", "$)" + p + R"(s"]})";
    }
    ASSERT_EQ(Run("nested.json", "{\"steps\": [" + steps + "]}"), 0) << err_.str() << out_.str();
    // The paragraph that holds Ελληνικά, and the one after the nested
    // table's last paragraph (its last text).
    const std::string last = std::string(inner).find("عربي") != std::string::npos ? "عربي" : "中文";
    int own = 0, after = 0;
    for (int n = 1; n <= 12; ++n) {
      const std::string text = Printed("P" + std::to_string(n) + " text: ");
      if (text == "Ελληνικά") own = n;
      if (text == last) after = n + 1;
    }
    ASSERT_GT(own, 0) << out_.str();
    ASSERT_GT(after, 1) << out_.str();
    const std::string style = Printed("P" + std::to_string(own) + " style: ");
    EXPECT_NE(style.find("Justify=\"RIGHT\""), std::string::npos) << style;
    EXPECT_EQ(Printed("P" + std::to_string(after) + " style: "), style) << out_.str();
  }
}

}  // namespace
}  // namespace vorta
