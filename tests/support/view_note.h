// Test support: a view note written from a compact description: its name,
// selection formula and its columns (sorted, categorized, response,
// descending). Tests and benchmarks use it to make views that the view index
// reads back.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct ViewColumnSpec {
  std::string_view item;     // the column's item name
  std::string_view formula;  // the column's formula text (empty: the item's value)
  std::uint16_t flags = 0;   // column_flag bits of view_design.h
};

struct ViewNoteSpec {
  std::string_view name;           // "$TITLE" (aliases after "|")
  std::string_view selection;      // selection formula text; empty: every document
  std::string_view columnItem;     // the column's item name
  std::string_view columnFormula;  // the column's formula text (empty: the item's value)
  bool sorted = true;              // the column is sorted (and named by "$Collation")
  bool descending = false;
  // Several columns; when given, the one column above is not written.
  // "$Collation" names the first sorted one.
  std::span<const ViewColumnSpec> columns = {};
};

// Creates the view note (class 8) in `db`; *out (may be null) its note id.
// A selection or column formula that does not compile gives its status and
// writes nothing.
Status ViewNoteWrite(DbHandle db, const ViewNoteSpec& spec, NoteId* out);

}  // namespace vorta
