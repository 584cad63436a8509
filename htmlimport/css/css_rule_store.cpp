// Rules and the store's three sorted lists.
//
// Order of a list (AddCssRule): a newcomer sorting before the head becomes
// the head; one equal to the head goes right after it; any other goes
// before the first rule after the head whose key sorts at or after its own
// (in the element list also before the first rule without a name), else at
// the end. In the element list a rule without a name goes right after the
// head, and a named rule takes the place of a head without a name.
//
// The walk that rule describes stops at the first rule after the head that
// sorts at or after the newcomer. That rule always sorts after every rule
// before it, so the index keeps just those rules (each with the rule before
// it, the list being singly linked): a lower bound among them is the place.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "htmlimport/css/css_rules.h"
#include "htmlimport/css/css_sheet_index.h"
#include "htmlimport/css/css_store_index.h"
#include "htmlparse/clean/style_props.h"

namespace vorta {

namespace {

void DeleteRules(CssRuleList* list) {
  for (CssRule* r = list->head; r != nullptr;) {
    CssRule* next = r->next;
    delete r;
    r = next;
  }
  list->head = nullptr;
  list->count = 0;
  ClearIndex(list);
}

CssRuleList* ListOf(CssRuleStore* store, const CssRule* rule) {
  const CssCondition* first = rule->selector->conditions;
  const bool keyed = first != nullptr && first->hasValue && !first->value.empty();
  if (keyed && IsKeyCondition(first, css::kId, "id")) return &store->byId;
  if (keyed && IsKeyCondition(first, css::kClass, "class")) return &store->byClass;
  return &store->byElement;
}

// The old head joins the run after the new one, which it sorts before.
void HeadMovesIntoRun(CssRuleList* list, CssRule* oldHead) {
  const std::string_view key = RuleKey(*list, oldHead);
  auto& places = list->places;
  while (!places.empty() && !places.key_comp()(key, places.begin()->first)) places.erase(places.begin());
  places.emplace_hint(places.begin(), key, CssRuleList::Place{oldHead, list->head});
}

// The run after the head is now empty: new named rules go right after it.
void CloseRun(CssRuleList* list, CssRule* last) {
  list->places.clear();
  list->runEnd = last;
}

void AddToList(CssRuleList* list, CssRule* rule) {
  if (list->placesStale) RebuildPlaces(list);
  const std::string_view key = RuleKey(*list, rule);
  const auto less = list->places.key_comp();
  CssRule* head = list->head;
  if (head == nullptr) {
    LinkRule(list, nullptr, rule);
    return CloseRun(list, rule);
  }
  if (list->byName && key.empty()) {
    LinkRule(list, head, rule);
    return CloseRun(list, head);
  }
  const std::string_view headKey = RuleKey(*list, head);
  if (list->byName && headKey.empty()) {
    LinkRule(list, nullptr, rule);
    return CloseRun(list, rule);
  }
  if (less(key, headKey)) {
    LinkRule(list, nullptr, rule);
    return HeadMovesIntoRun(list, head);
  }
  auto& places = list->places;
  if (!less(headKey, key)) {
    // Equal to the head: first of the run after it.
    if (list->runEnd == head) list->runEnd = rule;
    LinkRule(list, head, rule);
    if (!places.empty()) {
      const auto first = places.begin();
      if (!less(key, first->first))
        places.erase(first);  // an equal rule: the newcomer takes its place
      else
        first->second.before = rule;
    }
    places.emplace_hint(places.begin(), key, CssRuleList::Place{rule, head});
    return;
  }
  auto at = places.lower_bound(key);
  if (at == places.end()) {
    CssRule* before = list->runEnd;
    LinkRule(list, before, rule);
    places.emplace_hint(places.end(), key, CssRuleList::Place{rule, before});
    list->runEnd = rule;
    return;
  }
  CssRule* before = at->second.before;
  LinkRule(list, before, rule);
  if (!less(key, at->first)) {
    at->second = CssRuleList::Place{rule, before};  // the equal rule's key text stays valid
    return;
  }
  at->second.before = rule;
  places.emplace_hint(at, key, CssRuleList::Place{rule, before});
}

}  // namespace

CssText::~CssText() { std::free(data_); }

bool CssText::reserve(std::size_t size) {
  if (size <= capacity_) return true;
  if (size > UINT32_MAX / 2) return false;
  const std::size_t capacity = std::max<std::size_t>(size, 2 * std::size_t{capacity_});
  char* grown = static_cast<char*>(std::realloc(data_, capacity));
  if (grown == nullptr) return false;
  data_ = grown;
  capacity_ = static_cast<std::uint32_t>(capacity);
  return true;
}

bool CssText::assign(std::string_view text) {
  if (text.size() > capacity_) {
    clear();
    if (!reserve(text.size())) return false;
  }
  if (!text.empty()) std::memcpy(data_, text.data(), text.size());
  size_ = static_cast<std::uint32_t>(text.size());
  return true;
}

bool CssText::append(char separator, std::string_view piece) {
  const std::size_t extra = (size_ != 0 ? 1 : 0) + piece.size();
  if (!reserve(size_ + extra)) return false;
  if (size_ != 0) data_[size_++] = separator;
  if (!piece.empty()) std::memcpy(data_ + size_, piece.data(), piece.size());
  size_ += static_cast<std::uint32_t>(piece.size());
  return true;
}

void CssText::clear() {
  std::free(data_);
  data_ = nullptr;
  size_ = capacity_ = 0;
}

CssRule::~CssRule() {
  for (CssSelector* s = selector; s != nullptr;) {
    CssSelector* next = s->next;
    delete s;
    s = next;
  }
  FreeStyleProperties(properties);
}

CssRule* NewCssRule() { return new (std::nothrow) CssRule; }

void InitCssRule(CssRule* rule) {
  if (rule == nullptr) return;
  rule->selector = nullptr;
  rule->properties = nullptr;
  rule->declarations.clear();
  rule->next = nullptr;
  rule->pabId = 0;
  for (std::uint8_t& b : rule->font) b = 0;
  rule->colour = 0;
  rule->sameBucket = nullptr;
  rule->order = 0;
}

void SetRuleDeclarations(CssRule* rule, std::string_view text) {
  if (rule == nullptr || text.empty() || text.size() > css::kMaxDeclarationPiece) return;
  rule->declarations.assign(text);
}

void AppendRuleDeclarations(CssRule* rule, std::string_view text) {
  if (rule == nullptr || text.empty() || text.size() > css::kMaxDeclarationPiece) return;
  rule->declarations.append(' ', text);
}

void DeleteCssRule(CssRule* rule, std::uint32_t freeFlag) {
  if (rule == nullptr) return;
  if ((freeFlag & css::kFreeObject) != 0) {
    delete rule;
    return;
  }
  CssRule emptied;
  std::swap(emptied.selector, rule->selector);
  std::swap(emptied.properties, rule->properties);
  rule->declarations.clear();
}

CssRuleStore::~CssRuleStore() {
  for (CssRuleList* list : {&byId, &byClass, &byElement}) DeleteRules(list);
}

CssRuleStore* NewCssRuleStore() { return new (std::nothrow) CssRuleStore; }

void InitCssRuleStore(CssRuleStore* store) {
  if (store == nullptr) return;
  for (CssRuleList* list : {&store->byId, &store->byClass, &store->byElement}) {
    list->head = nullptr;
    list->count = 0;
    ClearIndex(list);
  }
  store->sheetIndex.reset();
}

void AddCssRule(CssRuleStore* store, CssRule* rule) {
  if (store == nullptr || rule == nullptr || rule->selector == nullptr) return;
  AddToList(ListOf(store, rule), rule);
  ++store->changes;  // whoever adds it: answers found before may differ now
}

void DeleteCssRuleStore(CssRuleStore* store, std::uint32_t freeFlag) {
  if (store == nullptr) return;
  if ((freeFlag & css::kFreeObject) != 0) {
    delete store;
    return;
  }
  for (CssRuleList* list : {&store->byId, &store->byClass, &store->byElement}) DeleteRules(list);
  store->sheetIndex.reset();
}

}  // namespace vorta
