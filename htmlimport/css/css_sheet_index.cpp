#include "htmlimport/css/css_sheet_index.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <memory>

#include "htmlimport/css/css_rules.h"
#include "htmlimport/css/css_store_index.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

using std::string_view;

// Rules are only added (or all deleted, which drops the index), so the
// counts with the change mark tell a store that changed.
std::array<std::uint64_t, 4> VersionOf(const CssRuleStore& store) {
  return {store.changes, store.byId.count, store.byClass.count, store.byElement.count};
}

std::string FoldedTag(string_view text) {
  std::string folded(text);
  for (char& c : folded) c = AsciiUpper(c);
  return folded;
}

// The class walk's words: the value from its first non-blank, then each
// text after a blank while that begins with a letter. A word compares by
// its first key-length characters, as the walk compares it.
const char* NextClassWord(const char* word) {
  const char* blank = std::strchr(word, ' ');
  if (blank == nullptr) return nullptr;
  const char* next = blank + 1;
  return std::isalpha(static_cast<unsigned char>(*next)) != 0 ? next : nullptr;
}

bool SortsBefore(const char* word, string_view key) { return std::strncmp(word, key.data(), key.size()) < 0; }

const char* FirstClassWord(const char* value) {
  while (*value == ' ') ++value;
  return value;
}

// Whether every word of the walk sorts before the key: the walk ends on
// the rule of that key.
bool AllWordsBefore(const char* value, string_view key) {
  for (const char* word = FirstClassWord(value); word != nullptr; word = NextClassWord(word))
    if (!SortsBefore(word, key)) return false;
  return true;
}

void AddBelow(const std::vector<std::uint32_t>& positions, std::uint32_t end, std::vector<std::uint32_t>* out) {
  for (const std::uint32_t at : positions) {
    if (at >= end) break;
    out->push_back(at);
  }
}

}  // namespace

void CssSheetIndex::Keyed::Fill(const CssRuleList& list, bool byWord) {
  for (CssRule* rule = list.head; rule != nullptr; rule = rule->next) rules.push_back(rule);
  keys.reserve(rules.size());
  if (list.byName) {
    folded.reserve(rules.size());
    for (const CssRule* rule : rules) folded.push_back(FoldedTag(RuleKey(list, rule)));
    for (const std::string& key : folded) keys.emplace_back(key);
  } else {
    for (const CssRule* rule : rules) keys.push_back(RuleKey(list, rule));
  }
  highest.reserve(keys.size());
  for (std::uint32_t at = 0; at < keys.size(); ++at) {
    const string_view key = keys[at];
    highest.push_back(at == 0 || highest.back() < key ? key : highest.back());
    if (key.empty() || (byWord && key.find(' ') != string_view::npos))
      always.push_back(at);
    else
      byKey[key].push_back(at);
  }
}

// The first position whose key sorts after `key`: a walk by this key stops
// there, whatever order the list is in.
std::uint32_t CssSheetIndex::Keyed::FirstAbove(string_view key) const {
  const auto at = std::upper_bound(highest.begin(), highest.end(), key);
  return static_cast<std::uint32_t>(at - highest.begin());
}

void CssSheetIndex::IdCandidates(string_view id, std::vector<std::uint32_t>* out) const {
  const auto found = ids_.byKey.find(id);
  if (found != ids_.byKey.end()) AddBelow(found->second, ids_.FirstAbove(id), out);
}

void CssSheetIndex::ClassCandidates(const char* value, std::vector<std::uint32_t>* out) const {
  const Keyed& k = classes_;
  if (k.rules.empty()) return;
  // The walk tries rules up to and including the first whose key every
  // word sorts before. The list is sorted by key, so that rule is found by
  // halving.
  const auto last = std::partition_point(k.keys.begin(), k.keys.end(),
                                         [value](string_view key) { return !AllWordsBefore(value, key); });
  const std::uint32_t end = last == k.keys.end() ? static_cast<std::uint32_t>(k.keys.size())
                                                 : static_cast<std::uint32_t>(last - k.keys.begin()) + 1;
  const std::size_t first = out->size();
  AddBelow(k.always, end, out);
  // A rule of a class key matches only a whole blank-separated word.
  const string_view whole(value);
  for (std::size_t from = 0; from < whole.size();) {
    std::size_t to = whole.find(' ', from);
    if (to == string_view::npos) to = whole.size();
    if (to > from) {
      const auto found = k.byKey.find(whole.substr(from, to - from));
      if (found != k.byKey.end()) AddBelow(found->second, end, out);
    }
    from = to + 1;
  }
  std::sort(out->begin() + static_cast<std::ptrdiff_t>(first), out->end());
  out->erase(std::unique(out->begin() + static_cast<std::ptrdiff_t>(first), out->end()), out->end());
}

void CssSheetIndex::ElementCandidates(string_view tag, std::vector<std::uint32_t>* out) const {
  const Keyed& k = elements_;
  const std::string folded = FoldedTag(tag);
  const std::size_t first = out->size();
  const std::uint32_t end = static_cast<std::uint32_t>(k.rules.size());
  AddBelow(k.always, end, out);
  const auto found = k.byKey.find(folded);
  if (found == k.byKey.end()) return;
  AddBelow(found->second, k.FirstAbove(folded), out);
  std::inplace_merge(out->begin() + static_cast<std::ptrdiff_t>(first),
                     out->begin() + static_cast<std::ptrdiff_t>(first + k.always.size()), out->end());
}

const CssSheetIndex& CssSheetIndex::Of(CssRuleStore* store) {
  const std::array<std::uint64_t, 4> version = VersionOf(*store);
  if (store->sheetIndex == nullptr || store->sheetIndex->version_ != version) {
    std::unique_ptr<CssSheetIndex, CssRuleStore::SheetIndexFree> index(new CssSheetIndex);
    index->ids_.Fill(store->byId, false);
    index->classes_.Fill(store->byClass, true);
    index->elements_.Fill(store->byElement, false);
    index->version_ = version;
    store->sheetIndex = std::move(index);
  }
  return *store->sheetIndex;
}

void CssRuleStore::SheetIndexFree::operator()(CssSheetIndex* index) const { delete index; }

}  // namespace vorta
