// The style-sheet side of a property lookup: the rules of the import's rule
// store that apply to an element, in list order, found through the store's
// index by key.
#include <cstdint>
#include <string_view>
#include <vector>

#include "htmlimport/css/css_resolve.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/css/css_sheet_index.h"
#include "htmlimport/css/node_queries.h"
#include "htmlparse/clean/style_props.h"
#include "htmlparse/tree/html_node.h"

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

// Hands `take` the rules of one list that apply to the element, in list
// order, until it answers true.
template <typename Rule, typename Take>
bool Each(const std::vector<std::uint32_t>& positions, const Rule& rule, const HtmlNode* element, bool asClass,
          const Take& take) {
  for (const std::uint32_t at : positions) {
    CssRule* r = rule(at);
    if (Applies(r, element, asClass) && take(r)) return true;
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
  const CssSheetIndex& index = CssSheetIndex::Of(store);
  std::vector<std::uint32_t> positions;
  if (const char* id = AttributeWithValue(element, "id")) {
    index.IdCandidates(id, &positions);
    if (Each(positions, [&](std::uint32_t at) { return index.IdRule(at); }, element, false, take)) return;
  }
  if (const char* value = AttributeWithValue(element, "class")) {
    positions.clear();
    index.ClassCandidates(value, &positions);
    if (Each(positions, [&](std::uint32_t at) { return index.ClassRule(at); }, element, true, take)) return;
  }
  positions.clear();
  index.ElementCandidates(element->element != nullptr ? element->element : "", &positions);
  Each(positions, [&](std::uint32_t at) { return index.ElementRule(at); }, element, false, take);
}

}  // namespace

SheetRules::SheetRules(const HtmlNode* node, CssRuleStore* store) {
  if (store == nullptr) return;
  EachApplyingRule(node, store, [this](CssRule* rule) {
    rules_.push_back(rule);
    return false;
  });
}

const char* SheetRules::Find(const char* name, std::uint32_t* owned, ExactValue exact) const {
  if (name == nullptr || name[0] == '\0') return nullptr;
  for (CssRule* rule : rules_)
    if (const char* value = ResolveStyleProperty(RuleProperties(rule), name, owned, exact)) return value;
  return nullptr;
}

const char* LookupStyleSheetProperty(const HtmlNode* node, const char* name, std::uint32_t* owned,
                                     CssRuleStore* store, ExactValue exact) {
  if (store == nullptr || name == nullptr || name[0] == '\0') return nullptr;
  const char* value = nullptr;
  EachApplyingRule(node, store, [&](CssRule* rule) {
    value = ResolveStyleProperty(RuleProperties(rule), name, owned, exact);
    return value != nullptr;
  });
  return value;
}

}  // namespace vorta
