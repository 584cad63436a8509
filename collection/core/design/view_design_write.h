// Writing a view design note from a definition held in memory: its title,
// its selection formula with the column formulas merged in as summary
// items, "$ViewFormat" and, with sorted columns, "$Collation". The view
// reads back through ReadViewColumns and opens in the platform's index.
#pragma once

#include <string>
#include <vector>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "platform/ods/view_format.h"

namespace vorta {

struct ViewDesignColumn {
  std::string title;
  std::string itemName;  // empty: "Item%d" with the column's count from 1
  std::string formula;   // empty: the item's value
  std::string hideWhen;  // with the third table format: the hide-when formula
  // flags1 gives the sort (view_column1 kSorted, kCategorized,
  // kDescending). The writer sets the name and title sizes from the texts
  // it writes; a formula size of 0 stores no formula (the formula is still
  // merged into the selection), any other is replaced by the compiled
  // formula's size. The hide-when size is set the same way.
  ViewColumnFormat format;
  ViewColumnFormat2 format2;
};

struct ViewDesign {
  std::string title;      // "$TITLE"
  std::string selection;  // the selection formula; empty selects every document
  ViewTableFormat table;  // its column count is set from `columns`
  ViewTableFormat2 table2;
  // The third table format (row colours) and, after it, each column's
  // hide-when formula; not written when false.
  bool hasTable3 = false;
  ViewTableFormat3 table3;
  std::vector<ViewDesignColumn> columns;
};

// Makes `note` a view note (class 8) from `design` and saves it. 0, or the
// status of the first call that failed (a column formula that does not
// compile included); the items written before stay and the note is not
// saved.
Status WriteViewDesign(NoteHandle note, const ViewDesign& design);

}  // namespace vorta
