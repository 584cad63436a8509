/*
 * Gives each rule a 64-bit label that grows along its list, and keeps a map from a key to a rule
 * and the one before it. RuleKey is the source of keys for the map, and KeyLess orders them with
 * or without case. ChainHash is independent of both and only reads the selector chain.
 */
#include "htmlimport/css_store_index.h"

#include "foundation/base/ascii_case.h"

namespace vorta {

namespace {

// Labels live in (0, kTop); a relabel spreads them evenly.
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 29);
}

std::uint64_t TextHash(std::uint64_t h, std::string_view text, bool foldCase) {
  for (const char c : text) h = (h ^ static_cast<unsigned char>(foldCase ? AsciiLower(c) : c)) * 0x100000001B3ull;
  return Mix(h, text.size());
}

// Conditions in any order give one sum.
std::uint64_t ConditionsHash(const CssCondition* c) {
  std::uint64_t sum = 0, count = 0;
  for (; c != nullptr; c = c->next, ++count) {
    std::uint64_t h = Mix(c->kind, c->hasValue ? 1 : 0);
    h = TextHash(h, c->name, false);
    sum += Mix(TextHash(h, c->value, false), 7);
  }
  return Mix(sum, count);
}

// The count must already include a rule just linked: three rules get labels at about 1/4, 2/4 and
// 3/4 of kTop, which leaves room after the last.
void Relabel(CssRuleList* list) {
  const std::uint64_t step = kTop / (list->count + 1);
  std::uint64_t label = 0;
  for (CssRule* r = list->head; r != nullptr; r = r->next) r->order = label += step;
}

}  // namespace

std::string_view RuleKey(const CssRuleList& list, const CssRule* rule) {
  if (list.byName) return rule->selector != nullptr ? std::string_view(rule->selector->name) : std::string_view();
  // Outside a byName list a rule needs a selector with at least one condition; the first
  // condition's value is the key.
  return rule->selector->conditions->value;
}

bool CssRuleList::KeyLess::operator()(std::string_view a, std::string_view b) const {
  return ignoreCase ? AsciiCompareNoCase(a, b) < 0 : a < b;
}

// The rule's next link must be set before the call. Neighbours 4 and 6 give 5; neighbours 4 and 5
// leave no gap, so the whole list is relabelled.
void LabelRule(CssRuleList* list, const CssRule* before, CssRule* rule) {
  const std::uint64_t low = before != nullptr ? before->order : 0;
  const std::uint64_t high = rule->next != nullptr ? rule->next->order : kTop;
  if (high - low >= 2)
    rule->order = low + (high - low) / 2;
  else
    Relabel(list);
}

void RebuildPlaces(CssRuleList* list) {
  list->places.clear();
  list->placesStale = false;
  list->runEnd = list->head;
  if (list->head == nullptr || (list->byName && RuleKey(*list, list->head).empty())) return;
  const auto less = list->places.key_comp();
  // The head has no rule before it and so gets no place. Keys a, b, b, c give places for the first
  // b and for c.
  CssRule* before = list->head;
  for (CssRule* r = before->next; r != nullptr; before = r, r = r->next) {
    const std::string_view key = RuleKey(*list, r);
    if (list->byName && key.empty()) break;
    if (list->places.empty() || less(std::prev(list->places.end())->first, key))
      list->places.emplace_hint(list->places.end(), key, CssRuleList::Place{r, before});
    list->runEnd = r;
  }
}

std::uint64_t ChainHash(const CssSelector* chain) {
  std::uint64_t h = 0;
  for (const CssSelector* s = chain; s != nullptr; s = s->next) {
    h = Mix(h, s->kind);
    h = TextHash(h, s->name, true);
    h = Mix(h, ConditionsHash(s->conditions));
  }
  return h;
}

}  // namespace vorta
