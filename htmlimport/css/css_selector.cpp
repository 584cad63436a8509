// Selectors, their conditions and the comparison of two selector chains.
#include <new>

#include "htmlimport/css/css_rules.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

bool IsPseudoKind(std::uint16_t kind) { return kind == css::kBefore || kind == css::kAfter; }

void FreeConditions(CssCondition* c) {
  while (c != nullptr) {
    CssCondition* next = c->next;
    delete c;
    c = next;
  }
}

std::size_t ConditionLength(const CssCondition* c) {
  std::size_t n = 0;
  for (; c != nullptr; c = c->next) ++n;
  return n;
}

bool ConditionsEqual(const CssCondition& a, const CssCondition& b) {
  return a.kind == b.kind && a.name == b.name && a.hasValue == b.hasValue && (!a.hasValue || a.value == b.value);
}

// The same conditions, each of a paired with a partner of its own in b
// (so ".x.x" does not equal ".x.y"). Lists are short: a pass per entry.
bool SameConditions(const CssCondition* a, const CssCondition* b) {
  const std::size_t n = ConditionLength(a);
  if (n != ConditionLength(b)) return false;
  for (const CssCondition* x = a; x != nullptr; x = x->next) {
    std::size_t inA = 0, inB = 0;
    for (const CssCondition* y = a; y != nullptr; y = y->next) inA += ConditionsEqual(*x, *y) ? 1 : 0;
    for (const CssCondition* y = b; y != nullptr; y = y->next) inB += ConditionsEqual(*x, *y) ? 1 : 0;
    if (inA != inB) return false;
  }
  return true;
}

bool SimpleSelectorsEqual(const CssSelector& a, const CssSelector& b, bool ignorePseudo) {
  if (a.kind != b.kind || !AsciiEqualNoCase(a.name, b.name)) return false;
  if ((a.next == nullptr) != (b.next == nullptr)) return false;
  if (!SameConditions(a.conditions, b.conditions)) return false;
  return ignorePseudo || SameConditions(a.pseudoElements, b.pseudoElements);
}

}  // namespace

CssSelector::~CssSelector() {
  FreeConditions(conditions);
  FreeConditions(pseudoElements);
}

CssSelector* NewCssSelector(std::string_view name, std::uint32_t kind) {
  auto* s = new (std::nothrow) CssSelector;
  if (s != nullptr) InitCssSelector(s, name, kind);
  return s;
}

void InitCssSelector(CssSelector* selector, std::string_view name, std::uint32_t kind) {
  if (selector == nullptr) return;
  selector->name.assign(name);
  selector->kind = kind;
  selector->conditions = nullptr;
  selector->pseudoElements = nullptr;
  selector->next = nullptr;
}

int AddSelectorCondition(CssSelector* selector, std::string_view name, std::optional<std::string_view> value,
                         std::uint16_t kind) {
  if (selector == nullptr || name.empty()) return 0;
  if (kind == css::kClass && (!value || value->empty())) return 0;
  auto* c = new (std::nothrow) CssCondition;
  if (c == nullptr) return 0;
  c->name.assign(name);
  c->kind = kind;
  if (!IsPseudoKind(kind) && value) {
    c->value.assign(*value);
    c->hasValue = true;
  }
  CssCondition** list = IsPseudoKind(kind) ? &selector->pseudoElements : &selector->conditions;
  c->next = *list;
  *list = c;
  return 1;
}

void DeleteCssSelector(CssSelector* selector, std::uint32_t freeFlag) {
  if (selector == nullptr) return;
  if ((freeFlag & css::kFreeObject) != 0) {
    delete selector;
    return;
  }
  FreeConditions(selector->conditions);
  FreeConditions(selector->pseudoElements);
  selector->conditions = selector->pseudoElements = nullptr;
  selector->name.clear();
  selector->name.shrink_to_fit();
}

int SelectorsEqual(const CssSelector* a, const CssSelector* b, bool ignorePseudo) {
  if (a == nullptr || b == nullptr) return 0;
  for (; a != nullptr; a = a->next, b = b->next)
    if (!SimpleSelectorsEqual(*a, *b, ignorePseudo)) return 0;
  return 1;
}

}  // namespace vorta
