// Calls that once answered success while they lost what they were given,
// run as a user does through the host: each keeps its input whole, or
// fails with a script error that says why.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/html_pages.h"
#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;
using test_support::JsonString;

class LosslessCallsTest : public HostRunTest {
 protected:
  // A script over the Body of a new document: `steps` between the
  // connection (item, chunk "all") and the end.
  static std::string Script(const std::string& steps) {
    return R"({"steps": [
  {"document": {"db": "lossless.rzd", "create": true, "items": {"Subject": "Verlustfrei"}}, "as": "doc"},
  {"create": "KeldoRTItem", "as": "item"},
  {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
  {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
)" + steps + R"(
]})";
  }

  // Steps that render the Body as an HTML5 page between BEGIN HTML and END HTML.
  static std::string RenderSteps() {
    return R"(  {"call": "all.GenerateHTML", "args": ["", "HTML", "Doctype='<!DOCTYPE html>'"], "as": "html"},
  {"print": ["BEGIN HTML"]}, {"print": ["$html"]}, {"print": ["END HTML"]})";
  }

  // The alt texts of the page's pictures as html5lib reads it strictly.
  std::vector<std::string> PageAlts(const std::string& page) {
    const std::filesystem::path file = dir_ / "page.html";
    test_support::WriteWholeFile(file, page);
    std::string out;
    const int status = test_support::RunCommand(
        "/usr/bin/python3 '" + std::string(VORTA_TEST_SUPPORT_DIR) + "/img_alts.py' '" + file.string() + "'", &out);
    EXPECT_EQ(status, 0) << out;
    std::vector<std::string> alts;
    cJSON* list = cJSON_Parse(out.c_str());
    for (const cJSON* e = list != nullptr ? list->child : nullptr; e != nullptr; e = e->next)
      alts.push_back(cJSON_IsString(e) ? e->valuestring : "<none>");
    cJSON_Delete(list);
    return alts;
  }
};

// A picture's alt text reaches the page whole, whatever quotes it holds:
// a linked (remote) picture, one inside a link, and an inline one.
TEST_F(LosslessCallsTest, ImportedPictureAltTextsReachThePage) {
  const std::string linked = "Don't say \"hi\" | Grüße Ελληνικά Привет مرحبا 中文 🎉";
  const std::string page = "<p><img src=\"https://example.org/a.png\" alt=\"Don't say &quot;hi&quot; | Grüße "
                           "Ελληνικά Привет مرحبا 中文 🎉\"></p>"
                           "<p><a href=\"https://example.org/\"><img src=\"https://example.org/b.png\" "
                           "alt=\"中文 link\"></a></p>"
                           "<p><img src=\"data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///"
                           "yH5BAEAAAAALAAAAAABAAEAAAIBRAA7\" alt=\"It's a dot\"></p>";
  ASSERT_EQ(Run("alts.json", Script(R"(  {"call": "all.AppendHTML", "args": ["Inline", )" + JsonString(page) +
                                    R"(, ""]},
)" + RenderSteps())),
            0)
      << err_.str();
  EXPECT_EQ(PageAlts(Between("HTML")), (std::vector<std::string>{linked, "中文 link", "It's a dot"}));
}

// Tables nested n deep, the innermost holding `text`.
std::string NestedTables(int n, const std::string& text) {
  std::string page;
  for (int i = 0; i < n; ++i) page += "<table><tr><td>";
  page += text;
  for (int i = 0; i < n; ++i) page += "</td></tr></table>";
  return page;
}

// Nine nested tables import; a tenth is refused as a whole with a script
// error that says why, from text and from a file alike, and the Body
// stays empty.
TEST_F(LosslessCallsTest, TablesNestedTooDeepFailTheImport) {
  struct Case {
    const char* source;
    int depth;
    int error;  // 0: imported
  };
  const Case cases[] = {{"Inline", 9, 0}, {"Inline", 10, 14409}, {"File", 9, 0}, {"File", 10, 20014}};
  const std::string text = "Tiefe Ελληνικά Русский 中文 عربي 🎉";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + std::to_string(c.depth));
    const std::string page = NestedTables(c.depth, text);
    std::string source = page;
    if (std::string(c.source) == "File") {
      source = (dir_ / "nested.html").string();
      test_support::WriteWholeFile(source, page);
    }
    const std::string expect = c.error != 0 ? R"(, "error": )" + std::to_string(c.error) : "";
    ASSERT_EQ(Run("nested.json", Script(R"(  {"call": "all.AppendHTML", "args": [)" + JsonString(c.source) + ", " +
                                        JsonString(source) + R"(, ""])" + expect + R"(},
  {"call": "item.GetAsText", "as": "text"},
  {"print": ["BEGIN TEXT"]}, {"print": ["$text"]}, {"print": ["END TEXT"]})")),
              0)
        << err_.str();
    if (c.error == 0) {
      EXPECT_NE(Between("TEXT").find(text), std::string::npos) << out_.str();
      continue;
    }
    EXPECT_NE(Printed("expected error " + std::to_string(c.error) + ": ").find("deeply nested tables"),
              std::string::npos)
        << out_.str();
    EXPECT_EQ(Between("TEXT"), "") << "nothing of the page was written";
  }
}

// A URL link is stored whole up to what its records hold; a longer target
// is refused with a script error and writes nothing, never answered as
// success with nothing written.
TEST_F(LosslessCallsTest, LongLinkTargetsAreStoredWholeOrRefused) {
  struct Case {
    std::size_t bytes;
    bool stored;
  };
  const Case cases[] = {{1023, true}, {1024, true}, {2000, true}, {4067, true}, {4068, false}, {70000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const std::string head = "https://example.org/Stra%C3%9Fe?q=";
    const std::string url = head + std::string(c.bytes - head.size(), 'a');
    const std::string expect = c.stored ? "" : R"(, "error": 20022)";
    ASSERT_EQ(Run("link.json", Script(R"(  {"call": "all.AppendLink", "args": ["Verweis Ссылка 链接", )" + JsonString(url) +
                                      "]" + expect + R"(},
)" + RenderSteps())),
              0)
        << err_.str();
    const std::string html = Between("HTML");
    if (c.stored) {
      EXPECT_NE(html.find("href=\"" + url + "\""), std::string::npos) << "the URL whole";
      EXPECT_NE(html.find("Verweis"), std::string::npos);
      continue;
    }
    EXPECT_NE(Printed("expected error 20022: ").find("at most 4067"), std::string::npos) << out_.str();
    EXPECT_EQ(html.find("href="), std::string::npos) << "nothing written";
    EXPECT_EQ(html.find("Verweis"), std::string::npos);
  }
}

// ReplaceTextWithJSON keeps values whole, refuses a NUL it cannot keep,
// and never expands a value as a placeholder: every placeholder of the
// text as it was is replaced in one pass.
TEST_F(LosslessCallsTest, JsonValuesReplaceWholeAndOnce) {
  const std::string long200 = "Ω" + std::string(198, 'x') + "Ж";
  struct Case {
    const char* name;
    std::string text;
    std::string json;
    std::string result;  // empty: refused with 20017
  };
  const Case cases[] = {
      {"a value of 200 characters", "<{{Long}}>", R"({"Long": ")" + long200 + R"("})", "<" + long200 + ">"},
      {"a value of 30,000 bytes", "[{{Big}}]", R"({"Big": ")" + std::string(30000, 'b') + R"("})",
       "[" + std::string(30000, 'b') + "]"},
      {"a value holding a placeholder", "Dear {{Name}}, {{Name}}!",
       R"({"Name": "{{Secret}}", "Secret": "geheim 秘密"})", "Dear {{Secret}}, {{Secret}}!"},
      {"two values holding each other", "{{A}} {{B}}", R"({"A": "{{B}}", "B": "{{A}} 😀"})", "{{B}} {{A}} 😀"},
      {"a NUL in a value", "x{{V}}y", R"({"V": "before\u0000after"})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string expect = c.result.empty() ? R"(, "error": 20017)" : "";
    ASSERT_EQ(Run("json.json", Script(R"(  {"call": "all.AppendText", "args": [)" + JsonString(c.text) + R"(]},
  {"call": "all.ReplaceTextWithJSON", "args": [)" + JsonString(c.json) + R"(, ""])" + expect + R"(},
  {"call": "item.GetAsText", "as": "text"},
  {"print": ["BEGIN TEXT"]}, {"print": ["$text"]}, {"print": ["END TEXT"]})")),
              0)
        << err_.str();
    if (c.result.empty()) {
      EXPECT_NE(Printed("expected error 20017: ").find("\\u0000"), std::string::npos) << out_.str();
      EXPECT_EQ(Between("TEXT"), c.text) << "the text as it was";
      continue;
    }
    EXPECT_EQ(Between("TEXT"), c.result);
  }
}

// A record laid out as values keeps each value whole.
TEST_F(LosslessCallsTest, JsonRecordValuesAreLaidOutWhole) {
  const std::string long200 = "Ä" + std::string(198, 'y') + "Я";
  ASSERT_EQ(Run("fields.json", Script(R"(  {"call": "all.AppendFieldsWithJSON", "args": [)" +
                                      JsonString(R"({"note": ")" + long200 + R"(", "city": "Αθήνα"})") +
                                      R"(, "AsTable='Yes'"]},
  {"call": "item.GetAsText", "as": "text"},
  {"print": ["BEGIN TEXT"]}, {"print": ["$text"]}, {"print": ["END TEXT"]})")),
            0)
      << err_.str();
  EXPECT_NE(Between("TEXT").find(long200), std::string::npos) << Between("TEXT");
  EXPECT_NE(Between("TEXT").find("Αθήνα"), std::string::npos);
}

// The labels an item's fields get from JSON, made from a field name or
// given as its text, keep their characters.
TEST_F(LosslessCallsTest, JsonFieldLabelsKeepTheirCharacters) {
  ASSERT_EQ(Run("labels.json", Script(R"(  {"call": "item.AppendFieldsWithJSON", "args": [)" +
                                      JsonString(R"(["Straße_Grüße", {"FieldName": "Post", "Text": "Е-почта 北京 🎉"}])") +
                                      R"(, ""]},
  {"call": "item.GetAsText", "as": "text"},
  {"print": ["BEGIN TEXT"]}, {"print": ["$text"]}, {"print": ["END TEXT"]})")),
            0)
      << err_.str();
  EXPECT_NE(Between("TEXT").find("Straße Grüße: "), std::string::npos) << Between("TEXT");
  EXPECT_NE(Between("TEXT").find("Е-почта 北京 🎉:"), std::string::npos) << Between("TEXT");
}

// ConvertToHTML into the item's own field renders the text it held, then
// replaces it: saved and read back, the field is that page, with the text
// that html5lib reads strictly in its body; with the text saved before
// the call, or only in the item.
TEST_F(LosslessCallsTest, ConvertToHtmlIntoItsOwnFieldKeepsTheText) {
  const std::string text = "Ελλάδα Москва 北京 القاهرة 😀";
  const fs::path page = dir_ / "own.html", reader = dir_ / "body_text.py";
  std::ofstream(reader) << R"(import sys, html5lib
sys.path.insert(0, sys.argv[1])
from page_text import tree_text
parser = html5lib.HTMLParser(strict=True, tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=False)
doc = parser.parse(open(sys.argv[2], encoding="utf-8").read())
sys.stdout.write(tree_text(doc.find("body"), {"script", "style"}))
)";
  for (const bool savedFirst : {true, false}) {
    SCOPED_TRACE(savedFirst ? "saved before" : "only in the item");
    const std::string save = savedFirst ? R"({"call": "item.Save"}, {"save": "doc"},)" : "";
    ASSERT_EQ(Run("own.json", Script(R"(  {"call": "all.AppendText", "args": [)" + JsonString(text) + R"(]},
  )" + save + R"(
  {"call": "item.ConvertToHTML", "args": ["Body", "HTML", "Doctype='<!DOCTYPE html>'"]},
  {"call": "item.Save"}, {"save": "doc", "as": "id"},
  {"document": {"db": "lossless.rzd", "note": "$id"}, "as": "again"},
  {"create": "KeldoRTItem", "as": "back"},
  {"call": "back.ConnectBackend", "args": ["$again", "Body", false]},
  {"call": "back.GetAsText", "as": "page"},
  {"print": ["BEGIN PAGE"]}, {"print": ["$page"]}, {"print": ["END PAGE"]})")),
              0)
        << err_.str() << out_.str();
    const std::string html = Between("PAGE");
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u) << html;
    test_support::WriteWholeFile(page, html);
    std::string body;
    ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 '" + reader.string() + "' '" +
                                           std::string(VORTA_TEST_SUPPORT_DIR) + "' '" + page.string() + "'",
                                       &body),
              0)
        << body;
    EXPECT_EQ(body, text) << html;
  }
}

}  // namespace
}  // namespace vorta
