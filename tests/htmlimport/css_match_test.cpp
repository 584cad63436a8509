// Matching rules against nodes, and the equality of selector chains.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "htmlimport/css/css_rules.h"
#include "htmlparse/tree/html_node.h"

namespace vorta {
namespace {

// A small tree of element nodes whose texts the fixture owns.
class Tree {
 public:
  // The parent link is set on the new node alone; the parent's own child list is not filled in.
  // That is enough for matching, which climbs from a node to its parent.
  HtmlNode* Element(const char* name, std::vector<std::pair<const char*, const char*>> attributes = {},
                    HtmlNode* parent = nullptr) {
    // A deque does not move its elements when it grows at the end, so node pointers handed out
    // earlier stay valid. A vector would break them.
    HtmlNode& n = nodes_.emplace_back();
    n.type = NodeStartTag;
    n.element = Keep(name);
    n.parent = parent;
    // Holds the address of the link to fill next, which keeps the attributes in the order given.
    // The cases with two id attributes depend on that order.
    HtmlAttrValue** tail = &n.attributes;
    for (const auto& [name, value] : attributes) {
      HtmlAttrValue& a = attributes_.emplace_back();
      a.name = Keep(name);
      a.value = value != nullptr ? Keep(value) : nullptr;
      *tail = &a;
      tail = &a.next;
    }
    return &n;
  }

 private:
  // The returned pointer stays good because the string never moves inside the deque. In a vector a
  // short string, which stores its characters within itself, would take them to a new address.
  char* Keep(const char* text) { return texts_.emplace_back(text).data(); }
  std::deque<HtmlNode> nodes_;
  std::deque<HtmlAttrValue> attributes_;
  std::deque<std::string> texts_;
};

// One condition of a selector. A null value means the condition has no value at all, which
// SelectorsEqual tells apart from an empty one.
struct MatchCond {
  const char* name;
  const char* value;
  std::uint16_t kind;
};

// Returns a raw pointer that the caller must place with an owner; the tests put it in a rule, link
// it into a chain or wrap it in a unique_ptr.
CssSelector* MatchSimple(const char* name, std::vector<MatchCond> conds = {}, std::uint32_t kind = 0) {
  CssSelector* s = NewCssSelector(name, kind);
  for (const MatchCond& c : conds)
    AddSelectorCondition(s, c.name, c.value ? std::optional<std::string_view>(c.value) : std::nullopt, c.kind);
  return s;
}

std::unique_ptr<CssRule> RuleOf(CssSelector* subject) {
  auto r = std::make_unique<CssRule>();
  r->selector = subject;
  return r;
}

TEST(CssMatch, Conditions) {
  struct Case {
    const char* what;
    MatchCond cond;
    std::vector<std::pair<const char*, const char*>> attributes;
    int expected;
  };
  // A class must stand as a whole word, and the search looks at the first place where the text
  // occurs: in "navbar nav" it finds the start of "navbar" and gives up. For ids the length is
  // compared first. A value of another length moves on to the next attribute, while one of equal
  // length that differs, such as "mbin" for "main", ends the search.
  const Case cases[] = {
      {"class word first", {"class", "nav", css::kClass}, {{"class", "nav main"}}, 1},
      {"class word last", {"class", "nav", css::kClass}, {{"class", "main nav"}}, 1},
      {"only the first occurrence counts", {"class", "nav", css::kClass}, {{"class", "navbar nav"}}, 0},
      {"class case matters", {"class", "Nav", css::kClass}, {{"class", "nav"}}, 0},
      {"class attribute name ignores case", {"class", "nav", css::kClass}, {{"CLASS", "nav"}}, 1},
      {"class without a value", {"class", "nav", css::kClass}, {{"class", nullptr}}, 0},
      {"no class attribute", {"class", "nav", css::kClass}, {{"id", "nav"}}, 0},
      {"id case ignored", {"id", "Main", css::kId}, {{"id", "mAIN"}}, 1},
      {"id differs", {"id", "main", css::kId}, {{"id", "mainx"}, {"id", "mbin"}}, 0},
      {"an id of another length lets the search go on", {"id", "main", css::kId}, {{"id", "m"}, {"id", "MAIN"}}, 1},
      {"an id of the same length that differs ends it", {"id", "main", css::kId}, {{"id", "mbin"}, {"id", "main"}}, 0},
      {"two empty ids are equal", {"id", "", css::kId}, {{"id", ""}}, 1},
      {"an empty id and no value", {"id", "", css::kId}, {{"id", nullptr}}, 1},
  };
  for (const Case& c : cases) {
    Tree t;
    HtmlNode* node = t.Element("div", c.attributes);
    // The empty element name leaves the result to the condition alone.
    auto rule = RuleOf(MatchSimple("", {c.cond}));
    EXPECT_EQ(RuleMatchesNode(rule.get(), node, false, false, false), c.expected) << c.what;
  }
}

TEST(CssMatch, FlagsAndNodes) {
  Tree t;
  HtmlNode* div = t.Element("DIV", {{"id", "a"}, {"class", "b"}});
  auto plain = RuleOf(MatchSimple("div"));
  auto before = RuleOf(MatchSimple("div", {{"before", nullptr, css::kBefore}}));
  auto id = RuleOf(MatchSimple("", {{"id", "a", css::kId}}));
  auto cls = RuleOf(MatchSimple("", {{"class", "b", css::kClass}}));
  // The last flag asks for pseudo-element rules: when true, a rule without one fails, and when
  // false, a rule with one fails.
  EXPECT_EQ(RuleMatchesNode(plain.get(), div, false, false, false), 1);
  EXPECT_EQ(RuleMatchesNode(plain.get(), div, false, false, true), 0);
  EXPECT_EQ(RuleMatchesNode(before.get(), div, false, false, false), 0);
  EXPECT_EQ(RuleMatchesNode(before.get(), div, false, false, true), 1);
  // The first flag turns away rules with an id condition and the second those with a class
  // condition. Neither affects the other kind, as the four calls show.
  EXPECT_EQ(RuleMatchesNode(id.get(), div, true, false, false), 0);
  EXPECT_EQ(RuleMatchesNode(id.get(), div, false, true, false), 1);
  EXPECT_EQ(RuleMatchesNode(cls.get(), div, false, true, false), 0);
  EXPECT_EQ(RuleMatchesNode(cls.get(), div, true, false, false), 1);
  // Every condition must hold.
  auto both = RuleOf(MatchSimple("", {{"id", "a", css::kId}, {"class", "c", css::kClass}}));
  EXPECT_EQ(RuleMatchesNode(both.get(), div, false, false, false), 0);
  auto idClass = RuleOf(MatchSimple("", {{"class", "b", css::kClass}, {"id", "x", css::kId}}));
  EXPECT_EQ(RuleMatchesNode(idClass.get(), div, false, false, false), 0);
  // No selector matches every element; a selector without name or
  // condition matches none; text and end tags never match.
  CssRule bare;
  EXPECT_EQ(RuleMatchesNode(&bare, div, false, false, false), 1);
  auto nothing = RuleOf(MatchSimple("", {{"after", nullptr, css::kAfter}}));
  // The flag asks for a pseudo-element and the selector has one, yet that does not count as a
  // condition, so there is still nothing to match by.
  EXPECT_EQ(RuleMatchesNode(nothing.get(), div, false, false, true), 0);
  HtmlNode text;
  EXPECT_EQ(RuleMatchesNode(&bare, &text, false, false, false), 0);
  HtmlNode* end = t.Element("div");
  end->type = NodeEndTag;
  EXPECT_EQ(RuleMatchesNode(plain.get(), end, false, false, false), 0);
  HtmlNode* empty = t.Element("img");
  // A tag that opens and closes in one counts as an element just like a start tag.
  empty->type = NodeStartEndTag;
  auto img = RuleOf(MatchSimple("IMG"));
  EXPECT_EQ(RuleMatchesNode(img.get(), empty, false, false, false), 1);
  EXPECT_EQ(RuleMatchesNode(nullptr, div, false, false, false), 0);
  EXPECT_EQ(RuleMatchesNode(plain.get(), nullptr, false, false, false), 0);
}

// The chain runs from the subject outwards, and the kind of a selector says how the next one
// relates to it. With kParent the next selector must match the direct parent: for p inside div
// inside body, "div" matches and "body" does not. With kind 0 the next selector is not looked at,
// so "body" there does no harm.
TEST(CssMatch, Chains) {
  Tree t;
  HtmlNode* body = t.Element("body");
  HtmlNode* div = t.Element("div", {{"class", "note"}}, body);
  HtmlNode* p = t.Element("p", {}, div);
  HtmlNode* orphan = t.Element("p");
  struct Case {
    const char* what;
    std::uint32_t subjectKind;
    const char* parentName;
    HtmlNode* node;
    int expected;
  };
  const Case cases[] = {
      {"the parent matches", css::kParent, "div", p, 1},
      {"only the parent is tried", css::kParent, "body", p, 0},
      {"kind 0 leaves the next selector out", 0, "body", p, 1},
      {"no parent", css::kParent, "div", orphan, 0},
  };
  for (const Case& c : cases) {
    CssSelector* subject = MatchSimple("p", {}, c.subjectKind);
    subject->next = MatchSimple(c.parentName);
    auto rule = RuleOf(subject);
    EXPECT_EQ(RuleMatchesNode(rule.get(), c.node, false, false, false), c.expected) << c.what;
  }
  // A class on the parent, and a long chain up a deep tree.
  CssSelector* subject = MatchSimple("p", {}, css::kParent);
  subject->next = MatchSimple("", {{"class", "note", css::kClass}});
  EXPECT_EQ(RuleMatchesNode(RuleOf(subject).get(), p, false, false, false), 1);
  HtmlNode* node = nullptr;
  // Each new div becomes the child of the one before, so node ends as the deepest of 20000. Code
  // that called itself once per level would need as many nested calls.
  for (int i = 0; i < 20000; ++i) node = t.Element("div", {}, node);
  CssSelector* chain = nullptr;
  for (int i = 0; i < 20000; ++i) {
    CssSelector* s = MatchSimple("div", {}, css::kParent);
    // Builds the chain from its outer end, so the selector made last becomes the subject. The
    // first one made has kind kParent but no next selector, and it matches the root without asking
    // for a parent.
    s->next = chain;
    chain = s;
  }
  auto deep = RuleOf(chain);
  EXPECT_EQ(RuleMatchesNode(deep.get(), node, false, false, false), 1);
  // One selector more than there are nodes: 20001 selectors climb past the root, where no parent
  // is left, and the match fails. The old chain is linked behind the new selector before the
  // rule's pointer is replaced, so it is not lost.
  CssSelector* longer = MatchSimple("div", {}, css::kParent);
  longer->next = deep->selector;
  deep->selector = longer;
  EXPECT_EQ(RuleMatchesNode(deep.get(), node, false, false, false), 0);
}

// The third argument of SelectorsEqual, when true, leaves pseudo-elements out of the comparison: p
// with before and p with after differ with false and are equal with true. Element names ignore
// case, while condition names and values do not.
TEST(CssMatch, SelectorsEqual) {
  struct Case {
    const char* what;
    std::vector<MatchCond> a, b;
    const char* nameA;
    const char* nameB;
    int withPseudo, withoutPseudo;
  };
  const Case cases[] = {
      {"names ignore case", {}, {}, "DIV", "div", 1, 1},
      {"names differ", {}, {}, "div", "p", 0, 0},
      {"conditions in any order",
       {{"id", "x", css::kId}, {"class", "c", css::kClass}},
       {{"class", "c", css::kClass}, {"id", "x", css::kId}},
       "p",
       "p",
       1,
       1},
      {"values compare by byte", {{"class", "C", css::kClass}}, {{"class", "c", css::kClass}}, "", "", 0, 0},
      {"condition names compare by byte", {{"ID", "x", css::kId}}, {{"id", "x", css::kId}}, "", "", 0, 0},
      {"pseudo-elements differ",
       {{"before", nullptr, css::kBefore}},
       {{"after", nullptr, css::kAfter}},
       "p",
       "p",
       0,
       1},
      {"a pseudo-element and none", {{"before", nullptr, css::kBefore}}, {}, "p", "p", 0, 1},
      {"an id with no value and an empty one", {{"id", nullptr, css::kId}}, {{"id", "", css::kId}}, "", "", 0, 0},
      {"each condition pairs with its own",
       {{"class", "x", css::kClass}, {"class", "x", css::kClass}},
       {{"class", "x", css::kClass}, {"class", "y", css::kClass}},
       "",
       "",
       0,
       0},
  };
  for (const Case& c : cases) {
    // No rule holds these selectors, so the unique_ptrs free them after each case.
    std::unique_ptr<CssSelector> a(MatchSimple(c.nameA, c.a)), b(MatchSimple(c.nameB, c.b));
    EXPECT_EQ(SelectorsEqual(a.get(), b.get(), false), c.withPseudo) << c.what;
    // Asked both ways round because a one-sided search could miss a difference: both conditions of
    // {x, x} find a partner in {x, y}, but y finds none in {x, x}.
    EXPECT_EQ(SelectorsEqual(b.get(), a.get(), false), c.withPseudo) << c.what;
    EXPECT_EQ(SelectorsEqual(a.get(), b.get(), true), c.withoutPseudo) << c.what;
  }
  // Chains: kinds and lengths must agree, and the next selectors compare alike.
  CssRule a, b;
  a.selector = MatchSimple("p", {}, css::kParent);
  a.selector->next = MatchSimple("div");
  b.selector = MatchSimple("p", {}, css::kParent);
  EXPECT_EQ(SelectorsEqual(a.selector, b.selector, false), 0);
  b.selector->next = MatchSimple("DIV");
  EXPECT_EQ(SelectorsEqual(a.selector, b.selector, false), 1);
  // The chains still have the same names and length here; the differing kind alone makes them
  // unequal.
  b.selector->kind = 0;
  EXPECT_EQ(SelectorsEqual(a.selector, b.selector, false), 0);
  EXPECT_EQ(SelectorsEqual(a.selector, nullptr, false), 0);
  EXPECT_EQ(SelectorsEqual(nullptr, a.selector, false), 0);
}

}  // namespace
}  // namespace vorta
