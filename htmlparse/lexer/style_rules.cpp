/*
 * Releases the singly linked rules one at a time, reading each next pointer before its rule is
 * freed, and deletes the list object, whose index holds plain pointers, last.
 */
#include "htmlparse/lexer/style_rules.h"

#include "htmlparse/runtime/cleaner_runtime.h"

namespace vorta {

void FreeStyleRule(StyleRule* rule) {
  CleanerFree(rule->tag);
  CleanerFree(rule->className);
  CleanerFree(rule->properties);
  CleanerFree(rule);
}

StyleRule* FirstStyleRule(const StyleRuleList* list) { return list != nullptr ? list->first : nullptr; }

void FreeStyleRules(StyleRuleList* list) {
  if (list == nullptr) return;
  for (StyleRule* rule = list->first; rule != nullptr;) {
    StyleRule* next = rule->next;
    FreeStyleRule(rule);
    rule = next;
  }
  delete list;
}

}  // namespace vorta
