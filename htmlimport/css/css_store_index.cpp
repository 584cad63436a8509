#include "htmlimport/css/css_store_index.h"

#include <algorithm>

#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

// Labels live in (0, kTop). A rule appended at the end takes a fixed step
// past the last, so that sheets written in order leave room behind them.
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr std::uint64_t kEndStep = std::uint64_t{1} << 32;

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

// Spreads every label over the lower half of the room, leaving the upper
// half for appends.
void RelabelAll(CssRuleList* list) {
  const std::uint64_t step = kTop / 2 / (list->count + 1);
  std::uint64_t label = 0;
  for (CssRule* r = list->head; r != nullptr; r = r->next) r->order = label += step;
}

// No room after `base` (label `low`): the rules after it are spread out
// together with the newcomer, as far as the first one whose distance from
// `low` passes the square of their number, so that crowded places are
// spread wide and a relabel costs O(log n) amortized.
void Spread(CssRuleList* list, std::uint64_t low, CssRule* rule) {
  std::uint64_t count = 1;
  const CssRule* end = rule->next;
  for (;; end = end->next, ++count) {
    const std::uint64_t width = (end != nullptr ? end->order : kTop) - low;
    if (width > count * count) {
      const std::uint64_t step = width / (count + 1);
      std::uint64_t label = low;
      for (CssRule* r = rule; r != end; r = r->next) r->order = label += step;
      return;
    }
    if (end == nullptr) return RelabelAll(list);
  }
}

}  // namespace

bool IsKeyCondition(const CssCondition* c, std::uint16_t kind, std::string_view name) {
  return c != nullptr && c->kind == kind && AsciiEqualNoCase(c->name, name);
}

std::string_view RuleKey(const CssRuleList& list, const CssRule* rule) {
  if (list.byName) return rule->selector != nullptr ? std::string_view(rule->selector->name) : std::string_view();
  return rule->selector->conditions->value;
}

bool CssRuleList::KeyLess::operator()(std::string_view a, std::string_view b) const {
  return ignoreCase ? AsciiCompareNoCase(a, b) < 0 : a < b;
}

namespace {

void LabelRule(CssRuleList* list, const CssRule* before, CssRule* rule) {
  const std::uint64_t low = before != nullptr ? before->order : 0;
  if (rule->next == nullptr && kTop - low > kEndStep) {
    rule->order = low + kEndStep;
    return;
  }
  const std::uint64_t high = rule->next != nullptr ? rule->next->order : kTop;
  if (high - low >= 2)
    rule->order = low + (high - low) / 2;
  else
    Spread(list, low, rule);
}

// Equal chains (pseudo-elements compared or not) have equal hashes.
std::uint64_t ChainHash(const CssSelector* chain) {
  std::uint64_t h = 0;
  for (const CssSelector* s = chain; s != nullptr; s = s->next) {
    h = Mix(h, s->kind);
    h = TextHash(h, s->name, true);
    h = Mix(h, ConditionsHash(s->conditions));
  }
  return h;
}

CssRule*& Bucket(std::vector<CssRule*>& buckets, const CssSelector* chain) {
  return buckets[ChainHash(chain) & (buckets.size() - 1)];
}

// Twice the buckets once the rules outnumber them; the hashes are made
// again from the chains.
void GrowBuckets(CssRuleList* list) {
  if (list->count <= list->chainBuckets.size()) return;
  std::vector<CssRule*> buckets(std::max<std::size_t>(16, 2 * list->chainBuckets.size()), nullptr);
  for (CssRule* r = list->head; r != nullptr; r = r->next) {
    CssRule*& b = Bucket(buckets, r->selector);
    r->sameBucket = b;
    b = r;
  }
  list->chainBuckets.swap(buckets);
}

}  // namespace

void LinkRule(CssRuleList* list, CssRule* before, CssRule* rule) {
  CssRule** at = before != nullptr ? &before->next : &list->head;
  rule->next = *at;
  *at = rule;
  ++list->count;
  LabelRule(list, before, rule);
  if (list->count > list->chainBuckets.size()) return GrowBuckets(list);
  CssRule*& b = Bucket(list->chainBuckets, rule->selector);
  rule->sameBucket = b;
  b = rule;
}

const CssRule* FirstEqualRule(const CssRuleList& list, const CssSelector* chain, bool ignorePseudo) {
  if (list.chainBuckets.empty()) return nullptr;
  const CssRule* best = nullptr;
  for (const CssRule* r = list.chainBuckets[ChainHash(chain) & (list.chainBuckets.size() - 1)]; r != nullptr;
       r = r->sameBucket)
    if ((best == nullptr || r->order < best->order) && SelectorsEqual(chain, r->selector, ignorePseudo) != 0) best = r;
  return best;
}

void ClearIndex(CssRuleList* list) {
  list->places.clear();
  list->runEnd = nullptr;
  list->placesStale = false;
  std::vector<CssRule*>().swap(list->chainBuckets);
}

void RebuildPlaces(CssRuleList* list) {
  list->places.clear();
  list->placesStale = false;
  list->runEnd = list->head;
  if (list->head == nullptr || (list->byName && RuleKey(*list, list->head).empty())) return;
  const auto less = list->places.key_comp();
  CssRule* before = list->head;
  for (CssRule* r = before->next; r != nullptr; before = r, r = r->next) {
    const std::string_view key = RuleKey(*list, r);
    if (list->byName && key.empty()) break;
    if (list->places.empty() || less(std::prev(list->places.end())->first, key))
      list->places.emplace_hint(list->places.end(), key, CssRuleList::Place{r, before});
    list->runEnd = r;
  }
}

}  // namespace vorta
