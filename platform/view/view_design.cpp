#include "platform/view/view_design.h"

#include "platform/ods/ods.h"
#include "platform/store/bytes.h"

namespace vorta {
using namespace store;

namespace {

constexpr std::uint8_t kCollateDescending = 0x01;
constexpr std::uint16_t kColumnSignature = 0x4356;

}  // namespace

Status ReadViewFormatColumns(std::span<const std::uint8_t> value, std::vector<ViewIndexColumn>* columns) {
  columns->clear();
  if (value.size() < 2) return 0;
  std::span<const std::uint8_t> rest = value.subspan(2);
  if (rest.size() < OdsLength(ods::kViewTableFormat)) return st::kViewBadFormat;
  const std::uint16_t count = GetU16(rest.data() + 2);
  rest = rest.subspan(OdsLength(ods::kViewTableFormat));
  const std::size_t columnSize = OdsLength(ods::kViewColumnFormat);
  if (rest.size() < columnSize * count) return st::kViewBadFormat;
  struct Lengths {
    std::uint16_t flags, name, title, formula, constant;
  };
  std::vector<Lengths> lengths;
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint8_t* c = rest.data() + columnSize * i;
    if (GetU16(c) != kColumnSignature) return st::kViewBadFormat;
    lengths.push_back({GetU16(c + 2), GetU16(c + 4), GetU16(c + 6), GetU16(c + 8), GetU16(c + 10)});
  }
  rest = rest.subspan(columnSize * count);
  for (const Lengths& l : lengths) {
    const std::size_t total = std::size_t{l.name} + l.title + l.formula + l.constant;
    if (rest.size() < total) {
      columns->clear();
      return st::kViewBadFormat;
    }
    ViewIndexColumn column;
    column.flags = l.flags;
    column.itemName.assign(reinterpret_cast<const char*>(rest.data()), l.name);
    const std::uint8_t* formula = rest.data() + l.name + l.title;
    column.formula.assign(formula, formula + l.formula);
    columns->push_back(std::move(column));
    rest = rest.subspan(total);
  }
  return 0;
}

Status ReadCollationName(std::span<const std::uint8_t> value, std::string* name, bool* descending) {
  name->clear();
  *descending = false;
  if (value.size() < 2) return 0;
  std::span<const std::uint8_t> rest = value.subspan(2);
  const std::size_t header = OdsLength(ods::kCollationHeader);
  const std::size_t descriptor = OdsLength(ods::kCollateDescriptor);
  if (rest.size() < header) return st::kViewBadFormat;
  const std::uint16_t count = GetU16(rest.data() + 2);
  if (count == 0) return 0;
  if (rest.size() < header + descriptor * count) return st::kViewBadFormat;
  const std::uint8_t* d = rest.data() + header;
  const std::size_t names = header + descriptor * count;
  const std::size_t offset = GetU16(d + 3);
  const std::size_t length = GetU16(d + 5);
  if (names + offset + length > rest.size()) return st::kViewBadFormat;
  name->assign(reinterpret_cast<const char*>(rest.data() + names + offset), length);
  *descending = (d[0] & kCollateDescending) != 0;
  return 0;
}

}  // namespace vorta
