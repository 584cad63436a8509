#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "htmlparse/entities.h"
#include "tests/htmlparse/corpus_support.h"
#include "tests/htmlparse/parse_support.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Skipped(const HtmlNode* n) {
  static const char* kSkip[] = {"script", "style",    "title",    "textarea", "select", "xmp",
                                "listing", "plaintext", "noscript", "noframes", "iframe"};
  if (n->element == nullptr) return false;
  return std::any_of(std::begin(kSkip), std::end(kSkip), [&](const char* s) { return std::string_view(s) == n->element; });
}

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
    std::ofstream(ours, std::ios::binary) << TreeText(p.parse);
    std::string out;
    const int rc = test_support::RunCommand("/usr/bin/python3 " VORTA_HTMLPARSE_TESTS "/html5lib_text.py '" +
                                                entry.path().string() + "' '" + ours + "'",
                                            &out);
    EXPECT_EQ(rc, 0) << entry.path().filename() << "\n" << out;
    ++compared;
  }
  EXPECT_GE(compared, 5);
  test_support::RemoveTempDir(dir);
}

}  // namespace
}  // namespace vorta
