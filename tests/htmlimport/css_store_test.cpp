// The rule store: the order of its three lists, the lookup of an equal
// chain, the declaration limits, and the index checked against a plain
// walk of the lists over random sheets.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/base/status.h"
#include "htmlimport/css/css_rules.h"
#include "platform/text/ascii_case.h"

namespace vorta {
namespace {

// kFreeObject releases the store object as well as its contents; with 0 the object would stay
// allocated, as DeletingReleasesEverything shows.
struct StoreDeleter {
  void operator()(CssRuleStore* s) const { DeleteCssRuleStore(s, css::kFreeObject); }
};
using StorePtr = std::unique_ptr<CssRuleStore, StoreDeleter>;

// One condition for StoreSimple. The value is not used when the kind is kBefore or kAfter.
struct StoreCond {
  std::string name;
  std::string value;
  std::uint16_t kind;
};

// A selector of one element; conditions are added in the order given (so
// the last one given is the first of the list).
CssSelector* StoreSimple(std::string_view name, std::vector<StoreCond> conds = {}, std::uint32_t kind = 0) {
  CssSelector* s = NewCssSelector(name, kind);
  for (const StoreCond& c : conds) {
    const bool pseudo = c.kind == css::kBefore || c.kind == css::kAfter;
    EXPECT_EQ(AddSelectorCondition(s, c.name, pseudo ? std::nullopt : std::optional<std::string_view>(c.value), c.kind),
              1);
  }
  return s;
}

// The rule takes over the selector, which is released along with it. Many tests use the
// declarations as a label, to tell rules with equal keys apart through Tags.
CssRule* Rule(CssSelector* subject, std::string_view declarations = "color: red") {
  CssRule* r = NewCssRule();
  r->selector = subject;
  SetRuleDeclarations(r, declarations);
  return r;
}

CssRule* IdRule(std::string_view id, std::string_view tag = "") {
  return Rule(StoreSimple("", {{"id", std::string(id), css::kId}}), tag);
}

// Gives the rules themselves, so that a comparison checks identity: two rules with equal selectors
// in swapped places do not pass.
std::vector<const CssRule*> Order(const CssRuleList& list) {
  std::vector<const CssRule*> out;
  for (const CssRule* r = list.head; r != nullptr; r = r->next) out.push_back(r);
  return out;
}

std::vector<std::string> Tags(const CssRuleList& list) {
  std::vector<std::string> out;
  for (const CssRule* r : Order(list)) out.push_back(std::string(r->declarations.view()));
  return out;
}

// Each case adds its rules in turn to a fresh store, then reads one list back by label. Equal keys
// get different labels, so the expected order also fixes where ties go.
TEST(CssStore, ListOrders) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> adds;  // (element name or #id/.class, tag)
    const char* list;
    std::vector<std::string> expected;
  };
  // The second case, step by step: b1; a1 b1; a1 b1 c1; then a2 equals the head and goes second,
  // a1 a2 b1 c1; then b2 goes before the first key not below it, giving a1 a2 b2 b1 c1.
  const Case cases[] = {
      {"ids sort", {{"#b", "b"}, {"#a", "a"}, {"#c", "c"}}, "id", {"a", "b", "c"}},
      {"equal to the head goes second, equal to a later rule goes before it",
       {{"#b", "b1"}, {"#a", "a1"}, {"#c", "c1"}, {"#a", "a2"}, {"#b", "b2"}},
       "id",
       {"a1", "a2", "b2", "b1", "c1"}},
      {"ids compare by byte", {{"#b", "b"}, {"#B", "B"}, {"#a", "a"}}, "id", {"B", "a", "b"}},
      {"classes sort", {{".nav", "nav"}, {".main", "main"}, {".z", "z"}}, "class", {"main", "nav", "z"}},
      {"elements ignore case", {{"P", "P"}, {"div", "div"}, {"a", "a"}, {"p", "p"}}, "element", {"a", "div", "p", "P"}},
      {"a pseudo-element alone goes second",
       {{"div", "div"}, {"p", "p"}, {":before", "E"}},
       "element",
       {"div", "E", "p"}},
      {"a named rule after one without a name goes before it",
       {{"div", "div"}, {"p", "p"}, {":before", "E"}, {"span", "span"}, {"b", "b"}},
       "element",
       {"b", "div", "span", "E", "p"}},
      {"a named rule takes the place of a head without a name", {{":after", "E"}, {"p", "p"}}, "element", {"p", "E"}},
  };
  for (const Case& c : cases) {
    StorePtr store(NewCssRuleStore());
    for (const auto& [selector, tag] : c.adds) {
      // The first character of the text picks the form: # an id, . a class, : a pseudo-element
      // without an element name, anything else an element name.
      CssSelector* s;
      if (selector[0] == '#')
        s = StoreSimple("", {{"id", selector.substr(1), css::kId}});
      else if (selector[0] == '.')
        s = StoreSimple("", {{"class", selector.substr(1), css::kClass}});
      else if (selector[0] == ':')
        s = StoreSimple("", {{selector.substr(1), "", selector == ":before" ? css::kBefore : css::kAfter}});
      else
        s = StoreSimple(selector);
      AddCssRule(store.get(), Rule(s, tag));
    }
    const std::string list = c.list;
    const CssRuleList& l = list == "id" ? store->byId : list == "class" ? store->byClass : store->byElement;
    EXPECT_EQ(Tags(l), c.expected) << c.what;
  }
}

// The first condition alone chooses the list. Its name is compared without case, so "ID" counts as
// an id, and an empty value sends the rule to the element list even though the condition itself is
// accepted.
TEST(CssStore, RoutingByFirstCondition) {
  StorePtr store(NewCssRuleStore());
  AddCssRule(store.get(), Rule(StoreSimple("", {{"ID", "x", css::kId}}), "id"));
  AddCssRule(store.get(), Rule(StoreSimple("p", {{"id", "", css::kId}}), "empty id"));
  // The condition added last is the first: class, so the class list.
  AddCssRule(store.get(), Rule(StoreSimple("", {{"id", "x", css::kId}, {"class", "c", css::kClass}}), "class"));
  AddCssRule(store.get(), nullptr);
  // A rule the store does not take must be deleted by the caller; its next pointer staying null
  // shows that it was not linked in.
  CssRule* bare = NewCssRule();
  AddCssRule(store.get(), bare);  // no selector: ignored, still the caller's
  EXPECT_EQ(bare->next, nullptr);
  DeleteCssRule(bare, css::kFreeObject);
  EXPECT_EQ(Tags(store->byId), std::vector<std::string>{"id"});
  EXPECT_EQ(Tags(store->byClass), std::vector<std::string>{"class"});
  EXPECT_EQ(Tags(store->byElement), std::vector<std::string>{"empty id"});
}

// The lookup compares whole selectors, not only keys, and gives the first equal rule in list
// order. That is not the order of adding: a later equal rule can stand before an earlier one.
TEST(CssStore, FindCssRule) {
  StorePtr store(NewCssRuleStore());
  AddCssRule(store.get(), Rule(StoreSimple("", {{"class", "nav", css::kClass}}), "first nav"));
  AddCssRule(store.get(), Rule(StoreSimple("", {{"class", "a", css::kClass}}), "a"));
  AddCssRule(store.get(), Rule(StoreSimple("", {{"class", "nav", css::kClass}}), "second nav"));
  AddCssRule(store.get(), IdRule("b", "b"));
  AddCssRule(store.get(), IdRule("d", "d"));
  AddCssRule(store.get(), Rule(StoreSimple("p"), "p"));
  AddCssRule(store.get(), Rule(StoreSimple("p", {{"before", "", css::kBefore}}), "p:before"));

  // The earlier rule is found; of two, the first in the list (the second
  // went before the first, which no longer heads the list).
  std::unique_ptr<CssSelector> nav(StoreSimple("", {{"class", "nav", css::kClass}}));
  const CssRule* found = FindCssRule(store.get(), nav.get(), false);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->declarations.view(), "second nav");
  EXPECT_EQ(Tags(store->byClass), (std::vector<std::string>{"a", "second nav", "first nav"}));

  // A chain "#c #b" sorts nowhere: the walk for c stops at d.
  std::unique_ptr<CssSelector> c(StoreSimple("", {{"id", "c", css::kId}}));
  EXPECT_EQ(FindCssRule(store.get(), c.get(), false), nullptr);
  std::unique_ptr<CssSelector> b(StoreSimple("", {{"id", "b", css::kId}}));
  ASSERT_NE(FindCssRule(store.get(), b.get(), false), nullptr);
  EXPECT_EQ(FindCssRule(store.get(), b.get(), false)->declarations.view(), "b");

  // The capital P finds the rule for p, as element names are compared without case.
  std::unique_ptr<CssSelector> pBefore(StoreSimple("P", {{"before", "", css::kBefore}}));
  ASSERT_NE(FindCssRule(store.get(), pBefore.get(), false), nullptr);
  EXPECT_EQ(FindCssRule(store.get(), pBefore.get(), false)->declarations.view(), "p:before");
  // With pseudo-elements ignored, the plain p rule is equal too. It heads the list, since p:before
  // came later and went second, so it is the one found.
  EXPECT_EQ(FindCssRule(store.get(), pBefore.get(), true)->declarations.view(), "p");

  // A chain with no element name, id or class gives nothing to search by, so the result is null.
  std::unique_ptr<CssSelector> any(StoreSimple("", {{"after", "", css::kAfter}}));
  EXPECT_EQ(FindCssRule(store.get(), any.get(), false), nullptr);
  EXPECT_EQ(FindCssRule(store.get(), nullptr, false), nullptr);
  EXPECT_EQ(FindCssRule(nullptr, nav.get(), false), nullptr);
}

// A refused condition returns 0 and must leave no trace, so both lists and the name are checked
// after the refusals and before the first accepted condition.
TEST(CssStore, RefusedConditionsLeaveTheSelector) {
  std::unique_ptr<CssSelector> s(NewCssSelector("p", 1));
  EXPECT_EQ(AddSelectorCondition(s.get(), "", std::string_view("x"), css::kId), 0);
  EXPECT_EQ(AddSelectorCondition(s.get(), "class", std::string_view(""), css::kClass), 0);
  EXPECT_EQ(AddSelectorCondition(s.get(), "class", std::nullopt, css::kClass), 0);
  EXPECT_EQ(AddSelectorCondition(nullptr, "id", std::string_view("x"), css::kId), 0);
  EXPECT_EQ(s->conditions, nullptr);
  EXPECT_EQ(s->pseudoElements, nullptr);
  EXPECT_EQ(s->name, "p");
  // An id may be empty; a pseudo-element keeps no value.
  EXPECT_EQ(AddSelectorCondition(s.get(), "id", std::string_view(""), css::kId), 1);
  EXPECT_EQ(AddSelectorCondition(s.get(), "before", std::string_view("ignored"), css::kBefore), 1);
  ASSERT_NE(s->conditions, nullptr);
  EXPECT_TRUE(s->conditions->hasValue);
  ASSERT_NE(s->pseudoElements, nullptr);
  EXPECT_FALSE(s->pseudoElements->hasValue);
  // Names and values with any bytes are copied whole.
  const std::string odd("a\0b", 3);
  EXPECT_EQ(AddSelectorCondition(s.get(), "class", odd, css::kClass), 1);
  // New conditions go to the front, so the class is now the head, ahead of the empty id added
  // earlier.
  EXPECT_EQ(s->conditions->value, odd);
}

// Appending joins pieces with one blank and setting replaces the whole text. A piece that is empty
// or over the limit changes nothing.
TEST(CssStore, Declarations) {
  std::unique_ptr<CssRule> r(NewCssRule());
  AppendRuleDeclarations(r.get(), "color: red");
  EXPECT_EQ(r->declarations.view(), "color: red");
  AppendRuleDeclarations(r.get(), "margin: 0");
  EXPECT_EQ(r->declarations.view(), "color: red margin: 0");
  // Exactly at the limit; with "y" added it is one byte over, which both append and set must
  // refuse.
  const std::string longest(css::kMaxDeclarationPiece, 'x');
  AppendRuleDeclarations(r.get(), longest + "y");
  SetRuleDeclarations(r.get(), longest + "y");
  SetRuleDeclarations(r.get(), "");
  EXPECT_EQ(r->declarations.view(), "color: red margin: 0");
  // Pieces up to the limit pile up without a fixed buffer.
  for (int i = 0; i < 4; ++i) AppendRuleDeclarations(r.get(), longest);
  // The 20 is the length of "color: red margin: 0", 10 + 1 + 9. Each further piece adds its own
  // length and one blank, so the limit holds for a piece and not for the total.
  EXPECT_EQ(r->declarations.size(), 20 + 4 * (css::kMaxDeclarationPiece + 1));
  SetRuleDeclarations(r.get(), "a: b");
  EXPECT_EQ(r->declarations.view(), "a: b");
  // With flag 0 the rule is emptied but not freed. That is needed here, as the fields are read
  // next and the unique_ptr still owns the object.
  DeleteCssRule(r.get(), 0);
  EXPECT_EQ(r->declarations.view(), "");
  EXPECT_EQ(r->selector, nullptr);
}

// A rule and a store made elsewhere are cleared to their empty forms.
TEST(CssStore, InitialisingClearsRulesAndStores) {
  auto rule = std::make_unique<CssRule>();
  // The fields get values other than zero first, so that the checks below can tell clearing from
  // fields that were zero all along.
  rule->pabId = 7;
  rule->colour = 3;
  rule->order = 9;
  rule->font[0] = 1;
  SetRuleDeclarations(rule.get(), "color: red");
  InitCssRule(rule.get());
  EXPECT_EQ(rule->selector, nullptr);
  EXPECT_EQ(rule->properties, nullptr);
  EXPECT_EQ(rule->declarations.view(), "");
  EXPECT_EQ(rule->next, nullptr);
  EXPECT_EQ(rule->pabId, 0u);
  EXPECT_EQ(rule->colour, 0u);
  EXPECT_EQ(rule->order, 0u);
  EXPECT_EQ(rule->font[0], 0u);
  InitCssRule(nullptr);
  auto store = std::make_unique<CssRuleStore>();
  InitCssRuleStore(store.get());
  for (const CssRuleList* list : {&store->byId, &store->byClass, &store->byElement}) {
    EXPECT_EQ(list->head, nullptr);
    EXPECT_EQ(list->count, 0u);
  }
  InitCssRuleStore(nullptr);
}

TEST(CssStore, DeletingReleasesEverything) {
  // Rules in all three lists with chains, conditions and pseudo-elements:
  // the sanitizer build checks that nothing is left.
  CssRuleStore* store = NewCssRuleStore();
  // Odd numbers give ids and even ones classes. With only seven values, v0 to v6, many rules share
  // a key, so ties are released as well.
  for (int i = 0; i < 50; ++i) {
    CssSelector* subject =
        StoreSimple(i % 3 == 0 ? "p" : "",
               {{i % 2 ? "id" : "class", "v" + std::to_string(i % 7), i % 2 ? css::kId : css::kClass},
                {"after", "", css::kAfter}},
               1);
    subject->next = StoreSimple("div", {{"class", "outer", css::kClass}});
    CssRule* r = Rule(subject);
    // Cleared by hand after the selector is built, because AddSelectorCondition refuses an empty
    // class value. The pseudo-element is kept in a list of its own, so the head here is the id or
    // class. Ten of the 50 rules go to the element list this way.
    if (i % 5 == 0) r->selector->conditions->value.clear();  // an empty key: the element list
    AddCssRule(store, r);
  }
  EXPECT_NE(store->byId.head, nullptr);
  EXPECT_NE(store->byClass.head, nullptr);
  EXPECT_NE(store->byElement.head, nullptr);
  // Flag 0 empties the lists and keeps the store, so that they can be checked; the second call
  // then frees the object, and also shows that an empty store can be deleted.
  DeleteCssRuleStore(store, 0);
  EXPECT_EQ(store->byId.head, nullptr);
  EXPECT_EQ(store->byElement.count, 0u);
  DeleteCssRuleStore(store, css::kFreeObject);
}

// InsertCssRuleByElement places a rule after those with an equal name, where AddCssRule can put it
// before them. It also creates the store when the pointer it is given holds null.
TEST(CssStore, NamedStylesKeepInsertionOrder) {
  CssRuleStore* store = nullptr;
  const struct {
    const char* element;
    const char* className;
    std::uint16_t id;
  } styles[] = {{"h2", "note", 1}, {"p", "", 2}, {"H2", "", 3}, {"", "box", 4},
                {"h2", "x", 5},    {"", "", 6},  {"a", "", 7}};
  for (const auto& s : styles) {
    CssRuleSpec spec;
    spec.element = s.element;
    spec.className = s.className;
    spec.pabId = s.id;
    ASSERT_EQ(InsertCssRuleByElement(nullptr, &store, spec), 0);
  }
  ASSERT_NE(store, nullptr);
  std::vector<int> ids;
  for (const CssRule* r : Order(store->byElement)) ids.push_back(r->pabId);
  // Sorted by name without case, ties in order of insertion: 4 and 6 have no name, 7 is a, then 1,
  // 3 and 5 are h2, and 2 is p. The class plays no part in the order.
  EXPECT_EQ(ids, (std::vector<int>{4, 6, 7, 1, 3, 5, 2}));
  const CssRule* first = store->byElement.head;
  ASSERT_NE(first->selector, nullptr);
  EXPECT_EQ(first->selector->name, "");
  ASSERT_NE(first->selector->conditions, nullptr);
  EXPECT_EQ(first->selector->conditions->name, "class");
  EXPECT_EQ(first->selector->conditions->value, "box");
  // Such a rule has no selector at all, so code that reads the keys of the element list must allow
  // for null.
  EXPECT_EQ(first->next->selector, nullptr);  // neither element nor class
  EXPECT_EQ(InsertCssRuleByElement(nullptr, nullptr, CssRuleSpec{}), lib::kInvalid);
  DeleteCssRuleStore(store, css::kFreeObject);
}

// A named style's selector: in front of the rule's selectors, of the kind
// given; none for no element and no class.
TEST(CssStore, StyleSelectorsGoInFrontOfTheRulesChain) {
  // Each call puts its selector at the head, so the chain reads backwards from the calls: h1, then
  // the one without a name, then p. The class names outside ASCII must come back unchanged.
  CssRule* rule = NewCssRule();
  ASSERT_NE(rule, nullptr);
  AddStyleSelector(rule, "", "", 0);
  EXPECT_EQ(rule->selector, nullptr);
  AddStyleSelector(rule, "p", "", 0);
  AddStyleSelector(rule, "", "Ελληνικά", 2);
  AddStyleSelector(rule, "h1", "заголовок", 0);
  const CssSelector* s = rule->selector;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->name, "h1");
  ASSERT_NE(s->conditions, nullptr);
  EXPECT_EQ(s->conditions->value, "заголовок");
  ASSERT_NE(s->next, nullptr);
  EXPECT_EQ(s->next->name, "");
  EXPECT_EQ(s->next->kind, 2u);
  EXPECT_EQ(s->next->conditions->value, "Ελληνικά");
  ASSERT_NE(s->next->next, nullptr);
  EXPECT_EQ(s->next->next->name, "p");
  EXPECT_EQ(s->next->next->conditions, nullptr);
  EXPECT_EQ(s->next->next->next, nullptr);
  AddStyleSelector(nullptr, "p", "", 0);  // no rule: nothing
  DeleteCssRule(rule, css::kFreeObject);
}

// The lists as the plain walk builds them, and the walk's lookup.
struct ReferenceStore {
  // Indexed by the result of ListIndex: 0 for ids, 1 for classes, 2 for elements. The rules belong
  // to the store under test, so these pointers are valid only while it lives.
  std::vector<const CssRule*> lists[3];

  // Kind and name must both fit, and the value must not be empty; anything else belongs to the
  // element list. The rule must have a selector, which those from RandomChain do.
  static int ListIndex(const CssRule* r) {
    const CssCondition* c = r->selector->conditions;
    if (c != nullptr && c->hasValue && !c->value.empty()) {
      if (c->kind == css::kId && AsciiEqualNoCase(c->name, "id")) return 0;
      if (c->kind == css::kClass && AsciiEqualNoCase(c->name, "class")) return 1;
    }
    return 2;
  }
  // The null check is needed for the element list only: InsertCssRuleByElement can leave a rule
  // there without a selector. The other two lists hold rules with a condition in front.
  static std::string_view Key(int list, const CssRule* r) {
    if (list == 2) return r->selector != nullptr ? std::string_view(r->selector->name) : std::string_view();
    return r->selector->conditions->value;
  }
  static int Compare(int list, std::string_view a, std::string_view b) {
    return list == 2 ? AsciiCompareNoCase(a, b) : a.compare(b);
  }
  // The head is a case of its own: an equal key goes behind it, while further on an equal key goes
  // in front. Adding b to a, b, c gives place 1, before the old b; adding a also gives place 1,
  // after the old a. A rule without a name goes second unless the list is empty.
  void Add(const CssRule* r) {
    const int l = ListIndex(r);
    auto& v = lists[l];
    const std::string_view k = Key(l, r);
    std::size_t at = 0;
    if (v.empty())
      at = 0;
    else if (l == 2 && k.empty())
      at = 1;
    else if (l == 2 && Key(l, v[0]).empty())
      at = 0;
    else if (Compare(l, k, Key(l, v[0])) < 0)
      at = 0;
    else if (Compare(l, k, Key(l, v[0])) == 0)
      at = 1;
    else
      for (at = 1; at < v.size(); ++at)
        if (Compare(l, Key(l, v[at]), k) >= 0 || (l == 2 && Key(l, v[at]).empty())) break;
    v.insert(v.begin() + static_cast<long>(at), r);
  }
  // Passes every key not above its own, so ties keep the order of insertion. A rule without a name
  // does not stop this walk, though it does stop the one in Add.
  void InsertByElement(const CssRule* r) {
    auto& v = lists[2];
    std::size_t at = 0;
    while (at < v.size() && Compare(2, Key(2, r), Key(2, v[at])) >= 0) ++at;
    v.insert(v.begin() + static_cast<long>(at), r);
  }
  // Unlike ListIndex, this picks the list without looking at the value. A chain with an empty id
  // is sought among the ids, where its key sorts before the first rule's and the walk ends with
  // null.
  const CssRule* Find(const CssSelector* chain, bool ignorePseudo) const {
    const CssCondition* c = chain->conditions;
    int l = 2;
    if (c != nullptr && c->kind == css::kId && AsciiEqualNoCase(c->name, "id")) l = 0;
    if (c != nullptr && c->kind == css::kClass && AsciiEqualNoCase(c->name, "class")) l = 1;
    if (l == 2 && chain->name.empty()) return nullptr;
    for (const CssRule* r : lists[l]) {
      if (SelectorsEqual(chain, r->selector, ignorePseudo)) return r;
      // Equality is tested first, then the sorted order allows an early stop. The element list
      // gets no such stop, because rules without a name can stand between its named ones.
      if (l != 2 && Compare(l, c->value, Key(l, r)) < 0) return nullptr;
    }
    return nullptr;
  }
};

// Narrow chains share a few keys, so that many rules go to one place (and
// the labels run out of room there).
CssSelector* RandomChain(std::mt19937& random, bool narrow) {
  static const char* const kNames[] = {"", "div", "DIV", "p", "span", "a"};
  static const char* const kValues[] = {"a", "b", "c", "B", ""};
  // A narrow pick draws nothing and gives 1, or 0 when n is 1. Each narrow chain is thus the same:
  // two selectors named div, of kind kParent, each with the class "b" and no pseudo-element.
  auto pick = [&](int n) { return narrow ? 1 % n : static_cast<int>(random() % static_cast<unsigned>(n)); };
  CssSelector* chain = nullptr;
  const int length = 1 + pick(3);
  for (int i = 0; i < length; ++i) {
    CssSelector* s = NewCssSelector(kNames[pick(6)], pick(3) == 0 ? 0 : css::kParent);
    // At most two conditions. An empty class value is refused, so a selector can end up with fewer
    // than were drawn, while an empty id is kept.
    for (int n = pick(3); n > 0; --n) {
      const bool id = pick(2) == 0;
      AddSelectorCondition(s, id ? "id" : "class", std::string_view(kValues[pick(5)]), id ? css::kId : css::kClass);
    }
    if (pick(4) == 0)
      AddSelectorCondition(s, pick(2) ? "before" : "after", std::nullopt, pick(2) ? css::kBefore : css::kAfter);
    // Chains grow at the front, so the selector made last is the head, the one whose conditions
    // and name decide the list.
    s->next = chain;
    chain = s;
  }
  return chain;
}

void DeleteChain(CssSelector* s) {
  while (s != nullptr) {
    // The link is read before the selector is freed, as it is gone afterwards.
    CssSelector* next = s->next;
    DeleteCssSelector(s, css::kFreeObject);
    s = next;
  }
}

// Adds 300 rules per seed to both the store and the reference, comparing all three lists and one
// lookup after each. Seeds 41 to 44 are narrow, and each fourth seed mixes in named styles, so
// seed 44 does both.
TEST(CssStore, IndexAgreesWithTheWalk) {
  for (unsigned seed = 1; seed <= 44; ++seed) {
    std::mt19937 random(seed);
    const bool narrow = seed > 40;
    StorePtr store(NewCssRuleStore());
    ReferenceStore reference;
    for (int i = 0; i < 300; ++i) {
      // The seed is tested first, so the other seeds spend no random number on this choice.
      if (seed % 4 == 0 && random() % 10 == 0) {
        CssRuleSpec spec;
        spec.element = (random() % 2) ? "p" : "";
        spec.className = (random() % 2) ? "c" : "";
        // The insert takes the address of a store pointer, so it gets a local copy; the unique_ptr
        // keeps the store.
        CssRuleStore* s = store.get();
        ASSERT_EQ(InsertCssRuleByElement(nullptr, &s, spec), 0);
        const CssRule* added = nullptr;
        // The insert returns only a status, so the new rule is found as the one in the element
        // list that the reference does not know yet. This works because both agreed after the step
        // before.
        for (const CssRule* r = store->byElement.head; r != nullptr; r = r->next) {
          bool known = false;
          for (const CssRule* k : reference.lists[2]) known = known || k == r;
          if (!known) added = r;
        }
        reference.InsertByElement(added);
      } else {
        // In a narrow run every eighth rule is still fully random, so the crowded key has
        // neighbours on either side.
        CssRule* r = Rule(RandomChain(random, narrow && i % 8 != 0), std::to_string(i));
        AddCssRule(store.get(), r);
        reference.Add(r);
      }
      ASSERT_EQ(Order(store->byId), reference.lists[0]) << seed << " " << i;
      ASSERT_EQ(Order(store->byClass), reference.lists[1]) << seed << " " << i;
      ASSERT_EQ(Order(store->byElement), reference.lists[2]) << seed << " " << i;
      // Narrow runs alternate between the crowded key and a random chain, so that hits among many
      // equals and other lookups are both tried.
      CssSelector* sought = RandomChain(random, narrow && i % 2 == 0);
      for (bool ignore : {false, true})
        ASSERT_EQ(FindCssRule(store.get(), sought, ignore), reference.Find(sought, ignore)) << seed << " " << i;
      // The sought chain was only compared and never given to the store, so the test frees it.
      DeleteChain(sought);
    }
  }
}

}  // namespace
}  // namespace vorta
