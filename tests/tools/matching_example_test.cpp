// The matching example through the host: key words become links to the
// addresses their documents give, and wiki markup becomes a page link, a
// web link and a mail link, each showing its text.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

// Each link of the page: its address and its text without markup. (Read by
// hand: the regex library draws false warnings from g++ 12 in the sanitizer
// build.)
std::string WithoutTags(const std::string& html) {
  std::string text;
  bool inTag = false;
  for (const char ch : html) {
    if (ch == '<') inTag = true;
    else if (ch == '>') inTag = false;
    else if (!inTag) text += ch;
  }
  return text;
}

std::vector<std::pair<std::string, std::string>> Links(const std::string& html) {
  constexpr std::string_view kStart = "<a href=\"";
  std::vector<std::pair<std::string, std::string>> out;
  for (std::size_t at = html.find(kStart); at != std::string::npos; at = html.find(kStart, at)) {
    const std::size_t from = at + kStart.size();
    const std::size_t quote = html.find('"', from);
    const std::size_t open = html.find('>', quote);
    const std::size_t close = html.find("</a>", open);
    if (quote == std::string::npos || open == std::string::npos || close == std::string::npos) break;
    out.emplace_back(html.substr(from, quote - from), WithoutTags(html.substr(open + 1, close - open - 1)));
    at = close;
  }
  return out;
}

// A page link: ".../0/<32 hex digits>?OpenDocument#Section_2".
bool IsPageLink(const std::string& href) {
  constexpr std::string_view kTail = "?OpenDocument#Section_2";
  const std::size_t at = href.find("/0/");
  if (at == std::string::npos || href.size() != at + 3 + 32 + kTail.size()) return false;
  for (std::size_t i = at + 3; i < at + 35; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(href[i])) || std::islower(static_cast<unsigned char>(href[i])))
      return false;
  return href.compare(at + 35, kTail.size(), kTail) == 0;
}

// The page's parse errors by html5lib, one a line; the HTML 4 doctype the
// default options write is no error of ours.
constexpr char kParseErrors[] = R"(import sys, html5lib
p = html5lib.HTMLParser()
p.parse(open(sys.argv[1], 'rb').read().decode('utf-8'))
for pos, code, data in p.errors:
    if code != 'unknown-doctype': print(code, pos, data)
)";

using MatchingExampleTest = HostRunTest;

TEST_F(MatchingExampleTest, KeyWordsAndWikiMarkupBecomeLinks) {
  ASSERT_EQ(RunExample("matching.json"), 0) << err_.str();
  EXPECT_EQ(Printed("Text: "),
            "The alpha test came before the beta test. Read the start, vorta.example/docs or write to us.")
      << out_.str();
  EXPECT_EQ(Printed("Links: "), "5");
  EXPECT_EQ(Printed("Hotspots: "), "0");

  const std::string out = out_.str();
  const std::size_t from = out.find("BEGIN HTML\n");
  const std::size_t to = out.find("\nEND HTML");
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to) << out;
  const std::string html = out.substr(from + 11, to - from - 11);
  const std::string script = (dir_ / "errors.py").string(), page = (dir_ / "page.html").string();
  std::ofstream(script) << kParseErrors;
  std::ofstream(page, std::ios::binary) << html;
  std::string errors;
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 " + script + " " + page, &errors), 0) << errors;
  // A wiki page link keeps one title, though its doclink comment and its
  // attribute record both give one.
  EXPECT_EQ(errors, "") << html;
  const auto links = Links(html);
  ASSERT_EQ(links.size(), 5u) << out;
  EXPECT_EQ(links[0], std::make_pair(std::string("https://vorta.example/keys/alpha"), std::string("alpha")));
  EXPECT_EQ(links[1], std::make_pair(std::string("https://vorta.example/keys/beta"), std::string("beta")));
  // The page: a document link with the anchor the markup named.
  EXPECT_TRUE(IsPageLink(links[2].first))
      << links[2].first;
  EXPECT_EQ(links[2].second, "the start");
  EXPECT_EQ(links[3], std::make_pair(std::string("https://vorta.example/docs"), std::string("vorta.example/docs")));
  EXPECT_EQ(links[4], std::make_pair(std::string("mailto:team@vorta.example"), std::string("write to us")));
}

}  // namespace
}  // namespace vorta
