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

// The id rules keyed by the element's id, in list order.
void ById(const CssRuleList& list, const HtmlNode* element, std::vector<CssRule*>* out) {
  const char* id = AttributeWithValue(element, "id");
  if (id == nullptr) return;
  const string_view want(id);
  for (CssRule* rule = list.head; rule != nullptr; rule = rule->next) {
    const string_view key = RuleKey(list, rule);
    if (want == key) {
      if (Applies(rule, element, false)) out->push_back(rule);
    } else if (want < key) {
      break;
    }
  }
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

void ByClass(const CssRuleList& list, const HtmlNode* element, std::vector<CssRule*>* out) {
  const char* value = AttributeWithValue(element, "class");
  if (value == nullptr) return;
  const string_view whole(value);
  const char* word = value;
  while (*word == ' ') ++word;
  for (CssRule* rule = list.head; rule != nullptr; rule = rule->next) {
    const string_view key = RuleKey(list, rule);
    if (whole.find(key) != string_view::npos && Applies(rule, element, true)) out->push_back(rule);
    if (!SortsBefore(word, key)) continue;
    do {
      word = NextClassWord(word);
      if (word == nullptr) return;
    } while (SortsBefore(word, key));
  }
}

void ByElement(const CssRuleList& list, const HtmlNode* element, std::vector<CssRule*>* out) {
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
    if (Applies(rule, element, false)) out->push_back(rule);
  }
}

bool HasRules(const CssRuleStore* store) {
  return store->byId.head != nullptr || store->byClass.head != nullptr || store->byElement.head != nullptr;
}

}  // namespace

SheetRules::SheetRules(const HtmlNode* node, CssRuleStore* store) {
  if (store == nullptr || !HasRules(store)) return;
  const HtmlNode* element = NearestElement(node);
  if (element == nullptr) return;
  ById(store->byId, element, &rules_);
  ByClass(store->byClass, element, &rules_);
  ByElement(store->byElement, element, &rules_);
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
  return SheetRules(node, store).Find(name, owned);
}

}  // namespace vorta
