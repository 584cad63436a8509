// Calls that once answered success while they lost what they were given,
// run as a user does through the host: each keeps its input whole, or
// fails with a script error that says why.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <string>
#include <vector>

#include "tests/support/html_pages.h"
#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using test_support::JsonString;

class LosslessCallsTest : public HostRunTest {
 protected:
  // A script over the Body of a new document: `steps` between the
  // connection (item, chunk "all") and the end.
  static std::string Script(const std::string& steps) {
    return R"({"steps": [
  {"document": {"db": "lossless.nsf", "create": true, "items": {"Subject": "Verlustfrei"}}, "as": "doc"},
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

}  // namespace
}  // namespace vorta
