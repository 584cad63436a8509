// examples/collection-html.json through the host: three documents exported
// as HTML with a table of contents; every page passes html5lib's strict
// parse and every link of the table names a page written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using CollectionHtmlExampleTest = HostRunTest;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// html5lib's strict parse knows only the HTML5 document type.
int Strict(const std::filesystem::path& page, std::string* out) {
  return test_support::RunCommand(
      "/usr/bin/python3 -c \"import sys,re,html5lib; t=open(sys.argv[1],'rb').read().decode('utf-8'); "
      "t=re.sub(r'^<!DOCTYPE[^>]*>','<!DOCTYPE html>',t); html5lib.HTMLParser(strict=True).parse(t)\" '" +
          page.string() + "'",
      out);
}

TEST_F(CollectionHtmlExampleTest, TheExampleWritesATableAndThreePages) {
  ASSERT_EQ(RunExample("collection-html.json"), 0) << err_.str() << out_.str();
  const std::string out = out_.str();
  for (const char* line : {"Added: 3", "Exported: True", "Processed: 4"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  const std::filesystem::path data = dir_ / "data";
  const std::string toc = ReadFile(data / "collection-html.html");
  ASSERT_FALSE(toc.empty());
  std::string check;
  EXPECT_EQ(Strict(data / "collection-html.html", &check), 0) << check;
  const std::regex href("href=\"([^\"#]+)\"");
  int links = 0;
  for (auto it = std::sregex_iterator(toc.begin(), toc.end(), href); it != std::sregex_iterator(); ++it, ++links) {
    const std::filesystem::path page = data / std::string((*it)[1]);
    EXPECT_TRUE(std::filesystem::exists(page)) << page;
    EXPECT_EQ(Strict(page, &check), 0) << page << "\n" << check;
  }
  EXPECT_EQ(links, 3) << toc;
}

}  // namespace
}  // namespace vorta
