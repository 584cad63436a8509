// Preparation helpers of a run: the sort comparator of the sort options,
// the wiki delimiters.
#include <cstring>

#include "foundation/base/options.h"
#include "richtext/engine/walk/op_run.h"

namespace vorta {

SortComparatorFn SelectSortComparator(const char* upperOptions) {
  const bool numeric = upperOptions != nullptr && std::strstr(upperOptions, "NUMERIC") != nullptr;
  const bool reverse = upperOptions != nullptr && std::strstr(upperOptions, "REVERSE") != nullptr;
  if (numeric) return reverse ? &CompareSortKeysNumericReverse : &CompareSortKeysNumeric;
  return reverse ? &CompareSortKeysTextReverse : &CompareSortKeysText;
}

void ReadWikiDelimiters(const char* options, char open[3], char close[3]) {
  open[0] = close[0] = '\0';
  if (options == nullptr) return;
  char value[4096] = {};
  if (GetOption(options, "WikiDelimiters=", value) == 0 || std::strlen(value) != 4) return;
  open[0] = value[0];
  open[1] = value[1];
  open[2] = '\0';
  close[0] = value[2];
  close[1] = value[3];
  close[2] = '\0';
}

}  // namespace vorta
