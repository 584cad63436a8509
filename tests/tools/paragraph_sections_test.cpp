// Sections made of paragraphs, through the host: a section's records are
// paragraphs of their own, and a paragraph inside a section ends with it,
// so a second section is beside the first or inside it, never around the
// rest of the body. Read back through the rendered page (html5lib).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

class ParagraphSectionsTest : public HostRunTest {
 protected:
  // Three paragraphs, the first made a section "Πρώτο"; then `steps`, and
  // the body rendered, its sections read back by sections_check.py.
  void RunWith(const std::string& steps) {
    const int status = Run("sections.json", R"({"steps": [
      {"document": {"db": "sections.rzd", "create": true, "items": {"Subject": "Τμήματα"}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendText", "args": ["Москва"]},
      {"call": "all.AppendParagraph", "args": [""]},
      {"call": "all.AppendText", "args": ["北京"]},
      {"call": "all.AppendParagraph", "args": [""]},
      {"call": "all.AppendText", "args": ["القاهرة 😀"]},
      {"call": "item.DefineChunk", "args": ["Paragraph 1"], "as": "first"},
      {"call": "first.MakeSection", "args": ["Πρώτο"]},
      )" + steps + R"(,
      {"call": "all.GetCount", "args": ["Section"], "as": "sections"},
      {"print": ["Sections:", "$sections"]},
      {"call": "all.GenerateHTML", "args": ["", "HTML", ""], "as": "page"},
      {"print": ["BEGIN page"]}, {"print": ["$page"]}, {"print": ["END page"]}]})");
    ASSERT_EQ(status, 0) << err_.str() << out_.str();
    const std::filesystem::path page = dir_ / "page.html";
    std::ofstream(page) << Between("page");
    read_.clear();
    ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 " VORTA_TESTS_DIR "/sections_check.py '" + page.string() + "'",
                                       &read_),
              0)
        << read_;
  }
  std::string read_;
};

TEST_F(ParagraphSectionsTest, ASecondSectionLiesBesideOrInsideTheFirst) {
  struct Case {
    const char* what;
    const char* definition;
    const char* sections;  // title, the sections around it, its content
  };
  const Case cases[] = {
      // The section's bar and the paragraph after it are paragraphs too:
      // the second paragraph written is the fourth now.
      {"the paragraph after the section", "Paragraph 4",
       "Πρώτο - Москва\nΔεύτερο - 北京\noutside: القاهرة😀\n"},
      {"its text", "Text '北京'", "Πρώτο - Москва\nΔεύτερο - 北京\noutside: القاهرة😀\n"},
      // The paragraph inside the section ends with it.
      {"the paragraph inside the section", "Paragraph 2",
       "Πρώτο - ΔεύτεροМосква\nΔεύτερο Πρώτο Москва\noutside: 北京القاهرة😀\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunWith(std::string(R"({"call": "item.DefineChunk", "args": [")") + c.definition +
            R"("], "as": "second"}, {"call": "second.MakeSection", "args": ["Δεύτερο"]})");
    EXPECT_EQ(Printed("Sections: "), "2") << out_.str();
    EXPECT_EQ(read_, c.sections);
    std::filesystem::remove_all(dir_ / "data");
  }
}

// What a paragraph inside a section holds, and what removing it leaves.
TEST_F(ParagraphSectionsTest, AParagraphInsideASectionEndsWithIt) {
  RunWith(R"({"call": "item.DefineChunk", "args": ["Paragraph 2"], "as": "inside"},
      {"get": "inside.UnformattedText", "as": "text"},
      {"call": "all.GetCount", "args": ["Paragraph"], "as": "count"},
      {"print": ["Inside:", "$text", "Paragraphs:", "$count"]},
      {"call": "inside.Remove"},
      {"call": "item.GetAsText", "args": [""], "as": "left"},
      {"print": ["Left:", "$left"]})");
  EXPECT_EQ(Printed("Inside: "), "Москва Paragraphs: 5") << out_.str();
  EXPECT_EQ(Printed("Left: "), "北京القاهرة 😀") << out_.str();
  EXPECT_EQ(Printed("Sections: "), "1") << out_.str();
  EXPECT_EQ(read_, "Πρώτο - \noutside: 北京القاهرة😀\n");
}

}  // namespace
}  // namespace vorta
