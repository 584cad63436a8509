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

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

// Column flags of format 30 the index acts on.
namespace column_flag {
constexpr std::uint16_t kSorted = 0x01;
constexpr std::uint16_t kCategorized = 0x02;
constexpr std::uint16_t kDescending = 0x04;
constexpr std::uint16_t kResponse = 0x10;
}  // namespace column_flag

struct ViewIndexColumn {
  std::uint16_t flags = 0;
  bool sorted() const { return (flags & column_flag::kSorted) != 0; }
  bool categorized() const { return (flags & column_flag::kCategorized) != 0; }
  bool descending() const { return (flags & column_flag::kDescending) != 0; }
  std::string itemName;
  std::string title;                  // the heading the view shows
  std::vector<std::uint8_t> formula;  // compiled; empty: the item's value
};

Status ReadViewFormatColumns(std::span<const std::uint8_t> value, std::vector<ViewIndexColumn>* columns);
// The columns of the view note `viewNote` of `db`, in the order its index
// gives their values; st::kViewNotView for a note of another class.
Status ReadViewColumnsOfNote(DbHandle db, NoteId viewNote, std::vector<ViewIndexColumn>* columns);
// The empty name when the collation has no descriptor (or no value).
Status ReadCollationName(std::span<const std::uint8_t> value, std::string* name, bool* descending);

}  // namespace vorta
