// A parsed page with an import context at the import's defaults, shared by
// the tests of the values the converter reads.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/base/session.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/styles/css_parse.h"
#include "htmlimport/styles/css_units.h"
#include "htmlparse/tree/html_node.h"
#include "tests/htmlparse/parse_support.h"

namespace vorta::test_support {

// The value a single-precision result reads back as.
inline double Single(double value) { return static_cast<float>(value); }

// The element of the name after `skip` others, in document order.
inline HtmlNode* FindElementCounting(HtmlNode* node, std::string_view name, int* skip) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    if (n->element != nullptr && n->type != NodeEndTag && std::string_view(n->element) == name && (*skip)-- == 0)
      return n;
    if (n->content != nullptr)
      if (HtmlNode* found = FindElementCounting(n->content, name, skip)) return found;
  }
  return nullptr;
}

inline HtmlNode* FindElement(HtmlNode* node, std::string_view name, int skip = 0) {
  return FindElementCounting(node, name, &skip);
}

class ValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshCleaner();
    SetDefaultUnitFactors(&context);
    context.basePtSize = 10;
    constexpr std::uint8_t kSizes[] = {8, 10, 12, 14, 18, 24, 32};
    std::copy(std::begin(kSizes), std::end(kSizes), context.sizeTable);
    session->state = state.get();
    context.session = session.get();
  }
  void TearDown() override {
    if (context.ruleStore != nullptr) DeleteCssRuleStore(context.ruleStore, css::kFreeObject);
    context.ruleStore = nullptr;
  }
  void Sheet(std::string_view text) {
    ParseCssText(&context, nullptr, text.data(), static_cast<std::uint32_t>(text.size()));
  }
  // Parses the page and answers its n-th element of the name.
  HtmlNode* Page(std::string_view html, std::string_view name, int skip = 0) {
    page = std::make_unique<TextParse>(html);
    return FindElement(page->parse.root, name, skip);
  }
  HtmlNode* Find(std::string_view name, int skip = 0) { return FindElement(page->parse.root, name, skip); }

  std::unique_ptr<SessionState> state = std::make_unique<SessionState>();
  std::unique_ptr<KeldoSession> session = std::make_unique<KeldoSession>();
  ImportHtmlContext context;
  std::unique_ptr<TextParse> page;
};

}  // namespace vorta::test_support
