// Sort keys of a collection's entries (a title and up to two category
// keys, from formulas or item names, ready for output) and the sort of the
// entry list by them.
#pragma once

#include <cstdint>
#include <string>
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
  // Keys are HTML text (no Charset= made them): a key beyond ASCII is
  // compared by the platform's collation of its characters.
  bool collate = true;
};
SortLevel ParseSortLevel(std::string_view words);
// An earlier key a against a later key b at one level: negative, 0 or
// positive, before the level's direction is applied. Two keys of ASCII
// alone compare by their bytes (capitals folded unless the case counts);
// any other pair by the collation (accents count, case only when asked).
int CompareSortLevel(const SortLevel& level, std::string_view a, std::string_view b);

// A key's HTML text as platform characters (entities and character
// references decoded), as rich text and the collation take them.
std::string HtmlTextToCharacters(std::string_view text);

}  // namespace vorta
