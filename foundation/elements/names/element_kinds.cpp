#include "foundation/elements/names/element_kinds.h"

#include "foundation/elements/names/element_kind_table.h"
#include "platform/text/ascii_case.h"

namespace vorta {

std::string_view ElementKindName(ElementKind kind, std::string_view fallback) {
  auto i = static_cast<std::uint16_t>(kind);
  return i < kElementKindCount ? kElementKindNames[i] : fallback;
}

ElementKind ElementKindFromName(std::string_view text) {
  for (std::uint16_t i = 0; i < kElementKindCount; ++i) {
    if (AsciiEqualNoCase(text, kElementKindNames[i])) return static_cast<ElementKind>(i);
  }
  return ElementKind::Everything;
}

ElementKind ElementKindFromPrefix(std::string_view text) {
  std::uint16_t best = 0;
  std::size_t bestLength = 0;
  for (std::uint16_t i = 0; i < kElementKindCount; ++i) {
    std::string_view name = kElementKindNames[i];
    if (name.size() > bestLength && AsciiStartsWithNoCase(text, name)) {
      best = i;
      bestLength = name.size();
    }
  }
  return static_cast<ElementKind>(best);
}

std::uint16_t ElementPropertyIndex(ElementKind kind, std::string_view name) {
  auto i = static_cast<std::uint16_t>(kind);
  if (i >= kElementKindCount) return 0;
  const ElementPropertyRow& row = kElementPropertyRows[i];
  if (row.names.empty() || name.empty()) return row.count;
  for (std::uint16_t p = 0; p < row.names.size(); ++p) {
    if (!row.names[p].empty() && AsciiEqualNoCase(row.names[p], name)) return p;
  }
  return row.count;
}

}  // namespace vorta
