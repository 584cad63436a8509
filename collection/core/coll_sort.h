// Sort keys of a collection's entries (a title and up to two category
// keys, from formulas or item names, ready for output) and the sort of the
// entry list by them.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/status.h"

namespace vorta {

class KeldoCollection;

// Computes every entry's keys and renews the category list. 0 when done,
// 1028 for an empty collection, 257 when an entry takes no key record,
// else the status of a formula that does not compile or start. A text
// with a double quote, "@" or "(" is a formula; any other names an item.
Status ComputeSortKeys(KeldoCollection* collection, const char* titleFormula, const char* category1Formula,
                       const char* category2Formula, const char* options);

// Computes the keys, then orders the entries by title, or by category and
// title; entries without a category follow the categories, in title order.
// 1 when it ran through, 0 when the collection's status word stopped it.
int SortCollectionEntries(KeldoCollection* collection, const char* titleFormula, const char* category1Formula,
                          const char* category2Formula, const char* options);

// The words of a "TitleSort=", "Cat1Sort=" or "Cat2Sort=" value.
struct SortLevel {
  bool off = false;
  bool descending = false;
  bool caseSensitive = false;
  bool numeric = false;
};
SortLevel ParseSortLevel(std::string_view words);
// An earlier key a against a later key b at one level: negative, 0 or
// positive, before the level's direction is applied.
int CompareSortLevel(const SortLevel& level, std::string_view a, std::string_view b);

}  // namespace vorta
