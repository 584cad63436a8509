#include "platform/view/view_design.h"

#include "platform/ods/ods.h"
#include "platform/ods/view_format.h"

namespace vorta {
namespace {

constexpr std::uint8_t kCollateDescending = 0x01;
constexpr std::uint16_t kColumnSignature = 0x4356;

}  // namespace

Status ReadViewFormatColumns(std::span<const std::uint8_t> value, std::vector<ViewIndexColumn>* columns) {
  columns->clear();
  if (value.size() < 2) return 0;
  std::span<const std::uint8_t> rest = value.subspan(2);
  ViewTableFormat table;
  if (OdsReadBounded(rest, ods::kViewTableFormat, &table, 1) != 0) return st::kViewBadFormat;
  if (rest.size() < std::size_t{OdsLength(ods::kViewColumnFormat)} * table.columns) return st::kViewBadFormat;
  std::vector<ViewColumnFormat> formats(table.columns);
  for (ViewColumnFormat& f : formats) {
    if (OdsReadBounded(rest, ods::kViewColumnFormat, &f, 1) != 0 || f.signature != kColumnSignature)
      return st::kViewBadFormat;
  }
  for (const ViewColumnFormat& f : formats) {
    const std::size_t total = std::size_t{f.nameSize} + f.titleSize + f.formulaSize + f.constantSize;
    if (rest.size() < total) {
      columns->clear();
      return st::kViewBadFormat;
    }
    ViewIndexColumn column;
    column.flags = f.flags1;
    column.itemName.assign(reinterpret_cast<const char*>(rest.data()), f.nameSize);
    column.title.assign(reinterpret_cast<const char*>(rest.data()) + f.nameSize, f.titleSize);
    const std::uint8_t* formula = rest.data() + f.nameSize + f.titleSize;
    column.formula.assign(formula, formula + f.formulaSize);
    columns->push_back(std::move(column));
    rest = rest.subspan(total);
  }
  return 0;
}

Status ReadCollationName(std::span<const std::uint8_t> value, std::string* name, bool* descending) {
  name->clear();
  *descending = false;
  if (value.size() < 2) return 0;
  const std::span<const std::uint8_t> whole = value.subspan(2);
  std::span<const std::uint8_t> rest = whole;
  CollationHeader header;
  if (OdsReadBounded(rest, ods::kCollationHeader, &header, 1) != 0) return st::kViewBadFormat;
  if (header.count == 0) return 0;
  if (rest.size() < std::size_t{OdsLength(ods::kCollateDescriptor)} * header.count) return st::kViewBadFormat;
  CollateDescriptor first;
  if (OdsReadBounded(rest, ods::kCollateDescriptor, &first, 1) != 0) return st::kViewBadFormat;
  const std::size_t names =
      OdsLength(ods::kCollationHeader) + std::size_t{OdsLength(ods::kCollateDescriptor)} * header.count;
  if (names + first.nameOffset + first.nameSize > whole.size()) return st::kViewBadFormat;
  name->assign(reinterpret_cast<const char*>(whole.data() + names + first.nameOffset), first.nameSize);
  *descending = (first.flags & kCollateDescending) != 0;
  return 0;
}

}  // namespace vorta
