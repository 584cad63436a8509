// A view note written from a compact description: its name, selection
// formula and one column, sorted or not. Tests and example data use it to
// make views that the view index reads back.
#pragma once

#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct ViewNoteSpec {
  std::string_view name;           // "$TITLE" (aliases after "|")
  std::string_view selection;      // selection formula text; empty: every document
  std::string_view columnItem;     // the column's item name
  std::string_view columnFormula;  // the column's formula text (empty: the item's value)
  bool sorted = true;              // the column is sorted (and named by "$Collation")
  bool descending = false;
};

// Creates the view note (class 8) in `db`; *out (may be null) its note id.
// A selection or column formula that does not compile gives its status and
// writes nothing.
Status ViewNoteWrite(DbHandle db, const ViewNoteSpec& spec, NoteId* out);

}  // namespace vorta
