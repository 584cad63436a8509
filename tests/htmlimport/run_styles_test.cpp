// The walk's style records against the climb they stand for: every
// question, asked of every node in an order that makes the records be
// kept, dropped and made again, answers what StyleAttrElem answers.
#include "htmlimport/context/run_styles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "htmlimport/context/node_style.h"
#include "htmlimport/css/css_rules.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "tests/htmlparse/parse_support.h"

namespace vorta {
namespace {

void Collect(HtmlNode* node, std::vector<HtmlNode*>* out) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    out->push_back(n);
    Collect(n->content, out);
  }
}

HtmlNode* FirstNamed(HtmlNode* node, std::string_view name) {
  std::vector<HtmlNode*> all;
  Collect(node, &all);
  for (HtmlNode* n : all)
    if (n->element != nullptr && n->element == name) return n;
  return nullptr;
}

struct Answer {
  std::string text;
  bool has = false;
  std::uint16_t kind = 0;
  bool operator==(const Answer&) const = default;
};

Answer Climbed(HtmlNode* node, const char* property, const char* attribute, std::uint32_t climb,
               CssRuleStore* store) {
  Answer a;
  std::uint32_t owned = 0;
  const char* text = StyleAttrElem(node, property, attribute, StyleNames{}, &a.kind, climb, &owned, store);
  a.has = text != nullptr;
  if (text != nullptr) a.text = text;
  if (owned != 0) CleanerFree(const_cast<char*>(text));
  return a;
}

Answer Kept(RunStyleStack& stack, HtmlNode* node, const char* property, const char* attribute, std::uint32_t climb,
            CssRuleStore* store) {
  const FoundStyle found = stack.Climb(node, store, property, attribute, climb);
  return {found.has() ? found.text : "", found.has(), found.has() ? found.kind : std::uint16_t{0}};
}

struct Question {
  const char* property;
  const char* attribute;
  std::uint32_t climb;
};
// The converter's questions: borders and their shorthands, spacing,
// inherited margins, attributes beside properties.
constexpr Question kQuestions[] = {
    {"border-bottom-width", nullptr, 1}, {"border-top-style", nullptr, 1}, {"border-left-color", nullptr, 1},
    {"border-color", nullptr, 1},        {"margin-left", nullptr, 0},      {"padding-left", nullptr, 0},
    {"text-indent", nullptr, 1},         {"margin-right", nullptr, 1},     {"width", "width", 0},
    {"text-align", "align", 1},          {"color", "color", 1},            {"float", nullptr, 1},
    {"vertical-align", "valign", 1},     {"background-color", "bgcolor", 0}};

class RunStylesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::FreshCleaner();
    store_ = NewCssRuleStore();
    Rule("p", nullptr, 0, "margin-left: 2em; border: 3px dotted #123456");
    Rule("", "note", css::kClass, "text-indent: 5%; color: navy");
    Rule("td", nullptr, 0, "padding-left: 4px");
    Rule("", "lead", css::kId, "border-bottom-width: 7px; margin-right: 10%");
    Rule("div", "box", css::kClass, "border-style: dashed; float: left");
  }
  void TearDown() override { DeleteCssRuleStore(store_, css::kFreeObject); }

  void Rule(std::string_view tag, const char* value, std::uint16_t kind, std::string_view declarations) {
    CssRule* rule = NewCssRule();
    rule->selector = NewCssSelector(tag, 0);
    if (value != nullptr) AddSelectorCondition(rule->selector, kind == css::kId ? "id" : "class", value, kind);
    SetRuleDeclarations(rule, declarations);
    AddCssRule(store_, rule);
  }

  CssRuleStore* store_ = nullptr;
};

constexpr const char* kPage =
    "<div class=box style='border-left: 2px solid red; margin-left: 1in'>"
    "<div style='padding-left: 3pt' align=right><p id=lead class=note>Grüße <b>Ελλάδα</b></p>"
    "<p style='margin: 1em 2em'>Россия <span style='color: green'>中文 😀</span></p></div>"
    "<blockquote style='text-indent: 1em'><p>نص عربي</p></blockquote></div>"
    "<table border=1 style='border-top: 4px groove blue' bgcolor=silver><tr valign=top>"
    "<td style='text-align: center' width='40%'><p class=note>in a cell</p></td>"
    "<td align=left><div class=box><p>deeper</p></div></td></tr></table>"
    "<center><font color=red><i>Ende</i></font></center>";

// Every question of every node, in walk order and back; `stepping`: each
// node's questions are one step of a walk.
void ExpectAnswersAsTheClimb(CssRuleStore* store, bool stepping) {
  const test_support::TextParse page(kPage);
  std::vector<HtmlNode*> nodes;
  Collect(page.parse.root, &nodes);
  ASSERT_GT(nodes.size(), 30u);
  // Document order as the walk goes, then backwards: each node's records
  // are dropped by a later sibling's and made again.
  std::vector<HtmlNode*> order(nodes);
  order.insert(order.end(), nodes.rbegin(), nodes.rend());
  RunStyleStack stack;
  int answered = 0;
  for (HtmlNode* node : order) {
    if (stepping) stack.Step();
    for (const Question& q : kQuestions) {
      SCOPED_TRACE(std::string(node->element != nullptr ? node->element : "(text)") + " " + q.property);
      const Answer expected = Climbed(node, q.property, q.attribute, q.climb, store);
      EXPECT_EQ(Kept(stack, node, q.property, q.attribute, q.climb, store), expected);
      // Asked again, now from the record; and of the parent, whose record is kept.
      EXPECT_EQ(Kept(stack, node, q.property, q.attribute, q.climb, store), expected);
      if (node->parent != nullptr) {
        EXPECT_EQ(Kept(stack, node->parent, q.property, q.attribute, q.climb, store),
                  Climbed(node->parent, q.property, q.attribute, q.climb, store));
      }
      answered += expected.has ? 1 : 0;
    }
  }
  EXPECT_GT(answered, 100);  // the page answers many of them, not only with none
}

TEST_F(RunStylesTest, EveryQuestionAnswersAsTheClimb) { ExpectAnswersAsTheClimb(store_, false); }

TEST_F(RunStylesTest, EveryQuestionAnswersAsTheClimbInTheWalksSteps) { ExpectAnswersAsTheClimb(store_, true); }

// Without rules an element with no attributes answers nothing of its own.
TEST_F(RunStylesTest, EveryQuestionAnswersAsTheClimbWithoutRules) {
  CssRuleStore* empty = NewCssRuleStore();
  ExpectAnswersAsTheClimb(empty, true);
  ExpectAnswersAsTheClimb(nullptr, false);
  DeleteCssRuleStore(empty, css::kFreeObject);
}

// A page with a heading and a span, each in a div of its own; the heading
// moves into the span's div.
struct MovingHeading {
  explicit MovingHeading(const char* html)
      : page(html), h3(FirstNamed(page.parse.root, "h3")), span(FirstNamed(page.parse.root, "span")) {}
  void Move() const {
    UnlinkNode(h3);
    AppendChild(span->parent, h3);
  }
  test_support::TextParse page;
  HtmlNode* h3;
  HtmlNode* span;
};

TEST_F(RunStylesTest, AMovedNodeOrChangedRulesMakeTheRecordsAgain) {
  const MovingHeading page(
      "<div style='color: red; border-style: solid'><h3>a</h3></div>"
      "<div style='color: blue'><span>b</span></div>");
  HtmlNode* h3 = page.h3;
  HtmlNode* span = page.span;
  ASSERT_NE(h3, nullptr);
  ASSERT_NE(span, nullptr);
  RunStyleStack stack;
  EXPECT_EQ(Kept(stack, h3->content, "color", nullptr, 1, store_).text, "red");
  EXPECT_EQ(Kept(stack, h3, "border-style", nullptr, 1, store_).text, "solid");
  // The heading goes into the span's div: its record and its text's were made
  // under the first div.
  page.Move();
  EXPECT_EQ(Kept(stack, h3->content, "color", nullptr, 1, store_).text, "blue");
  EXPECT_FALSE(Kept(stack, h3, "border-style", nullptr, 1, store_).has);
  EXPECT_EQ(Kept(stack, h3, "margin-left", nullptr, 0, store_), Answer{});
  Rule("h3", nullptr, 0, "margin-left: 9px");
  EXPECT_EQ(Kept(stack, h3, "margin-left", nullptr, 0, store_).text, "9px");
  EXPECT_EQ(Kept(stack, span, "color", nullptr, 1, store_).text, "blue");
}

// In the walk a step may move a node: the next step finds its records again.
TEST_F(RunStylesTest, TheWalksNextStepFindsAMovedNodesRecordsAgain) {
  const MovingHeading page(
      "<div style='color: red'><h3>Überschrift</h3></div><div style='color: blue'><span>Ελλάδα</span></div>");
  HtmlNode* h3 = page.h3;
  ASSERT_NE(h3, nullptr);
  ASSERT_NE(page.span, nullptr);
  RunStyleStack stack;
  stack.Step();
  EXPECT_EQ(Kept(stack, h3->content, "color", nullptr, 1, store_).text, "red");
  EXPECT_EQ(Kept(stack, h3, "color", nullptr, 1, store_).text, "red");
  page.Move();
  stack.Step();
  EXPECT_EQ(Kept(stack, h3->content, "color", nullptr, 1, store_).text, "blue");
  EXPECT_EQ(Kept(stack, h3, "color", nullptr, 1, store_).text, "blue");
  // A record dropped within the step is made again, not taken as checked.
  stack.Forget(h3);
  EXPECT_EQ(Kept(stack, h3, "color", nullptr, 1, store_).text, "blue");
  EXPECT_EQ(Kept(stack, page.span, "color", nullptr, 1, store_).text, "blue");
}

}  // namespace
}  // namespace vorta
