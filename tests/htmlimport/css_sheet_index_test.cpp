// The rules a lookup finds through the store's index against a plain walk
// of the store's lists, over generated sheets and elements.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "htmlimport/css/css_resolve.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/css/css_store_index.h"
#include "htmlparse/clean/style_props.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/html_node.h"
#include "platform/text/ascii_case.h"
#include "tests/htmlparse/parse_support.h"

namespace vorta {
namespace {

using std::string_view;

// The walk over every rule of each list, as lookups were made before the
// index: the reference the index must agree with, rule for rule.
namespace walk {

// The name is compared without case and the first match ends the search. A null result can
// therefore mean either no such attribute or one without a value; the callers treat both as
// nothing to match.
const char* Attribute(const HtmlNode* element, string_view name) {
  for (const HtmlAttrValue* a = element->attributes; a != nullptr; a = a->next)
    if (a->name != nullptr && AsciiEqualNoCase(a->name, name)) return a->value;
  return nullptr;
}

// A rule with empty declarations is dropped here, so it never reaches the result lists even when
// its selector fits. asClass is true only for rules from the class list.
bool Applies(const CssRule* rule, const HtmlNode* element, bool asClass) {
  return !rule->declarations.empty() && RuleMatchesNode(rule, element, asClass, !asClass, false) != 0;
}

// Relies on the list being sorted by byte: the first key above the id ends the walk. For id "b"
// over keys a, b, b, nav, both b rules are tried and nav returns.
void ById(const CssRuleList& list, const HtmlNode* element, std::vector<const CssRule*>* out) {
  const char* id = Attribute(element, "id");
  if (id == nullptr) return;
  const string_view want(id);
  for (const CssRule* rule = list.head; rule != nullptr; rule = rule->next) {
    const string_view key = RuleKey(list, rule);
    if (want == key) {
      if (Applies(rule, element, false)) out->push_back(rule);
    } else if (want < key) {
      return;
    }
  }
}

// Only a blank separates words, so a tab or newline stays inside one. The next word must also
// begin with a letter: from "ab 1c zeta" the result is null, as is the result for a doubled blank,
// and whatever follows is not visited.
const char* NextWord(const char* word) {
  const char* blank = std::strchr(word, ' ');
  if (blank == nullptr) return nullptr;
  return std::isalpha(static_cast<unsigned char>(blank[1])) != 0 ? blank + 1 : nullptr;
}

// Compares only as many bytes as the key has, so a word that begins with the key does not sort
// before it: "navbar" against "nav" gives false, "nav" against "navbar" gives true. The word is
// not cut at its end; it runs on to the end of the attribute.
bool SortsBefore(const char* word, string_view key) { return std::strncmp(word, key.data(), key.size()) < 0; }

// Steps through the sorted rules and the words together, and stops when the words run out. For "b
// 1c zeta" and keys b, zeta, zeta, the first zeta is tested, then NextWord fails at 1c and the
// walk returns, so the second zeta is not reached. The index has to give the same answers.
void ByClass(const CssRuleList& list, const HtmlNode* element, std::vector<const CssRule*>* out) {
  const char* value = Attribute(element, "class");
  if (value == nullptr) return;
  const string_view whole(value);
  const char* word = value;
  while (*word == ' ') ++word;
  for (const CssRule* rule = list.head; rule != nullptr; rule = rule->next) {
    const string_view key = RuleKey(list, rule);
    // The substring search is only a first sieve, as "b" is also found in "navbar"; Applies
    // decides. It has to run before the words move on, since moving on may return.
    if (whole.find(key) != string_view::npos && Applies(rule, element, true)) out->push_back(rule);
    if (!SortsBefore(word, key)) continue;
    do {
      word = NextWord(word);
      if (word == nullptr) return;
    } while (SortsBefore(word, key));
  }
}

// The named keys are sorted without case, but rules without a name can stand between them. So the
// walk cannot stop at the first larger name: pastNamed only skips further named rules. For "div"
// over b, div, span, (no name), td, it tries div and the nameless rule.
void ByElement(const CssRuleList& list, const HtmlNode* element, std::vector<const CssRule*>* out) {
  const string_view tag(element->element != nullptr ? element->element : "");
  bool pastNamed = false;
  for (const CssRule* rule = list.head; rule != nullptr; rule = rule->next) {
    const string_view key = RuleKey(list, rule);
    if (!key.empty()) {
      if (pastNamed) continue;
      if (AsciiCompareNoCase(tag, key) < 0) {
        pastNamed = true;
        continue;
      }
      if (!AsciiEqualNoCase(tag, key)) continue;
    }
    if (Applies(rule, element, false)) out->push_back(rule);
  }
}

// The order id, class, element matters, because FromWalk takes its answer from the first rule that
// declares the property.
std::vector<const CssRule*> Applying(const HtmlNode* element, const CssRuleStore& store) {
  std::vector<const CssRule*> rules;
  ById(store.byId, element, &rules);
  ByClass(store.byClass, element, &rules);
  ByElement(store.byElement, element, &rules);
  return rules;
}

}  // namespace walk

constexpr int kShared = 4;  // property names several rules declare

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  const char* Pick(const std::vector<const char*>& from) { return from[Below(from.size())]; }
  // Both bounds are included, so the result is 0 to n - 1. n must not be 0, where n - 1 would wrap
  // to the largest value; Pick thus needs a list that is not empty.
  std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

  // Keys near each other in sort order, prefixes of each other, of other
  // cases, beginning with a non-letter, and one holding a blank.
  const char* Key() { return Pick({"a", "ab", "abc", "b", "B", "nav", "nav-x", "navbar", "_u", "1c", "zeta", "a b"}); }
  const char* Tag() { return Pick({"", "div", "DIV", "p", "span", "Span", "a", "b", "td"}); }

  // Declarations naming the rule (r<number>), and some shared names.
  std::string Declarations(int number) {
    // About one rule in eight gets no declarations, which covers the case Applies rejects.
    if (Below(8) == 0) return "";
    // Only this rule declares r<number>, so asking for it shows whether the rule was reached,
    // while a shared name shows which rule came first. Rule 5 may read "r5: 5; s0: 5; s2: 5".
    std::string text = "r" + std::to_string(number) + ": " + std::to_string(number);
    for (int s = 0; s < kShared; ++s)
      if (Below(3) == 0) text += "; s" + std::to_string(s) + ": " + std::to_string(number);
    return text;
  }

  CssRule* Rule(int number) {
    CssRule* rule = NewCssRule();
    const bool parent = Below(6) == 0;
    rule->selector = NewCssSelector(Tag(), parent ? css::kParent : 0);
    const std::size_t conditions = Below(3);
    for (std::size_t c = 0; c < conditions; ++c) {
      if (Below(3) == 0)
        AddSelectorCondition(rule->selector, "id", std::string_view(Key()), css::kId);
      else
        AddSelectorCondition(rule->selector, "class", std::string_view(Key()), css::kClass);
    }
    // A rule of kind kParent needs a second selector behind its first. If that one draws no name
    // it gets a class condition, so that it still asks something of an element.
    if (parent) rule->selector->next = NewCssSelector(Pick({"div", "p", ""}), 0);
    if (rule->selector->next != nullptr && rule->selector->next->name.empty())
      AddSelectorCondition(rule->selector->next, "class", std::string_view(Key()), css::kClass);
    SetRuleDeclarations(rule, Declarations(number));
    return rule;
  }

  // Class values with doubled, leading and trailing blanks, tabs, words
  // repeated or hidden inside longer ones.
  std::string ClassValue() {
    std::string value;
    if (Below(4) == 0) value += " ";
    const std::size_t words = 1 + Below(4);
    for (std::size_t w = 0; w < words; ++w) {
      if (w > 0) value += Pick({" ", " ", " ", "  ", "\t", "\n"});
      value += Key();
    }
    if (Below(5) == 0) value += " ";
    return value;
  }

 private:
  std::mt19937 random_;
};

// Owns the nodes, attributes and texts that the tree points into. Deques are used because adding
// at the end leaves existing elements where they are; a vector would move them and break parent,
// next and the text pointers. The nodes live only as long as this object.
class Elements {
 public:
  HtmlNode* Make(Generator& g, HtmlNode* parent) {
    HtmlNode& n = nodes_.emplace_back();
    n.type = g.Below(5) == 0 ? NodeStartEndTag : NodeStartTag;
    n.element = Keep(g.Pick({"div", "DIV", "p", "span", "a", "b", "td", "em"}));
    n.parent = parent;
    // Points at the link to fill next, so attributes are appended in the order added, id before
    // class, without a special case for the first.
    HtmlAttrValue** tail = &n.attributes;
    const auto add = [&](const char* name, std::optional<std::string> value) {
      HtmlAttrValue& a = attributes_.emplace_back();
      a.name = Keep(name);
      a.value = value ? Keep(*value) : nullptr;
      *tail = &a;
      tail = &a.next;
    };
    if (g.Below(3) == 0) add(g.Pick({"id", "ID"}), g.Below(10) == 0 ? std::nullopt : std::optional(g.Key()));
    if (g.Below(4) != 0) add(g.Pick({"class", "Class"}), g.Below(12) == 0 ? std::nullopt : std::optional(g.ClassValue()));
    return &n;
  }

 private:
  char* Keep(std::string text) { return texts_.emplace_back(std::move(text)).data(); }
  std::deque<HtmlNode> nodes_;
  std::deque<HtmlAttrValue> attributes_;
  std::deque<std::string> texts_;
};

// `owned` is read after the lookup that sets it has run.
std::optional<std::string> Taken(const char* value, const std::uint32_t& owned) {
  // The text is copied before it is freed. The reference parameter matters too: a copy of owned
  // could be taken before the lookup in the same call had written it.
  if (value == nullptr) return std::nullopt;
  std::string text(value);
  if (owned == 1) CleanerFree(const_cast<char*>(value));
  return text;
}

// The first rule of the walk that declares the name gives the answer.
std::optional<std::string> FromWalk(const std::vector<const CssRule*>& rules, const char* name) {
  for (const CssRule* rule : rules) {
    StyleProp* props = ParseStyleProperties(nullptr, std::string(rule->declarations.view()).c_str());
    std::uint32_t owned = 0;
    // Taken copies the value before the parsed properties are freed on the next line, so the
    // answer does not depend on them.
    std::optional<std::string> value = Taken(ResolveStyleProperty(props, name, &owned), owned);
    FreeStyleProperties(props);
    if (value) return value;
  }
  return std::nullopt;
}

TEST(CssSheetIndex, AgreesWithTheWalkOverGeneratedSheets) {
  test_support::FreshCleaner();
  int compared = 0, found = 0;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    Generator g(seed);
    CssRuleStore* store = NewCssRuleStore();
    const int rules = 1 + static_cast<int>(g.Below(60));
    Elements elements;
    std::vector<HtmlNode*> nodes;
    HtmlNode* parent = elements.Make(g, nullptr);
    // The first node has either the shared parent or none. Later ones hang under the shared parent
    // or under the node before, which builds chains of differing depth.
    for (int i = 0; i < 40; ++i) nodes.push_back(elements.Make(g, g.Below(2) == 0 ? parent : nodes.empty() ? nullptr : nodes.back()));
    // Lookups between additions: the index must follow the store.
    for (int r = 0; r < rules; ++r) {
      AddCssRule(store, g.Rule(r));
      // Compares after every 17th rule and after the last: with 60 rules, at r = 16, 33, 50 and
      // 59.
      if (r % 17 != 16 && r + 1 != rules) continue;
      for (const HtmlNode* node : nodes) {
        const std::vector<const CssRule*> expected = walk::Applying(node, *store);
        std::vector<std::string> names = {"s0", "s1", "s2", "s3", "zz"};
        // Every rule added so far is asked for by its own name. No rule declares "zz", so that one
        // is a sure miss.
        for (int n = 0; n <= r; ++n) names.push_back("r" + std::to_string(n));
        for (const std::string& name : names) {
          std::uint32_t owned = 0;
          const std::optional<std::string> got =
              Taken(LookupStyleSheetProperty(node, name.c_str(), &owned, store), owned);
          std::uint32_t owned2 = 0;
          // The second way in: SheetRules is built from the node and the store, then asked by
          // name. It must agree with the walk as the direct lookup does.
          const std::optional<std::string> gathered = Taken(SheetRules(node, store).Find(name.c_str(), &owned2), owned2);
          const std::optional<std::string> want = FromWalk(expected, name.c_str());
          ASSERT_EQ(got, want) << "seed " << seed << " rule " << r << " name " << name << " element "
                               << node->element;
          ASSERT_EQ(gathered, want) << "seed " << seed << " name " << name;
          ++compared;
          if (want) ++found;
        }
      }
    }
    DeleteCssRuleStore(store, css::kFreeObject);
  }
  // The generated cases must reach rules, not only misses.
  EXPECT_GT(found, compared / 20);
}

}  // namespace
}  // namespace vorta
