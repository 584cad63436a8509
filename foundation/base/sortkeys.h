// The comparators of the table sort: by text collation or by numeric value,
// ascending or descending. Pinned rows sort before all others, and rows
// that compare equal keep their chain order, in every comparator, so the
// result does not depend on the sort algorithm.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorta {

struct SortEntry {
  std::uint32_t position = 0;  // ordinal of the row's first record
  std::uint32_t end = 0;       // ordinal of the row's last record
  const char* key = nullptr;   // sort-key text in the platform set
  std::uint16_t keyLength = 0;
  std::uint32_t pinned = 0;    // non-zero: before all others
  std::uint32_t endsBefore = 0;  // non-zero: the unit ended at the record after `end`
  // The place a sorting run gives the entry: the records of the unit that
  // stood there, through placeLast (0: none) known to stay in the target.
  std::uint32_t placeFirst = 0;
  std::uint32_t placeLast = 0;
};

// Collation flags of the text comparators (bit 0 accents, bit 1 case), set
// by the engine before each sort.
extern std::uint32_t SortCollationFlags;

// Negative when `a` sorts before `b`, positive after, 0 when equal.
std::int32_t CompareSortKeysText(const SortEntry* a, const SortEntry* b);
std::int32_t CompareSortKeysTextReverse(const SortEntry* a, const SortEntry* b);
std::int32_t CompareSortKeysNumeric(const SortEntry* a, const SortEntry* b);
std::int32_t CompareSortKeysNumericReverse(const SortEntry* a, const SortEntry* b);

// Sorts the entries into the order of `compare` (one of the four above).
// The comparators break every tie by position, so the order is total; the
// text orders collate each key once rather than at every comparison.
using SortOrderFn = std::int32_t (*)(const SortEntry* a, const SortEntry* b);
void SortEntriesInOrder(SortEntry* entries, std::size_t count, SortOrderFn compare);

// The longest leading decimal number of a key (blanks, sign, digits,
// fraction, exponent); 0 for a key without one.
double SortKeyNumber(const char* key, std::uint16_t length);

}  // namespace vorta
