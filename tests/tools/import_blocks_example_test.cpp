// The import-html-blocks example through the host: a styled page imported
// with AppendHTML reads back with its words (and the tabs of its tab run,
// without the pop-up's title), its linked style sheet applies, and its
// rendering parses strictly with html5lib.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

constexpr char kBodyText[] = R"(import sys, html5lib
data = open(sys.argv[1], 'rb').read().decode('utf-8')
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
sys.stdout.write(' '.join(''.join(doc.find('body').itertext()).split()))
)";

// The texts of the page's italic elements, one a line.
constexpr char kItalicText[] = R"(import sys, html5lib
data = open(sys.argv[1], 'rb').read().decode('utf-8')
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
sys.stdout.write('\n'.join(''.join(e.itertext()) for e in doc.iter() if e.tag in ('i', 'em')))
)";

// The example brings its style sheet and the setting that maps drive D,
// its base path, onto the data directory.
using ImportBlocksExampleTest = HostRunTest;

TEST_F(ImportBlocksExampleTest, ImportsReadsBackAndRenders) {
  ASSERT_EQ(RunExample("import-html-blocks.json"), 0) << err_.str();
  const std::string text = Printed("Read back: ");
  // The text shows each tab of the run as a space.
  for (const char* words : {"Opening words.", "in a font", "second line.", "Columns:  after two tabs", "HTML with a pop-up",
                            "Term", "Its meaning", "A quotation.", "Closing words."})
    EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << out_.str();
  // The abbreviation's title is its pop-up, not text of the item.
  EXPECT_EQ(text.find("HyperText Markup Language"), std::string::npos) << text;
  const std::string html = Between("HTML");
  ASSERT_FALSE(html.empty()) << out_.str();
  const std::string script = (dir_ / "check.py").string(), page = (dir_ / "page.html").string();
  std::ofstream(script, std::ios::binary) << kBodyText;
  std::ofstream(page, std::ios::binary) << html;
  std::string out;
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 " + script + " " + page, &out), 0) << out << "\n" << html;
  for (const char* word : {"Opening", "centred", "Columns", "quotation", "Closing"})
    EXPECT_NE(out.find(word), std::string::npos) << word << "\n" << out;
  // The linked sheet's rule for p.note took effect: that paragraph, and no
  // other, is in italics.
  const std::string italics = (dir_ / "italics.py").string();
  std::ofstream(italics, std::ios::binary) << kItalicText;
  std::string slanted;
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 " + italics + " " + page, &slanted), 0) << slanted;
  EXPECT_NE(slanted.find("Columns:"), std::string::npos) << slanted << "\n" << html;
  EXPECT_EQ(slanted.find("Opening"), std::string::npos) << slanted;
}

}  // namespace
}  // namespace vorta
