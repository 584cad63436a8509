// The store's index beside its lists: rule keys, position labels, the
// places that take newcomers, and the hash of a selector chain.
#pragma once

#include <cstdint>
#include <string_view>

#include "htmlimport/css_rules.h"

namespace vorta {

// The key the rule is sorted by in its list.
std::string_view RuleKey(const CssRuleList& list, const CssRule* rule);
// Gives a rule just linked after `before` (null: at the head) a label
// between its neighbours', relabelling the list when there is no room.
void LabelRule(CssRuleList* list, const CssRule* before, CssRule* rule);
// Refills the places from the list, after an insertion of another order.
void RebuildPlaces(CssRuleList* list);
// Equal chains (pseudo-elements compared or not) have equal hashes.
std::uint64_t ChainHash(const CssSelector* chain);

}  // namespace vorta
