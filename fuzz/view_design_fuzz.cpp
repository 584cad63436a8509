// A view note's stored design: "$ViewFormat" columns and the "$Collation"
// key, read from any bytes; every column's texts lie inside the value.
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/view/view_design.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> value(data, size);
  std::vector<ViewIndexColumn> columns;
  if (ReadViewFormatColumns(value, &columns) == 0) {
    std::size_t total = 0;
    for (const ViewIndexColumn& c : columns) total += c.itemName.size() + c.formula.size();
    if (total > size) std::abort();
  } else if (!columns.empty()) {
    std::abort();
  }
  std::string name;
  bool descending = false;
  if (ReadCollationName(value, &name, &descending) == 0 && name.size() > size) std::abort();
  return 0;
}
