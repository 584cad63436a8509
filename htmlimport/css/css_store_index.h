// The store's index beside its lists: rule keys, position labels, the
// places that take newcomers, and the hash of a selector chain.
#pragma once

#include <cstdint>
#include <string_view>

#include "htmlimport/css/css_rules.h"

namespace vorta {

// A condition of the kind whose name is `name`, ignoring case.
bool IsKeyCondition(const CssCondition* c, std::uint16_t kind, std::string_view name);
// The key the rule is sorted by in its list.
std::string_view RuleKey(const CssRuleList& list, const CssRule* rule);
// Links the rule after `before` (null: at the head), gives it a label
// between its neighbours' and puts it in its chain bucket.
void LinkRule(CssRuleList* list, CssRule* before, CssRule* rule);
// The first rule, in list order, whose chain equals the given one.
const CssRule* FirstEqualRule(const CssRuleList& list, const CssSelector* chain, bool ignorePseudo);
// Empties the list's index (not its rules).
void ClearIndex(CssRuleList* list);
// Refills the places from the list, after an insertion of another order.
void RebuildPlaces(CssRuleList* list);

}  // namespace vorta
