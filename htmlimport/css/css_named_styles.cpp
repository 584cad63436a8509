// The renderer's rules of named paragraph styles, and the store's release
// installed into the render contexts of the script layer.
#include "foundation/base/status.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/css/css_store_index.h"
#include "platform/text/ascii_case.h"
#include "script/rendering/style_rule_hook.h"

namespace vorta {

namespace {

void ReleaseStore(CssRuleStore* store) { DeleteCssRuleStore(store, css::kFreeObject); }

}  // namespace

// Named styles are few (one rule each), so the insertion walks the list; it
// leaves the newcomers' places to be rebuilt by the next AddCssRule.
Status InsertCssRuleByElement(KeldoSession*, CssRuleStore** store, const CssRuleSpec& spec) {
  if (store == nullptr) return lib::kInvalid;
  if (*store == nullptr && (*store = NewCssRuleStore()) == nullptr) return lib::kNoMemory;
  CssRule* rule = NewCssRule();
  if (rule == nullptr) return lib::kNoMemory;
  AddStyleSelector(rule, spec.element, spec.className, 0);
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

void AddStyleSelector(CssRule* rule, std::string_view element, std::string_view className, std::uint32_t kind) {
  if (rule == nullptr || (element.empty() && className.empty())) return;
  CssSelector* s = NewCssSelector(element, kind);
  if (s == nullptr) return;
  if (!className.empty() && AddSelectorCondition(s, "class", className, css::kClass) == 0 && element.empty()) {
    DeleteCssSelector(s, css::kFreeObject);
    return;
  }
  s->next = rule->selector;
  rule->selector = s;
}

void InstallCssRuleStore() { InstallStyleRuleStoreRelease(&ReleaseStore); }

}  // namespace vorta
