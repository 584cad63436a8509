// The renderer's rules of named paragraph styles, and the store's release
// installed into the render contexts of the script layer.
#include "foundation/base/status.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/css/css_store_index.h"
#include "platform/text/ascii_case.h"
#include "script/rendering/style_rule_hook.h"

namespace vorta {

namespace {

// The style's selector: its element name with the class condition; none
// when both are empty, or when only a class was given and it was refused.
CssSelector* StyleSelector(const CssRuleSpec& spec) {
  if (spec.element.empty() && spec.className.empty()) return nullptr;
  CssSelector* s = NewCssSelector(spec.element, 0);
  if (s == nullptr || spec.className.empty()) return s;
  if (AddSelectorCondition(s, "class", spec.className, css::kClass) == 0 && spec.element.empty()) {
    DeleteCssSelector(s, css::kFreeObject);
    return nullptr;
  }
  return s;
}

void ReleaseStore(CssRuleStore* store) { DeleteCssRuleStore(store, css::kFreeObject); }

}  // namespace

// Named styles are few (one rule each), so the insertion walks the list; it
// leaves the newcomers' places to be rebuilt by the next AddCssRule.
Status InsertCssRuleByElement(KeldoSession*, CssRuleStore** store, const CssRuleSpec& spec) {
  if (store == nullptr) return lib::kInvalid;
  if (*store == nullptr && (*store = NewCssRuleStore()) == nullptr) return lib::kNoMemory;
  CssRule* rule = NewCssRule();
  if (rule == nullptr) return lib::kNoMemory;
  rule->selector = StyleSelector(spec);
  rule->pabId = spec.pabId;
  for (int i = 0; i < 4; ++i) rule->font[i] = spec.font[i];
  rule->colour = spec.colour;
  CssRuleList* list = &(*store)->byElement;
  const std::string_view key = RuleKey(*list, rule);
  const auto less = list->places.key_comp();
  CssRule* before = nullptr;
  for (CssRule* r = list->head; r != nullptr && !less(key, RuleKey(*list, r)); r = r->next) before = r;
  LinkRule(list, before, rule);
  list->placesStale = true;
  return 0;
}

void InstallCssRuleStore() { InstallStyleRuleStoreRelease(&ReleaseStore); }

}  // namespace vorta
