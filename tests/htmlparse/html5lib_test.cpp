/*
 * Holds the text of the cleaner's tree against what html5lib reads from the same page. Both tests
 * parse a page, write its tree text to ours.txt and pass the page's path and that file to a Python
 * script, whose exit status 0 counts as a match. FreshCleaner comes before each parse because
 * options and declared tags are global and would carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "htmlparse/streams/entities.h"
#include "tests/htmlparse/corpus_support.h"
#include "tests/htmlparse/parse_support.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends and other bytes as they are on disk. A file that cannot be opened
// gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Skipped(const HtmlNode* n) {
  static const char* kSkip[] = {"script", "style",    "title",    "textarea", "select", "xmp",
                                "listing", "plaintext", "noscript", "noframes", "iframe"};
  // Nodes without an element name are kept; a string_view comparison with null would be undefined.
  if (n->element == nullptr) return false;
  return std::any_of(std::begin(kSkip), std::end(kSkip), [&](const char* s) { return std::string_view(s) == n->element; });
}

// Walks the tree in document order with a stack of its own, so nesting depth costs heap and not
// call stack. The root must not be null, and the lexer must still live, as text nodes are spans
// read through it.
std::string TreeText(const HtmlParse& p) {
  std::string text;
  std::vector<const HtmlNode*> stack{p.root};
  while (!stack.empty()) {
    const HtmlNode* n = stack.back();
    stack.pop_back();
    if (n->type == NodeText) text += std::string(NodeSpan(p.lexer, n));
    if (Skipped(n) || (n->type != NodeRoot && n->type != NodeStartTag && n->type != NodeStartEndTag)) continue;
    std::vector<const HtmlNode*> children;
    for (const HtmlNode* c = n->content; c != nullptr; c = c->next) children.push_back(c);
    // Pushed last to first so that the first child is popped first: for "a<b>c</b>d" the text
    // comes out as "acd".
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return text;
}

TEST(Html5lib, CorpusTextMatchesHtml5lib) {
  const std::string dir = test_support::MakeTempDir("html5lib");
  ASSERT_FALSE(dir.empty());
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(VORTA_HTMLPARSE_CORPUS)) {
    const std::string page = ReadFile(entry.path());
    if (!test_support::IsUtf8(page) || !test_support::KnownEntitiesOnly(page) || page.find("<frameset") != std::string::npos) continue;
    test_support::FreshCleaner();
    test_support::TextParse p(page);
    ASSERT_EQ(p.status, 0);
    const std::string ours = dir + "/ours.txt";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // script opens it.
    std::ofstream(ours, std::ios::binary) << TreeText(p.parse);
    std::string out;
    const int rc = test_support::RunCommand("/usr/bin/python3 " VORTA_HTMLPARSE_TESTS "/html5lib_text.py '" +
                                                entry.path().string() + "' '" + ours + "'",
                                            &out);
    EXPECT_EQ(rc, 0) << entry.path().filename() << "\n" << out;
    ++compared;
  }
  // Without this the test would pass even if the filter above skipped every page.
  EXPECT_GE(compared, 5);
  test_support::RemoveTempDir(dir);
}

// The tokenizer's shapes of the parser tests, each a page of its own: the
// cleaner's tree holds the text html5lib reads from it. References without
// ";" (the oldest names only, also at the start of a longer name), numbers
// that end where their digits do, zero and numbers past the last code point,
// the comment forms, and text in template and foreign content.
TEST(Html5lib, TokenizerShapesKeepTheirText) {
  // In "&#xBAR" the hex digits end at R, so it reads as U+00BA followed by "R"; in "&#65BAR" the
  // decimal digits end at B, which gives "ABAR".
  const char* const kPages[] = {
      "<p>FOO&gtBAR und &lt;x&gt; &amp Straße</p>",
      "<p>I'm &notit; I tell you, &notin; Ελληνικά</p>",
      "<p>&AMP; &COPY; &REG &QUOT; &GT</p>",
      "<p>&hellip; und &hellip ohne</p>",
      "<p>FOO&#xBAR und &#65BAR und &#x41;</p>",
      "<p>a&#0;b a&#x110000;b a&#xD800;b a&#128;b &#x1F600;</p>",
      "<p>a&#b &# &#x; & &;</p>",
      "<p>a<!-->b</p>",
      "<p>a<!--->b</p>",
      "<p>a<!---->b</p>",
      "<p>a<!-- x -- y -->b</p>",
      "<p>a<!-- x --!>b</p>",
      "<p>a<!--x--->b</p>",
      "<p>a<!-- <p>inner</p> -->b</p>",
      "<template>Vorlage</template><p>danach</p>",
      "<p>Bild <svg><desc>Beschreibung</desc><text>Текст</text></svg> Ende</p>",
      "<p>Formel <math><mi>x</mi><mo>=</mo><mn>1</mn></math> Ende</p>",
  };
  const std::string dir = test_support::MakeTempDir("html5lib-tokens");
  ASSERT_FALSE(dir.empty());
  for (const char* page : kPages) {
    test_support::FreshCleaner();
    test_support::TextParse p(page);
    ASSERT_EQ(p.status, 0) << page;
    const std::string source = dir + "/page.html", ours = dir + "/ours.txt";
    // The script reads its page from a path, so the literal goes to a file too; each round
    // overwrites both files.
    std::ofstream(source, std::ios::binary) << page;
    std::ofstream(ours, std::ios::binary) << TreeText(p.parse);
    std::string out;
    const int rc = test_support::RunCommand(
        "/usr/bin/python3 " VORTA_HTMLPARSE_TESTS "/html5lib_text.py '" + source + "' '" + ours + "'", &out);
    EXPECT_EQ(rc, 0) << page << "\n" << out;
  }
  test_support::FreshCleaner();
  test_support::RemoveTempDir(dir);
}

}  // namespace
}  // namespace vorta
