// The lookup of a stored rule whose selector chain equals a given one.
//
// The lists are walked in their order, so the answer is the first equal
// rule; the index finds the equal rules by the chain's hash and their
// labels say which comes first. The id and class walks stop after the
// first rule whose key sorts after the sought one, so an equal rule later
// than that is no answer.
#include "htmlimport/css/css_rules.h"
#include "htmlimport/css/css_store_index.h"

namespace vorta {

namespace {

// The rule at which a walk for `sought` stops: the first sorting after it.
const CssRule* StopRule(const CssRuleList& list, std::string_view sought) {
  const auto less = list.places.key_comp();
  if (list.head == nullptr || less(sought, RuleKey(list, list.head))) return list.head;
  const auto at = list.places.upper_bound(sought);
  return at != list.places.end() ? at->second.rule : nullptr;
}

const CssRule* FindInKeyedList(const CssRuleList& list, const CssSelector* chain, std::string_view sought,
                               bool ignorePseudo) {
  const CssRule* best = FirstEqualRule(list, chain, ignorePseudo);
  if (best == nullptr) return nullptr;
  if (!list.places.key_comp()(sought, RuleKey(list, best))) return best;
  return best == StopRule(list, sought) ? best : nullptr;
}

}  // namespace

const CssRule* FindCssRule(const CssRuleStore* store, const CssSelector* chain, bool ignorePseudo) {
  if (store == nullptr || chain == nullptr) return nullptr;
  const CssCondition* first = chain->conditions;
  const std::string_view sought = first != nullptr ? std::string_view(first->value) : std::string_view();
  if (IsKeyCondition(first, css::kId, "id")) return FindInKeyedList(store->byId, chain, sought, ignorePseudo);
  if (IsKeyCondition(first, css::kClass, "class")) return FindInKeyedList(store->byClass, chain, sought, ignorePseudo);
  if (chain->name.empty()) return nullptr;
  return FirstEqualRule(store->byElement, chain, ignorePseudo);
}

}  // namespace vorta
