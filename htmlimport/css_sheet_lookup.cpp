// The style-sheet side of a property lookup: the rules of the import's rule
// store that apply to an element, in list order.
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "htmlimport/css_resolve.h"
#include "htmlimport/css_rules.h"
#include "htmlimport/css_store_index.h"
#include "htmlimport/node_queries.h"
#include "htmlparse/html_node.h"
#include "htmlparse/style_props.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

using std::string_view;

const HtmlNode* NearestElement(const HtmlNode* node) {
  while (node != nullptr && !IsElement(node)) node = node->parent;
  return node;
}

// A rule's declarations are parsed once and kept in the rule.
const StyleProp* RuleProperties(CssRule* rule) {
  if (rule->properties == nullptr && !rule->declarations.empty()) {
    const std::string text(rule->declarations.view());
    rule->properties = ParseStyleProperties(nullptr, text.c_str());
  }
  return rule->properties;
}

// Whether the rule has declarations and applies as an id-or-element rule
// (asClass false) or a class rule.
bool Applies(const CssRule* rule, const HtmlNode* element, bool asClass) {
  return !rule->declarations.empty() && RuleMatchesNode(rule, element, asClass, !asClass, false) != 0;
}

const char* AttributeWithValue(const HtmlNode* element, string_view name) {
  const HtmlAttrValue* a = FindNodeAttributeNoCase(element, name);
  return a != nullptr ? a->value : nullptr;
}

// Each step below hands `take` the rules of one list that apply to the
// element, in list order, and stops when `take` answers true.
template <typename Take>
bool ById(const CssRuleList& list, const HtmlNode* element, const Take& take) {
  const char* id = AttributeWithValue(element, "id");
  if (id == nullptr) return false;
  const string_view want(id);
  for (CssRule* rule = list.head; rule != nullptr; rule = rule->next) {
    const string_view key = RuleKey(list, rule);
    if (want == key) {
      if (Applies(rule, element, false) && take(rule)) return true;
    } else if (want < key) {
      break;
    }
  }
  return false;
}

// The word after the next blank of `word`, or null when none follows or it
// does not begin with a letter.
const char* NextClassWord(const char* word) {
  const char* blank = std::strchr(word, ' ');
  if (blank == nullptr) return nullptr;
  const char* next = blank + 1;
  return std::isalpha(static_cast<unsigned char>(*next)) != 0 ? next : nullptr;
}

bool SortsBefore(const char* word, string_view key) { return std::strncmp(word, key.data(), key.size()) < 0; }

template <typename Take>
bool ByClass(const CssRuleList& list, const HtmlNode* element, const Take& take) {
  const char* value = AttributeWithValue(element, "class");
  if (value == nullptr) return false;
  const string_view whole(value);
  const char* word = value;
  while (*word == ' ') ++word;
  for (CssRule* rule = list.head; rule != nullptr; rule = rule->next) {
    const string_view key = RuleKey(list, rule);
    if (whole.find(key) != string_view::npos && Applies(rule, element, true) && take(rule)) return true;
    if (!SortsBefore(word, key)) continue;
    do {
      word = NextClassWord(word);
      if (word == nullptr) return false;
    } while (SortsBefore(word, key));
  }
  return false;
}

template <typename Take>
bool ByElement(const CssRuleList& list, const HtmlNode* element, const Take& take) {
  const string_view tag(element->element != nullptr ? element->element : "");
  bool pastNamed = false;
  for (CssRule* rule = list.head; rule != nullptr; rule = rule->next) {
    const string_view key = RuleKey(list, rule);
    if (!key.empty()) {
      if (pastNamed) continue;
      if (AsciiCompareNoCase(tag, key) < 0) {
        pastNamed = true;
        continue;
      }
      if (!AsciiEqualNoCase(tag, key)) continue;
    }
    if (Applies(rule, element, false) && take(rule)) return true;
  }
  return false;
}

// The rules of the store that apply to the node's element, id rules
// first, then class and element rules, until `take` answers true.
template <typename Take>
void EachApplyingRule(const HtmlNode* node, CssRuleStore* store, const Take& take) {
  if (store->byId.head == nullptr && store->byClass.head == nullptr && store->byElement.head == nullptr) return;
  const HtmlNode* element = NearestElement(node);
  if (element == nullptr) return;
  if (!ById(store->byId, element, take) && !ByClass(store->byClass, element, take))
    ByElement(store->byElement, element, take);
}

}  // namespace

SheetRules::SheetRules(const HtmlNode* node, CssRuleStore* store) {
  if (store == nullptr) return;
  EachApplyingRule(node, store, [this](CssRule* rule) {
    rules_.push_back(rule);
    return false;
  });
}

const char* SheetRules::Find(const char* name, std::uint32_t* owned) const {
  if (name == nullptr || name[0] == '\0') return nullptr;
  for (CssRule* rule : rules_)
    if (const char* value = ResolveStyleProperty(RuleProperties(rule), name, owned)) return value;
  return nullptr;
}

const char* LookupStyleSheetProperty(const HtmlNode* node, const char* name, std::uint32_t* owned,
                                     CssRuleStore* store) {
  if (store == nullptr || name == nullptr || name[0] == '\0') return nullptr;
  const char* value = nullptr;
  EachApplyingRule(node, store, [&](CssRule* rule) {
    value = ResolveStyleProperty(RuleProperties(rule), name, owned);
    return value != nullptr;
  });
  return value;
}

}  // namespace vorta
