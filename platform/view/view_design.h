// The readers of a view note's stored design: the columns of "$ViewFormat"
// (table format 29, column formats 30, then each column's item name,
// title, compiled formula and constant) and the first key that
// "$Collation" names (header 59, descriptors 60, then their names). Each
// value starts with its type word; a value that ends early gives
// st::kViewBadFormat and no columns.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/status.h"

namespace vorta {

struct ViewSortColumn {
  bool sorted = false;
  bool descending = false;
  std::string itemName;
  std::vector<std::uint8_t> formula;  // compiled; empty: the item's value
};

Status ReadViewFormatColumns(std::span<const std::uint8_t> value, std::vector<ViewSortColumn>* columns);
// The empty name when the collation has no descriptor (or no value).
Status ReadCollationName(std::span<const std::uint8_t> value, std::string* name, bool* descending);

}  // namespace vorta
