// docs/reference.md is the reference the module's member tables give now:
// regenerated and compared line by line, so that a member added, renamed or
// given another argument fails here until the file is written again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/html_pages.h"
#include "tests/tools/host_fixture.h"
#include "tools/reference.h"
#include "tools/reference_options.h"

namespace vorta {
namespace {

// The first line where the two texts differ, counted from 1 (0: none).
std::size_t FirstDifferentLine(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string lx, ly;
  for (std::size_t line = 1;; ++line) {
    const bool gx = static_cast<bool>(std::getline(x, lx));
    const bool gy = static_cast<bool>(std::getline(y, ly));
    if (!gx && !gy) return 0;
    if (gx != gy || lx != ly) return line;
  }
}

TEST(ReferenceTest, DocsReferenceIsUpToDate) {
  std::string text;
  ASSERT_EQ(ModuleReference(VORTA_MODULE_PATH, text), "");
  const std::filesystem::path file = std::filesystem::path(VORTA_SOURCE_DIR) / "docs" / "reference.md";
  const std::string kept = test_support::ReadWholeFile(file);
  ASSERT_FALSE(kept.empty()) << file << " is missing";
  EXPECT_EQ(FirstDifferentLine(kept, text), 0u)
      << file << " is out of date; rewrite it with `cmake --build build --target reference_doc`";
}

TEST(ReferenceTest, ListsEveryMemberWithItsArgumentsAndResult) {
  std::string text;
  ASSERT_EQ(ModuleReference(VORTA_MODULE_PATH, text), "");
  for (const char* cls : {"KeldoSession", "KeldoRTItem", "KeldoRTChunk", "KeldoRTComparison", "KeldoCollection"}) {
    EXPECT_NE(text.find(std::string("\n## ") + cls + "\n"), std::string::npos) << cls;
  }
  // Optional arguments in brackets, results after the parentheses, read-only
  // properties marked, class-typed arguments by their class's name.
  EXPECT_NE(text.find("- `AppendTable(RowCount As Integer, ColumnCount As Integer, [TableProperties As Variant], "
                      "[Col1 As Variant]"),
            std::string::npos);
  EXPECT_NE(text.find("[FrontPages As KeldoRTItem], [EndPages As KeldoRTItem]) As Boolean`"), std::string::npos);
  EXPECT_NE(text.find("- `Count As Long` (read-only)"), std::string::npos);
  EXPECT_EQ(text.find("ExportToMHT"), std::string::npos) << "the working names only";
}

std::set<std::string> Words(std::string_view list) {
  std::set<std::string> words;
  std::istringstream in{std::string(list)};
  for (std::string w; in >> w;) words.insert(w);
  return words;
}

// Every "Name=" text the code of these folders and files holds.
std::set<std::string> WordsInCode(std::string_view sources) {
  namespace fs = std::filesystem;
  const std::regex word("\"([A-Za-z][A-Za-z0-9_:.-]*=)\"");
  std::set<std::string> found;
  auto scan = [&](const fs::path& file) {
    if (file.extension() != ".cpp") return;
    const std::string text = test_support::ReadWholeFile(file);
    for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it) found.insert((*it)[1]);
  };
  for (const std::string& source : Words(sources)) {
    const fs::path path = fs::path(VORTA_SOURCE_DIR) / source;
    if (fs::is_directory(path)) {
      for (const auto& entry : fs::recursive_directory_iterator(path)) scan(entry.path());
    } else {
      scan(path);
    }
  }
  return found;
}

// The option lists say what the export code reads: an option added to the
// code or taken out of it fails here until the list in
// tools/reference_options.cpp says so too.
TEST(ReferenceTest, TheOptionListsHoldEveryWordTheExportsRead) {
  for (const OptionGroup& g : OptionGroups()) {
    const std::set<std::string> code = WordsInCode(g.sources);
    ASSERT_FALSE(code.empty()) << g.sources;
    std::set<std::string> listed = Words(g.others);
    for (const OptionRow& r : g.rows) listed.insert(std::string(r.name));
    const std::set<std::string> ignored = Words(g.notOptions);
    for (const std::string& w : code) {
      EXPECT_TRUE(listed.contains(w) || ignored.contains(w)) << g.title << ": the code reads " << w;
    }
    for (const std::string& w : listed) EXPECT_TRUE(code.contains(w)) << g.title << ": the code no longer reads " << w;
    for (const std::string& w : ignored) EXPECT_TRUE(code.contains(w)) << g.title << ": " << w << " is gone";
  }
}

// Every example of the reference, a script in a ```json block followed by
// "It prints:" and a ```text block, runs through the host as a user would
// run it and prints what the reference says it prints.
struct ReferenceExample {
  std::string title, script, prints;
};

std::vector<ReferenceExample> ExamplesOf(const std::string& text) {
  std::vector<ReferenceExample> found;
  const std::string open = "```json\n", close = "```\n", said = "It prints:\n\n```text\n";
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
    ReferenceExample e;
    const std::size_t heading = text.rfind("\n### ", at);
    if (heading != std::string::npos) e.title = text.substr(heading + 5, text.find('\n', heading + 1) - heading - 5);
    const std::size_t end = text.find(close, at + open.size());
    if (end == std::string::npos) break;
    e.script = text.substr(at + open.size(), end - at - open.size());
    const std::size_t prints = text.find(said, end);
    const std::size_t next = text.find(open, end);
    if (prints != std::string::npos && (next == std::string::npos || prints < next)) {
      const std::size_t from = prints + said.size();
      e.prints = text.substr(from, text.find(close, from) - from);
    }
    found.push_back(std::move(e));
  }
  return found;
}

using ReferenceExamplesTest = HostRunTest;

TEST_F(ReferenceExamplesTest, EveryExampleRunsAndPrintsWhatTheReferenceSays) {
  const std::string text =
      test_support::ReadWholeFile(std::filesystem::path(VORTA_SOURCE_DIR) / "docs" / "reference.md");
  const std::vector<ReferenceExample> examples = ExamplesOf(text);
  ASSERT_FALSE(examples.empty()) << "docs/reference.md shows no example";
  for (const ReferenceExample& e : examples) {
    SCOPED_TRACE(e.title);
    EXPECT_FALSE(e.prints.empty()) << "the example does not say what it prints";
    EXPECT_EQ(Run(e.title + ".json", e.script), 0) << err_.str();
    EXPECT_EQ(out_.str(), e.prints);
    std::filesystem::remove_all(dir_ / "data");
  }
}

TEST(ReferenceTest, AModuleThatCannotLoadIsNamed) {
  std::string text;
  const std::string error = ModuleReference("/nonexistent/libvorta.so", text);
  EXPECT_NE(error.find("/nonexistent/libvorta.so"), std::string::npos) << error;
  EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace vorta
