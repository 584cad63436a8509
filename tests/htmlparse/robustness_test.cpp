#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/tree/cleaner_tables.h"
#include "tests/htmlparse/corpus_support.h"
#include "tests/htmlparse/parse_support.h"
#include "tests/support/cleaner_seams.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;
using test_support::FreshCleaner;

using test_support::ReadFile;
using test_support::Repeat;

std::vector<std::pair<std::string, std::string>> CorpusPages() { return test_support::CorpusPages(VORTA_HTMLPARSE_CORPUS); }

// Big pages made here rather than kept in the tree.
std::vector<std::pair<std::string, std::string>> GeneratedPages() {
  const std::string big(8u << 20, 'v');
  return {
      {"8 MB quoted attribute value", "<p title=\"" + big + "\">x</p>"},
      {"8 MB unquoted attribute value", "<img alt=" + big + ">"},
      {"10,000 levels of div", Repeat("<div>d", 10000) + "end"},
      {"10,000 levels of b", Repeat("<b>b", 10000) + "end"},
      {"10,000 levels of font", Repeat("<font size=2>f", 10000) + "<p>end"},
      {"10,000 levels of cells", Repeat("<table><tr><td>c", 10000) + "end"},
      {"10,000 levels of lists", Repeat("<ul><li>l", 10000) + "end"},
      {"10,000 levels of definition lists", Repeat("<dl><dd>x", 10000) + "end"},
      {"10,000 headings with divs", Repeat("<h1>a<div>b", 10000)},
      {"many open paragraphs", Repeat("<p><b><i>x", 20000)},
  };
}

void OnSmallStack(const std::function<void()>& work) { ASSERT_TRUE(test_support::OnSmallStack(work)); }

void ExpectSoundParse(const std::string& name, const std::string& page, bool xml, std::uint32_t encoding) {
  FreshCleaner();
  gCleanerOptions.charEncoding = encoding;
  bool linked = false;
  Status status = 1;
  OnSmallStack([&] {
    test_support::TextParse p(page, xml);
    status = p.status;
    linked = p.status == 0 && VerifyTreeLinks(p.parse.root);
  });
  EXPECT_EQ(status, 0) << name << " xml " << xml << " encoding " << encoding;
  EXPECT_TRUE(linked) << name << " xml " << xml << " encoding " << encoding;
}

TEST(Robustness, CorpusPagesInEveryEncodingAndMode) {
  for (const auto& [name, page] : CorpusPages())
    for (bool xml : {false, true})
      for (std::uint32_t encoding = 0; encoding <= kEncodingMac; ++encoding) ExpectSoundParse(name, page, xml, encoding);
}

TEST(Robustness, BigAndDeepPages) {
  for (const auto& [name, page] : GeneratedPages()) {
    ExpectSoundParse(name, page, false, kEncodingUtf8);
    ExpectSoundParse(name, page, true, kEncodingUtf8);
  }
}

TEST(Robustness, DeepPagesKeepTheirTextInOrder) {
  FreshCleaner();
  test_support::TextParse p(Repeat("<div>d", 2000) + "end");
  std::string text;
  std::vector<const HtmlNode*> stack{p.parse.root};
  while (!stack.empty()) {
    const HtmlNode* n = stack.back();
    stack.pop_back();
    if (n->type == NodeText) text += std::string(NodeSpan(p.parse.lexer, n));
    std::vector<const HtmlNode*> children;
    for (const HtmlNode* c = n->content; c != nullptr; c = c->next) children.push_back(c);
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  EXPECT_EQ(text, Repeat("d", 2000) + "end");
  EXPECT_GT(p.warnings(), 0u);
}

// The allocations to fail, one parse each: every one, unless the build
// gives each node a heap block of its own (the sanitizer build), where that
// would be a parse per node; then the first ones and evenly spaced ones.
std::vector<std::uint64_t> FailurePoints(std::uint64_t allocations) {
  constexpr std::uint64_t kEach = 200;
  std::vector<std::uint64_t> points;
  for (std::uint64_t n = 1; n <= allocations && n <= kEach; ++n) points.push_back(n);
  if (allocations <= 2 * kEach) {
    for (std::uint64_t n = kEach + 1; n <= allocations; ++n) points.push_back(n);
    return points;
  }
  for (std::uint64_t i = 1; i <= kEach; ++i) points.push_back(kEach + i * (allocations - kEach) / kEach);
  return points;
}

// Tokens take no memory of their own: the page holds more nodes than one
// slab of the parse's store and more names than its name pool first has
// room for, so that memory runs short in the middle of the parse too.
TEST(Robustness, EveryAllocationFailureGives263) {
  std::string names;
  for (int i = 0; i < 600; ++i) names += "<element-number-" + std::to_string(i) + " attribute-" + std::to_string(i) + "=v>t";
  const std::string page = ReadFile(fs::path(VORTA_HTMLPARSE_CORPUS) / "malformed.html") +
                           ReadFile(fs::path(VORTA_HTMLPARSE_CORPUS) / "word.html") +
                           Repeat("<b class=c>x</b>", 5000) + names;
  FreshCleaner();
  const std::uint64_t before = CleanerAllocationCount();
  { test_support::TextParse whole(page); ASSERT_EQ(whole.status, 0); }
  const std::uint64_t allocations = CleanerAllocationCount() - before;
  ASSERT_GT(allocations, 15u);
  for (std::uint64_t n : FailurePoints(allocations)) {
    FreshCleaner();
    CleanerFailAllocationAfter(n);
    test_support::TextParse p(page);
    CleanerFailAllocationAfter(0);
    EXPECT_EQ(p.status, 263) << "allocation " << n;
    EXPECT_EQ(p.parse.root, nullptr);
  }
  FreshCleaner();
}

}  // namespace
}  // namespace vorta
