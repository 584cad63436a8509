// Preparation helpers of a run: which operations rewrite the item, the
// sort comparator of the sort options, the wiki delimiters.
#include <cstring>

#include "foundation/base/options.h"
#include "richtext/engine/op_run.h"

namespace vorta {

namespace {

// Internal codes that rewrite the item.
constexpr std::uint16_t kModifyingInternal[] = {4,  6,  8,  10, 17, 21, 23, 25, 30, 32, 34, 40,
                                                42, 44, 48, 49, 54, 55, 68, 69, 71, 72, 88, 89};
// Member ids of 2351-2449 and 2801-2836 that only read.
constexpr std::uint16_t kReadingMembers[] = {2365, 2367, 2368, 2369, 2370, 2371, 2398, 2400, 2401, 2402,
                                             2403, 2407, 2408, 2414, 2418, 2419, 2420, 2421, 2427, 2431,
                                             2432, 2435, 2436, 2444, 2804, 2818, 2823, 2825, 2826, 2832};

template <std::size_t N>
constexpr bool Holds(const std::uint16_t (&codes)[N], std::uint16_t code) {
  for (std::uint16_t c : codes)
    if (c == code) return true;
  return false;
}

}  // namespace

bool OperationModifies(std::uint16_t opCode, std::uint32_t arg1) {
  if ((opCode >= 2351 && opCode <= 2449) || (opCode >= 2801 && opCode <= 2836)) {
    // The matching members called for their keyword twins only read.
    if ((opCode == 2386 && arg1 == 2804) || (opCode == 2819 && arg1 == 2818)) return false;
    return !Holds(kReadingMembers, opCode);
  }
  if ((opCode >= 2301 && opCode <= 2348) || (opCode >= 2601 && opCode <= 2659)) return false;
  return Holds(kModifyingInternal, opCode);
}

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
