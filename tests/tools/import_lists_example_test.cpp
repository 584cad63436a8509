// The import-html-lists example through the host: the imported headings,
// lists, section and pass-through span render back as a page that
// html5lib parses strictly, with the page's words.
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

class ImportListsExampleTest : public HostRunTest {};

TEST_F(ImportListsExampleTest, ImportsAndRendersBack) {
  ASSERT_EQ(RunExample("import-html-lists.json"), 0) << err_.str();
  const std::string html = Between("HTML");
  ASSERT_FALSE(html.empty()) << out_.str();
  const std::string script = (dir_ / "check.py").string(), page = (dir_ / "page.html").string();
  std::ofstream(script, std::ios::binary) << kBodyText;
  std::ofstream(page, std::ios::binary) << html;
  std::string out;
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 " + script + " " + page, &out), 0) << out << "\n" << html;
  for (const char* word : {"Shopping", "Apples", "Pears", "Bread", "Done", "Milk", "Eggs", "second", "receipt"})
    EXPECT_NE(out.find(word), std::string::npos) << word << "\n" << out;
  EXPECT_NE(html.find("<em>fresh</em>"), std::string::npos) << html;
}

}  // namespace
}  // namespace vorta
