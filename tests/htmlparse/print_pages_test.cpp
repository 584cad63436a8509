// Printed pages: the cleaned fixture pages printed as XML and in the HTML
// layout against golden files, XHTML through xmllint with the W3C DTDs, the
// HTML layout through html5lib in strict mode, and the text of every corpus
// page as html5lib reads it kept through a print.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "htmlparse/lexer/doctype.h"
#include "tests/htmlparse/clean_support.h"
#include "tests/htmlparse/corpus_support.h"
#include "tests/htmlparse/golden.h"
#include "tests/htmlparse/print_support.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

using test_support::Layout;
using test_support::TextParse;

// The reset comes first because gCleanerOptions is global and would still hold what the last page
// set. A test that needs another option sets it after this call, as the XHTML test does with
// outputXml, or the reset would undo it.
void PageOptions() {
  test_support::FreshCleaner();
  gCleanerOptions.wrap = 68;
  gCleanerOptions.clean = 1;
  gCleanerOptions.word2000 = 1;
  gCleanerOptions.indent = 1;
  gCleanerOptions.smartIndent = 1;
}

// Class numbers rise over the process: they count from the page's lowest.
std::string FirstClassAsOne(const std::string& printed) {
  // Static, so the pattern is compiled once; the word boundaries let c17 match but neither abc17
  // nor c17x.
  static const std::regex kClass("\\bc([0-9]+)\\b");
  // Zero stands for no class name found, and the page is then returned as printed. With c19 and
  // c17 on the page it ends at 17, the number the others are counted from.
  unsigned lowest = 0;
  for (auto it = std::sregex_iterator(printed.begin(), printed.end(), kClass); it != std::sregex_iterator(); ++it) {
    const auto n = static_cast<unsigned>(std::stoul((*it)[1].str()));
    if (lowest == 0 || n < lowest) lowest = n;
  }
  return lowest == 0 ? printed : test_support::RelativeClasses(printed, lowest);
}

// Changes the parsed tree in place, so it has to run between the parse and the print.
void CleanPage(TextParse& p) {
  test_support::RunTextImportPasses(p.parse.lexer, p.parse.root);
}

// Gives each test a temporary directory for the files handed to outside tools, and resets the
// cleaner afterwards so that the page options do not reach tests that run later.
class PrintPages : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test_support::MakeTempDir("print_pages"); }
  void TearDown() override {
    test_support::RemoveTempDir(dir_);
    test_support::FreshCleaner();
  }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = dir_ + "/" + name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a command reads it. Binary mode keeps the line ends as printed.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static int Run(const std::string& command, std::string* out) { return test_support::RunCommand(command, out); }
  std::string dir_;
};

TEST_F(PrintPages, CleanedFixturesMatchTheirGoldenPrints) {
  test_support::GoldenFile golden(VORTA_HTMLPARSE_TESTS "/golden/printed.txt");
  for (const auto& [name, page] : test_support::CorpusPages(VORTA_HTMLPARSE_TESTS "/print_pages")) {
    for (Layout layout : {Layout::Xml, Layout::Html}) {
      // Options, parse and clean passes are repeated for each layout because cleaning alters the
      // tree.
      PageOptions();
      TextParse p(page);
      ASSERT_EQ(p.status, 0) << name;
      CleanPage(p);
      const std::string section = name + (layout == Layout::Xml ? " xml" : " html");
      const std::string printed = FirstClassAsOne(test_support::Printed(p.parse, layout));
      EXPECT_EQ(printed, golden.Expect(section, printed)) << section;
    }
  }
}

TEST_F(PrintPages, XhtmlPassesXmllintWithTheW3cDtds) {
  for (const auto& [name, page] : test_support::CorpusPages(VORTA_HTMLPARSE_TESTS "/print_pages")) {
    PageOptions();
    gCleanerOptions.outputXml = 1;
    TextParse p(page);
    ASSERT_EQ(p.status, 0) << name;
    CleanPage(p);
    // Has to precede the print: it puts the doctype into the tree, and xmllint finds the DTD
    // through it. With --nonet nothing is fetched over the network, so the DTDs must be available
    // locally.
    ApplyXhtmlDocType(p.parse.lexer, p.parse.root);
    const std::string printed = test_support::Printed(p.parse, Layout::Xml);
    std::string out;
    EXPECT_EQ(Run("xmllint --noout --nonet --loaddtd " + Write("page.xhtml", printed), &out), 0)
        << name << "\n" << out << "\n" << printed;
  }
}

TEST_F(PrintPages, HtmlLayoutPassesHtml5libStrict) {
  for (const auto& [name, page] : test_support::CorpusPages(VORTA_HTMLPARSE_TESTS "/print_pages")) {
    PageOptions();
    TextParse p(page);
    ASSERT_EQ(p.status, 0) << name;
    CleanPage(p);
    SettleDocType(p.parse.lexer, p.parse.root);
    const std::string printed = test_support::Printed(p.parse, Layout::Html);
    // rfind at position 0 tests only the start of the text.
    ASSERT_EQ(printed.rfind("<!DOCTYPE html>\n", 0), 0u) << printed;
    std::string out;
    EXPECT_EQ(Run("/usr/bin/python3 " VORTA_HTMLPARSE_TESTS "/html5lib_strict.py " + Write("page.html", printed), &out),
              0)
        << name << "\n" << out << "\n" << printed;
  }
}

TEST_F(PrintPages, CorpusTextSurvivesThePrint) {
  int compared = 0;
  for (const auto& [name, page] : test_support::CorpusPages(VORTA_HTMLPARSE_CORPUS)) {
    if (!test_support::IsUtf8(page) || !test_support::KnownEntitiesOnly(page) ||
        page.find("<frameset") != std::string::npos)
      continue;
    for (Layout layout : {Layout::Xml, Layout::Html}) {
      // Default options and no clean passes here, so text that goes missing was lost by the parse
      // or the print.
      test_support::FreshCleaner();
      TextParse p(page);
      ASSERT_EQ(p.status, 0) << name;
      const std::string printed = test_support::Printed(p.parse, layout);
      std::string out;
      const std::string command = "/usr/bin/python3 " VORTA_HTMLPARSE_TESTS "/html5lib_text.py '" +
                                  Write("page.html", page) + "' '" + Write("printed.html", printed) + "' page";
      EXPECT_EQ(Run(command, &out), 0) << name << "\n" << out << "\n" << printed;
    }
    ++compared;
  }
  // Counts the pages that got past the filter, so an empty or wholly skipped corpus fails instead
  // of passing unnoticed.
  EXPECT_GE(compared, 5);
}

}  // namespace
}  // namespace vorta
