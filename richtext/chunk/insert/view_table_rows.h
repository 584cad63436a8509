// The rows of a view table (AppendViewAsTable, InsertViewAsTable): a
// heading row of the view's column titles, then one row for each of the
// view's documents, in the view's order, that the selection formula
// selects, each cell the text of its column's value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "richtext/chunk/runner/chunk_session.h"

namespace vorta {

struct KeldoSession;

struct ViewTableRows {
  std::uint16_t columns = 0;
  std::vector<std::string> cells;  // row by row, the heading first, in the platform set
  std::uint16_t rows() const { return columns == 0 ? 0 : static_cast<std::uint16_t>(cells.size() / columns); }
};

// Reads the rows of the view `source` names. 0, or the script error the
// call raises, with its detail noted: a database that does not open, a view
// that is not there, a selection formula that does not compile, or more
// columns or documents than a table holds.
std::uint16_t ReadViewTableRows(KeldoSession* session, const ViewTableSource& source, ViewTableRows* rows);

}  // namespace vorta
