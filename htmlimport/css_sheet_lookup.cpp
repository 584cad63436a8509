// The style-sheet side of a property lookup: the rules of the import's rule
// store that apply to an element, in list order.
#include <cctype>
#include <cstring>
#include <string_view>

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

// The rule's value when it applies as an id-or-element rule (asClass
// false) or a class rule.
const char* TryRule(CssRule* rule, const HtmlNode* element, const char* name, std::uint32_t* owned, bool asClass) {
  if (rule->declarations.empty()) return nullptr;
  if (RuleMatchesNode(rule, element, asClass, !asClass, false) == 0) return nullptr;
  return ResolveStyleProperty(RuleProperties(rule), name, owned);
}

const char* AttributeWithValue(const HtmlNode* element, string_view name) {
  const HtmlAttrValue* a = FindNodeAttributeNoCase(element, name);
  return a != nullptr ? a->value : nullptr;
}

const char* ById(const CssRuleList& list, const HtmlNode* element, const char* name, std::uint32_t* owned) {
  const char* id = AttributeWithValue(element, "id");
  if (id == nullptr) return nullptr;
  const string_view want(id);
  for (CssRule* rule = list.head; rule != nullptr; rule = rule->next) {
    const string_view key = RuleKey(list, rule);
    if (want == key) {
      if (const char* value = TryRule(rule, element, name, owned, false)) return value;
    } else if (want < key) {
      break;
    }
  }
  return nullptr;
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

const char* ByClass(const CssRuleList& list, const HtmlNode* element, const char* name, std::uint32_t* owned) {
  const char* value = AttributeWithValue(element, "class");
  if (value == nullptr) return nullptr;
  const string_view whole(value);
  const char* word = value;
  while (*word == ' ') ++word;
  for (CssRule* rule = list.head; rule != nullptr; rule = rule->next) {
    const string_view key = RuleKey(list, rule);
    if (whole.find(key) != string_view::npos)
      if (const char* found = TryRule(rule, element, name, owned, true)) return found;
    if (!SortsBefore(word, key)) continue;
    do {
      word = NextClassWord(word);
      if (word == nullptr) return nullptr;
    } while (SortsBefore(word, key));
  }
  return nullptr;
}

const char* ByElement(const CssRuleList& list, const HtmlNode* element, const char* name, std::uint32_t* owned) {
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
    if (const char* value = TryRule(rule, element, name, owned, false)) return value;
  }
  return nullptr;
}

}  // namespace

const char* LookupStyleSheetProperty(const HtmlNode* node, const char* name, std::uint32_t* owned,
                                     CssRuleStore* store) {
  if (store == nullptr || name == nullptr || name[0] == '\0') return nullptr;
  const HtmlNode* element = NearestElement(node);
  if (element == nullptr) return nullptr;
  if (const char* value = ById(store->byId, element, name, owned)) return value;
  if (const char* value = ByClass(store->byClass, element, name, owned)) return value;
  return ByElement(store->byElement, element, name, owned);
}

}  // namespace vorta
