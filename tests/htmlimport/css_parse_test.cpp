// The style-sheet parser: which selectors become rules, with which chains
// and declarations, and which are refused with their blocks.
#include "htmlimport/styles/css_parse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "htmlimport/context/import_context.h"
#include "htmlimport/css/css_rules.h"
#include "script/rendering/render_context.h"

namespace vorta {
namespace {

// "p.note<div#x::before {decls}": the chain from its subject outwards.
std::string Describe(const CssRule* rule) {
  // Conditions of kind kId are written with "#" and all others with ".", so "div.note p" comes out
  // as "p<div.note". Pseudo-elements have a list of their own and follow the conditions.
  std::string out;
  for (const CssSelector* s = rule->selector; s != nullptr; s = s->next) {
    if (s != rule->selector) out += "<";
    out += s->name;
    for (const CssCondition* c = s->conditions; c != nullptr; c = c->next)
      out += (c->kind == css::kId ? "#" : ".") + c->value;
    for (const CssCondition* c = s->pseudoElements; c != nullptr; c = c->next) out += "::" + c->name;
  }
  return out + " {" + std::string(rule->declarations.view()) + "}";
}

// Every rule of the store: the id list, the class list, the element list.
std::vector<std::string> Rules(const CssRuleStore* store) {
  // The result is ordered by list, not by place in the sheet: a rule filed under an id comes
  // before one filed under an element, even if it was written later.
  std::vector<std::string> out;
  if (store == nullptr) return out;
  for (const CssRuleList* list : {&store->byId, &store->byClass, &store->byElement})
    for (const CssRule* r = list->head; r != nullptr; r = r->next) out.push_back(Describe(r));
  return out;
}

// With an import context given, the rules arrive in its ruleStore, which must exist even after an
// empty sheet. The rules are turned into strings before the store is deleted, so the result does
// not point into it.
std::vector<std::string> Parse(std::string_view text) {
  ImportHtmlContext context;
  EXPECT_EQ(ParseCssText(&context, nullptr, text.data(), static_cast<std::uint32_t>(text.size())), 0);
  EXPECT_NE(context.ruleStore, nullptr);
  std::vector<std::string> rules = Rules(context.ruleStore);
  DeleteCssRuleStore(context.ruleStore, css::kFreeObject);
  return rules;
}

using Rules_ = std::vector<std::string>;

// One sheet and the rules expected from it; an empty list means that nothing in the sheet became a
// rule.
struct Case {
  const char* name;
  const char* sheet;
  Rules_ rules;
};

// A refused selector takes its block with it, and reading goes on behind the closing brace. Two
// blocks for the same selector become one rule with their declarations joined by a blank. In
// "a:hover,b {u:1}" the letter after the comma is skipped, so no name is left for the block.
const Case kCases[] = {
    {"blanks kept in declarations", "p { color: red }", {"p { color: red }"}},
    {"no blanks", "p{color:red}", {"p {color:red}"}},
    {"id against its brace", "#top{margin:0}", {"#top {margin:0}"}},
    {"descendant chain", "div.note p {x:1}", {"p<div.note {x:1}"}},
    {"two blocks joined", "p {a:1}\np {b:2}", {"p {a:1 b:2}"}},
    {"comma list: first selector only", "h1, h2 {c:1}", {"h1 {c:1}"}},
    {"link pseudo-class: plain rule", "a:link {u:1}", {"a {u:1}"}},
    {"before pseudo-element", "p:before {content:x}", {"p::before {content:x}"}},
    {"hover refused with its block", "a:hover {u:1} b {w:1}", {"b {w:1}"}},
    {"nested media ends at the inner brace",
     "@media print { p {color:red} } div {d:1}",
     {"div {d:1}"}},
    {"at-rule with a semicolon", "@import url(x.css); em {e:1}", {"em {e:1}"}},
    {"comment-wrapped text yields no rule", "<!-- p {a:1} -->", {}},
    {"block comments passed over", "/* p {a:1} */ i {b:2} /* open", {"i {b:2}"}},
    {"hyphen refuses the selector", "my-box {a:1} q {b:2}", {"q {b:2}"}},
    {"underscore refuses it too", "a_b {a:1}", {}},
    {"attribute selector refused", "input[type=text] {a:1} s {b:2}", {"s {b:2}"}},
    {"child combinator refused", "ul > li {a:1}", {}},
    {"universal selector passed over", "* {a:1}", {}},
    {"empty text", "", {}},
    {"selector without block", "p", {}},
    {"block never closed", "p {a:1", {}},
    {"id and class with an element", "p#a {x:1} td.c {y:2}", {"p#a {x:1}", "td.c {y:2}"}},
    {"pseudo-element after a class", "p.k:after {z:1}", {"p.k::after {z:1}"}},
    {"refused selector after a comma skips one letter", "a:hover,b {u:1} i {v:1}", {"i {v:1}"}},
};

TEST(htmlimport_css_parse, SheetsToRules) {
  for (const Case& c : kCases) EXPECT_EQ(Parse(c.sheet), c.rules) << c.name;
}

TEST(htmlimport_css_parse, LimitsRefuseWithTheBlock) {
  // The limit holds for element names and class names alike: 128 characters are refused, while the
  // 127 left by substr(1) are accepted.
  const std::string longPart = std::string(128, 'a');
  EXPECT_EQ(Parse(longPart + " {x:1}"), Rules_{}) << "a part of 128 characters is refused";
  EXPECT_EQ(Parse("p." + longPart + " {x:1}"), Rules_{});
  EXPECT_EQ(Parse(longPart.substr(1) + " {x:1}"), Rules_{longPart.substr(1) + " {x:1}"});
  // Both parts are far beyond the limit, and the rule for i must still be found after the refused
  // block.
  const std::string longSelector = std::string(2100, 'a').append(" ").append(std::string(2100, 'b'));
  EXPECT_EQ(Parse(longSelector + " {x:1} i {y:2}"), Rules_{"i {y:2}"});
}

TEST(htmlimport_css_parse, ReadsOnlyTheGivenLength) {
  const std::string sheet = "p {a:1} i {b:2}";
  ImportHtmlContext context;
  // Seven characters cover exactly "p {a:1}", so the second rule must stay unread although its
  // text follows in memory.
  ASSERT_EQ(ParseCssText(&context, nullptr, sheet.data(), 7), 0);
  EXPECT_EQ(Rules(context.ruleStore), Rules_{"p {a:1}"});
  DeleteCssRuleStore(context.ruleStore, css::kFreeObject);
}

TEST(htmlimport_css_parse, RenderContextStoreWithoutImport) {
  auto render = std::make_unique<RenderContext>();
  const std::string sheet = "b {w:1}";
  // Without an import context the rules go to the styleRules of the render context. With neither
  // there is nowhere to put them, and the last call must return something other than 0.
  ASSERT_EQ(ParseCssText(nullptr, render.get(), sheet.data(), static_cast<std::uint32_t>(sheet.size())), 0);
  EXPECT_EQ(Rules(render->styleRules), Rules_{"b {w:1}"});
  DeleteCssRuleStore(render->styleRules, css::kFreeObject);
  // Cleared so that the render context is not left pointing at the deleted store when it is
  // destroyed.
  render->styleRules = nullptr;
  EXPECT_NE(ParseCssText(nullptr, nullptr, sheet.data(), 1), 0);
}

TEST(htmlimport_css_parse, ScanningRoutines) {
  const std::string text = "media9x{ a; b }";
  char buffer[4];
  // The return value is the position after the whole identifier, 7, even though the four-byte
  // buffer holds just "med" and its terminator.
  EXPECT_EQ(ReadCssIdentifier(0, text.data(), text.size(), buffer, sizeof buffer), 7u);
  EXPECT_STREQ(buffer, "med");
  // A brace starts no identifier, so the position does not move and the buffer becomes empty.
  EXPECT_EQ(ReadCssIdentifier(7, text.data(), text.size(), buffer, sizeof buffer), 7u);
  EXPECT_STREQ(buffer, "");
  // The brace comes before the first semicolon, so the skip runs to the end of the block, and the
  // semicolon inside it does not count. In the "@charset" text the semicolon comes first, and the
  // skip ends right behind it, at 11.
  EXPECT_EQ(SkipCssAtRule(0, text.data(), text.size()), text.size());
  const std::string plain = "@charset x; p{}";
  EXPECT_EQ(SkipCssAtRule(0, plain.data(), plain.size()), 11u);
}

}  // namespace
}  // namespace vorta
