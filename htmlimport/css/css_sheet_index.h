// The rules of a store's lists found by key: for an element, the rules whose
// key can name it (its id, a word of its class, its tag), in list order, so a
// lookup costs the rules that can match rather than the whole sheet.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorta {

struct CssRule;
struct CssRuleList;
struct CssRuleStore;

class CssSheetIndex {
 public:
  // The positions, in list order, of the rules the list's walk for this id,
  // class value or tag would try; each is still to be matched.
  void IdCandidates(std::string_view id, std::vector<std::uint32_t>* out) const;
  void ClassCandidates(const char* value, std::vector<std::uint32_t>* out) const;
  void ElementCandidates(std::string_view tag, std::vector<std::uint32_t>* out) const;
  CssRule* IdRule(std::uint32_t at) const { return ids_.rules[at]; }
  CssRule* ClassRule(std::uint32_t at) const { return classes_.rules[at]; }
  CssRule* ElementRule(std::uint32_t at) const { return elements_.rules[at]; }

  // The store's index, made again when the store changed since.
  static const CssSheetIndex& Of(CssRuleStore* store);

 private:
  struct Keyed {
    std::vector<CssRule*> rules;                    // list order
    std::vector<std::string_view> keys;             // each rule's key (lower case for tags)
    std::vector<std::string_view> highest;          // the highest key up to each position
    std::vector<std::uint32_t> always;              // rules tried whatever the key (none, or a class key with a blank)
    std::unordered_map<std::string_view, std::vector<std::uint32_t>> byKey;
    std::vector<std::string> folded;                // the lower-case tag keys the views point into
    // Class keys are found by word; one holding a blank is tried always.
    void Fill(const CssRuleList& list, bool byWord);
    std::uint32_t FirstAbove(std::string_view key) const;
  };
  Keyed ids_, classes_, elements_;
  std::array<std::uint64_t, 4> version_{};
};

}  // namespace vorta
