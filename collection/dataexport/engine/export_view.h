// The HTML view table of a data export: the page head, the table start,
// the view's column design with the heading row, and then either the whole
// table from the view renderer or the colours of the rows that the
// document loop writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "collection/core/design/view_columns.h"
#include "platform/core/status.h"

namespace vorta {

struct ExportRun;

// The longest view name that titles the page; a longer one gives
// "Document View".
constexpr std::size_t kViewTitleNameMax = 199;
constexpr std::size_t kViewSelectionMax = 2047;
constexpr std::size_t kNoDocsMessageMax = 131;

// The cells of the current row (the row itself is the record head's).
struct ExportViewCells {
  const ViewColumn* currentColumn = nullptr;  // null: more fields than columns
  std::size_t columnIndex = 0;
  std::vector<std::string> cellStarts;  // per column, made at the first row
  bool linkOpen = false;
  std::uint32_t linkTextStart = 0;  // pending bytes right after the link's start
};

// Writes the head and chooses the course (the run's record writer for the
// view head). The renderer's status when the whole table could not be
// written; 0 otherwise.
Status WriteExportViewHead(ExportRun& run);

// A new row: its first field goes into the first column.
void StartViewRowCells(ExportRun& run);

// A category column: by its flag or its format's bit.
bool ViewColumnCategorized(const ViewColumn& column);
// A column's width in inches as the cells print it: the stored width
// times 8 over 1440, in single precision.
float ViewColumnInches(const ViewColumn& column);

}  // namespace vorta
