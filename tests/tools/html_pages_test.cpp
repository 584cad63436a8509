// Pages of the kinds people have, each imported through the `vorta` program
// to its exit, saved, opened again, read as text and rendered: none crashes
// the program, none is refused, none loses text beyond white space, every
// rendering is strict HTML and no rendered link leaves the page's targets.
// A failing run names its page; add a row to kPages for another kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/html_pages.h"

namespace vorta {
namespace {

struct Page {
  const char* name;
  const char* html;
};

constexpr Page kPages[] = {
    // Pictures and faces the import writes note items for.
    {"remote-picture", R"(<p>Straße <img src="http://example.org/a.gif" alt="a"> und Ελληνικά</p>)"},
    {"remote-picture-https", R"(<p>Картинка <img src="https://example.org/b.png"></p><p>после</p>)"},
    {"unknown-face", R"(<p><font face="Arial">中文 text</font> and <font face="Georgia">more 😀</font></p>)"},
    {"unknown-css-face", R"(<p style="font-family: 'Courier New', Verdana">عربي styled</p>)"},
    {"sheet-faces", R"(<html><head><style>body { font-family: Georgia, serif } code { font-family: "Lucida Console" }</style></head><body><p>Body <code>code</code> text</p></body></html>)"},
};

class HtmlPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorta-pages-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    host_.program = VORTA_HOST_PROGRAM;
    host_.library = VORTA_MODULE_PATH;
    host_.folder = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(host_.folder, ec);
  }

  test_support::PageHost host_;
};

TEST_F(HtmlPagesTest, EveryKindImportsWholeAndRenders) {
  for (const Page& page : kPages) {
    const test_support::PageRun run = test_support::RunPage(host_, page.name, page.html);
    EXPECT_FALSE(run.Crashed()) << page.name << ": signal " << run.signal << "\n" << run.errors;
    EXPECT_EQ(run.exitStatus, 0) << page.name << ": " << run.errors;
    EXPECT_EQ(run.errors.find("Raziz C API error"), std::string::npos) << page.name << ": " << run.errors;
  }
  const auto faults = test_support::CheckPages(host_.folder);
  ASSERT_EQ(faults.count(""), 0u) << faults.at("");
  for (const Page& page : kPages) {
    const auto found = faults.find(page.name);
    if (found == faults.end()) continue;  // refused: reported above
    EXPECT_EQ(found->second, "") << page.name;
  }
}

// A script that stops on an error while its documents are open and an item
// holds changes not yet stored ends with status 1, never with a signal.
TEST_F(HtmlPagesTest, ScriptErrorEndsTheProgramWithStatusOne) {
  const std::string script = R"({"steps": [
  {"document": {"db": "stop.nsf", "create": true}, "as": "doc"},
  {"create": "KeldoRTItem", "as": "item"},
  {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
  {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
  {"call": "all.AppendHTML", "args": ["Inline", "<p>Offen <font face='Arial'>Ελληνικά</font></p>", ""]},
  {"call": "all.AppendText", "args": ["$missing"]}
]})";
  const std::filesystem::path path = host_.folder / "stop.json";
  test_support::WriteWholeFile(path, script);
  const std::string command = "exec '" + host_.program + "' --library '" + host_.library + "' --data '" +
                              (host_.folder / "stop-data").string() + "' '" + path.string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_FALSE(WIFSIGNALED(status)) << "signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace vorta
