// Every page of the parser's corpus, and big and deep pages, through the
// cleaning passes: the tree stays linked after each pass and keeps its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "htmlparse/lexer/tree_ops.h"
#include "tests/htmlparse/clean_support.h"
#include "tests/htmlparse/corpus_support.h"
#include "tests/support/cleaner_seams.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;
using test_support::FreshCleaner;
using test_support::TextParse;
using test_support::WithoutWhiteSpace;

using test_support::ReadFile;
using test_support::Repeat;

// Pairs of a page's name and its text. The corpus path is a macro that the build has to define.
std::vector<std::pair<std::string, std::string>> CorpusPages() { return test_support::CorpusPages(VORTA_HTMLPARSE_CORPUS); }

// The page's text, without the style element the cleaning writes.
void PageText(const HtmlLexer* lexer, const HtmlNode* node, std::string* out) {
  // Siblings are walked by the loop and children by recursion, so the stack grows with the depth
  // of the page and not with its length.
  for (const HtmlNode* n = node; n != nullptr; n = n->next) {
    // The continue also skips the element's content, so the generated rules do not count as page
    // text. A style element written in the page is not implicit and is counted.
    if (IsTag(n, gTags.style) && n->implicit != 0) continue;
    if (n->type == NodeText) *out += NodeSpan(lexer, n);
    PageText(lexer, n->content, out);
  }
}

// Passes may drop or move spaces, as when a single-space text before a cell's end goes, so texts
// are compared without white space: "a b" and "ab" are equal here.
std::string TreeText(const HtmlParse& p) {
  std::string text;
  PageText(p.lexer, p.root, &text);
  return WithoutWhiteSpace(text);
}

using Pass = std::pair<const char*, std::function<void(HtmlLexer*, HtmlNode*)>>;

// Every pass, each on the whole tree, in the drivers' order.
std::vector<Pass> EveryPass() {
  // The lambdas give passes that take just the root the common signature with a lexer. Unlike
  // RunTextImportPasses this list asks no option before running a pass, and it adds FixRowspan and
  // StripFormElements.
  return {
      {"StripNestedEmphasis", [](HtmlLexer*, HtmlNode* r) { StripNestedEmphasis(r); }},
      {"DiscardBareDivs", [](HtmlLexer*, HtmlNode* r) { DiscardBareDivs(r); }},
      {"ConvertListsToBlockquotes", [](HtmlLexer*, HtmlNode* r) { ConvertListsToBlockquotes(r); }},
      {"ConvertBlockquotesToDivs", [](HtmlLexer*, HtmlNode* r) { ConvertBlockquotesToDivs(r); }},
      {"ConvertToStrongEm", [](HtmlLexer*, HtmlNode* r) { ConvertToStrongEm(r); }},
      {"DropConditionalSections", DropConditionalSections},
      {"CleanWord2000Markup", CleanWord2000Markup},
      {"DiscardRowGroups", [](HtmlLexer*, HtmlNode* r) { DiscardRowGroups(r); }},
      {"DiscardTrailingBreaks", DiscardTrailingBreaks},
      {"FixRowspan", FixRowspan},
      {"StripFormElements", StripFormElements},
      {"CleanDocumentTree", CleanDocumentTree},
  };
}

// ASSERT_TRUE returns from this helper alone, so the calling test goes on after a failure and has
// to check its own result as well.
void OnSmallStack(const std::function<void()>& work) { ASSERT_TRUE(test_support::OnSmallStack(work)); }

// Spreads the low three bits over the options: 5 is binary 101 and sets clean and logicalEmphasis
// but not dropFontTags. Counting from 0 to 7 gives all combinations. The word2000 option is left
// as it is.
void SetOptions(int set) {
  gCleanerOptions.clean = set & 1;
  gCleanerOptions.dropFontTags = (set >> 1) & 1;
  gCleanerOptions.logicalEmphasis = (set >> 2) & 1;
}

TEST(CleanCorpus, TextImportPassesKeepTheText) {
  for (const auto& [name, page] : CorpusPages())
    for (int set = 0; set < 8; ++set) {
      FreshCleaner();
      SetOptions(set);
      TextParse p(page);
      ASSERT_EQ(p.status, 0) << name;
      // The text is copied out before the passes run, because they change this same tree.
      const std::string text = TreeText(p.parse);
      test_support::RunTextImportPasses(p.parse.lexer, p.parse.root);
      EXPECT_TRUE(VerifyTreeLinks(p.parse.root)) << name << " options " << set;
      EXPECT_EQ(TreeText(p.parse), text) << name << " options " << set;
    }
}

TEST(CleanCorpus, EveryPassLeavesTheTreeLinked) {
  for (const auto& [name, page] : CorpusPages())
    for (int set = 0; set < 8; ++set) {
      FreshCleaner();
      SetOptions(set);
      TextParse p(page);
      // Each pass works on what the ones before it left. Checking after every single pass makes
      // the first failure name the pass that broke the links.
      for (const auto& [pass, run] : EveryPass()) {
        run(p.parse.lexer, p.parse.root);
        EXPECT_TRUE(VerifyTreeLinks(p.parse.root)) << name << " after " << pass << " options " << set;
      }
    }
}

// Lists the nodes in document order with their descriptions. The words are stored beside the
// pointer because a removed node can no longer be described after the pass.
void Collect(const HtmlLexer* lexer, const HtmlNode* node, std::vector<std::pair<const HtmlNode*, std::string>>* out) {
  for (const HtmlNode* n = node; n != nullptr; n = n->next) {
    out->emplace_back(n, test_support::DescribeNode(lexer, n));
    Collect(lexer, n->content, out);
  }
}

// What the pass removes are breaks, empty or single-space texts, and the
// font, span, div or p elements that held only those.
TEST(CleanCorpus, TrailingBreaksRemoveOnlyBreaksAndEmptyTexts) {
  const std::set<std::string> allowed = {"start br", "start br (implicit)", "text \"\"", "text \" \""};
  // All pages are joined into one. The two table cells at the end hold five removable nodes
  // whatever the corpus contains: p and br in the first, div, font and br in the second.
  auto page = [] {
    std::string all;
    for (const auto& [name, text] : CorpusPages()) all += text;
    return all + "<table><tr><td>a<p><br></p></td><td>b<div><font><br></font></div></td></tr></table><br>";
  }();
  FreshCleaner();
  TextParse p(page);
  std::vector<std::pair<const HtmlNode*, std::string>> before, after;
  Collect(p.parse.lexer, p.parse.root, &before);
  DiscardTrailingBreaks(p.parse.lexer, p.parse.root);
  Collect(p.parse.lexer, p.parse.root, &after);
  std::set<const HtmlNode*> kept;
  for (const auto& [node, line] : after) kept.insert(node);
  int removed = 0;
  for (const auto& [node, line] : before) {
    // Nodes are told apart by address. The pointers from before the pass are compared but not
    // followed, since what they point to may be gone.
    if (kept.count(node) != 0) continue;
    ++removed;
    // The whole description must match, so a removed wrapper that had attributes, such as "start p
    // align=center", would fail the test.
    const bool wrapper = line == "start p" || line == "start div" || line == "start font" || line == "start span";
    EXPECT_TRUE(allowed.count(line) != 0 || wrapper) << line;
  }
  EXPECT_GE(removed, 5);
}

// Memory running short at any allocation of the cleaning leaves a linked
// tree that frees cleanly.
TEST(CleanCorpus, AllocationFailuresKeepTheTreeLinked) {
  // The tail gives the passes work that allocates: nested fonts, an inferred list item, inline
  // styles, neighbouring equal spans and a rowspan.
  const std::string page = ReadFile(fs::path(VORTA_HTMLPARSE_CORPUS) / "word.html") +
                           "<body bgcolor=white><center><font face=a size=6 color=red>x</font></center><ul>y</ul>"
                           "<p style=\"color: red\"><b>z</b></p><p><span class=k>s</span><span class=k>t</span> u</p>"
                           "<table><tr><td rowspan=4>r</td></tr></table>";
  // Cleans a fresh parse with one allocation set to fail, or none for 0, and answers how many
  // allocations the passes made.
  auto run = [&](std::uint64_t failAt) {
    FreshCleaner();
    SetOptions(7);
    gCleanerOptions.word2000 = 1;
    TextParse p(page);
    // If the parse fails the answer is 0, and on the first run the check for more than 10
    // allocations then stops the test.
    if (p.status != 0) return std::uint64_t{0};
    const std::uint64_t before = CleanerAllocationCount();
    // The failure is armed after the parse, so it can strike just the passes. It is taken off
    // again before the tree is checked and freed.
    CleanerFailAllocationAfter(failAt);
    // Inside this loop run is the function of the pass and hides the lambda of the same name.
    for (const auto& [pass, run] : EveryPass()) run(p.parse.lexer, p.parse.root);
    CleanerFailAllocationAfter(0);
    EXPECT_TRUE(VerifyTreeLinks(p.parse.root)) << "allocation " << failAt;
    ClearCleanerFailure();
    return CleanerAllocationCount() - before;
  };
  const std::uint64_t allocations = run(0);
  ASSERT_GT(allocations, 10u);
  // The run without a failure has set the upper bound, so each allocation number up to that count
  // gets its turn on a newly parsed tree.
  for (std::uint64_t n = 1; n <= allocations; ++n) run(n);
}

TEST(CleanCorpus, BigAndDeepPagesGoThroughEveryPass) {
  // The nested pages strain code that recurses, the pages of 30,000 siblings strain code that
  // walks or joins neighbours. The closing "end" puts text behind the repeated markup.
  const std::vector<std::pair<std::string, std::string>> pages = {
      {"10,000 levels of div", Repeat("<div>d", 10000) + "end"},
      {"10,000 levels of lists", Repeat("<ul><li>l", 10000) + "end"},
      {"10,000 inferred lists", Repeat("<ul>", 10000) + "end"},
      {"10,000 levels of font", Repeat("<font size=2>f", 10000) + "<p>end"},
      {"10,000 levels of center", Repeat("<center>", 10000) + "end"},
      {"30,000 sibling sections", Repeat("<![if x]>", 30000) + "end"},
      {"30,000 word list paragraphs",
       "<html xmlns:o=\"urn:o\"><body>" + Repeat("<p class=MsoListBullet>i</p>", 30000) + "</body></html>"},
      {"30,000 spans", "<p>" + Repeat("<span class=k>s</span> ", 30000) + "</p>"},
  };
  for (const auto& [name, page] : pages)
    for (int set : {0, 3, 7}) {
      FreshCleaner();
      SetOptions(set);
      gCleanerOptions.word2000 = 1;
      // Starts as false, so work that did not run to its end on the small stack fails the check
      // below.
      bool linked = false;
      OnSmallStack([&] {
        // The page lives inside the lambda, so parsing, cleaning and freeing the tree must all
        // manage with the small stack.
        TextParse p(page);
        for (const auto& [pass, run] : EveryPass()) run(p.parse.lexer, p.parse.root);
        linked = VerifyTreeLinks(p.parse.root);
      });
      EXPECT_TRUE(linked) << name << " options " << set;
    }
}

}  // namespace
}  // namespace vorta
