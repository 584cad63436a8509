/*
 * Works out a table's geometry from its HTML elements before records exist: row and column counts,
 * merged areas, column widths and neighbouring cells. The span map walks the rows top down and
 * writes merged areas into the grid the context holds for the current table level;
 * SpanShiftedColumn reads the marks of the row above to place later cells. The width calculation
 * asks FindCellRecordForNode for cell columns, and that lookup reads the same grid, so the span
 * map has to be built first. Marks are added to what the grid already holds, so a level is cleared
 * before another table uses it.
 */
#include "htmlimport/tables/table_grid.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/base/session.h"
#include "htmlimport/context/node_style.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/styles/css_numbers.h"
#include "htmlimport/styles/css_units.h"
#include "htmlimport/tables/table_markup.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/html_node.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr std::uint32_t kByteLimit = 255;
// What a column output still holds when the cell lookup gives up before it has a position.
constexpr std::uint32_t kNoColumn = 0xFF;

// Null siblings and null contents are passed straight in, so the element test comes before the
// name test.
bool GridNamed(const HtmlNode* n, std::string_view name) { return IsElement(n) && ElementNamed(n, name); }
bool IsGridCell(const HtmlNode* n) { return GridNamed(n, "td") || GridNamed(n, "th"); }
bool IsGridRowGroup(const HtmlNode* n) { return GridNamed(n, "tbody") || GridNamed(n, "thead") || GridNamed(n, "tfoot"); }

// Takes the signed 64-bit number so that a negative attribute becomes 0 instead of wrapping to a
// huge span; 300 becomes 255.
std::uint32_t ClampByte(std::int64_t value) {
  if (value < 0) return 0;
  return value > kByteLimit ? kByteLimit : static_cast<std::uint32_t>(value);
}

// Adds in 32 bits and then saturates: 250 + 10 gives 255, where byte arithmetic would wrap to 4.
std::uint8_t AddByte(std::uint8_t a, std::uint32_t b) {
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(a + b, kByteLimit));
}

// The leading number of an attribute; `missing` without the attribute or
// its value.
std::int64_t AttributeNumber(const HtmlNode* node, std::string_view name, std::int64_t missing) {
  const HtmlAttrValue* a = FindNodeAttributeNoCase(node, name);
  return a == nullptr || a->value == nullptr ? missing : LeadingCssInteger(a->value);
}

// The rows of a table in order, entering one row group at a time. The
// grid count and the span map differ in two ways: the span map enters
// colgroup too, and the count ends at a nested table or colgroup that is
// the last node of a group.
template <class OnRow>
void ForEachTableRow(HtmlNode* first, bool spanMap, OnRow&& onRow) {
  HtmlNode* group = nullptr;
  for (HtmlNode* n = first; n != nullptr;) {
    const bool entered = IsGridRowGroup(n) || (spanMap && GridNamed(n, "colgroup"));
    // One level of grouping is entered. While `group` is set, a group nested inside it is passed
    // over like any other node that is not a row.
    if (entered && group == nullptr) {
      if (n->content == nullptr) return;
      group = n;
      n = n->content;
      continue;
    }
    if (!spanMap && (GridNamed(n, "table") || GridNamed(n, "colgroup")) && group != nullptr && n->next == nullptr) return;
    if (GridNamed(n, "tr")) onRow(n);
    // At the end of a group's children the walk climbs back to the group's next sibling. Clearing
    // `group` lets that sibling be entered if it is a group too.
    if (n->next == nullptr && group != nullptr) {
      n = group->next;
      group = nullptr;
    } else {
      n = n->next;
    }
  }
}

// A row holding one named element without content: the placeholder of
// the cells above that span into it.
bool IsPlaceholderRow(const HtmlNode* row) {
  const HtmlNode* only = row->content;
  return only != nullptr && only->next == nullptr && IsElement(only) && only->element != nullptr &&
         only->content == nullptr;
}

// Visits the half-open area [rowFrom, rowTo) by [colFrom, colTo), cut to the grid. The lower
// bounds need no clamp: a start past the grid leaves the loop empty.
template <class Visit>
void ForArea(std::uint32_t rowFrom, std::uint32_t rowTo, std::uint32_t colFrom, std::uint32_t colTo, Visit&& visit) {
  rowTo = std::min<std::uint32_t>(rowTo, kTableGridRows);
  colTo = std::min<std::uint32_t>(colTo, kTableGridColumns);
  for (std::uint32_t r = rowFrom; r < rowTo; ++r)
    for (std::uint32_t c = colFrom; c < colTo; ++c) visit(r, c);
}

// Marks one merged area. For row 0, column 1, colSpan 2, rowSpan 3 the spans go to (2,2), position
// (2,1) is hidden by column, and the four positions of rows 0 and 1 in columns 1 and 2 are hidden
// by row. A rowSpan of 0 leaves just the area-start flag.
void RecordArea(ImportTableGrid* g, std::uint32_t row, std::uint32_t column, std::uint32_t colSpan,
                std::uint32_t rowSpan) {
  // ClearTableGrid wipes this many rows, so the mark has to cover every row touched here. A
  // rowSpan of 0 counts as 1 because the start flag below is still written.
  g->rowsWritten = std::max(g->rowsWritten, std::min<std::uint32_t>(row + std::max(rowSpan, 1u), kTableGridRows));
  if (row < kTableGridRows && column < kTableGridColumns) g->cellFlags[row][column] |= grid_flag::kAreaStart;
  // With row 0 and rowSpan 0 this subtraction wraps, which is why rowSpan is tested before lastRow
  // is used.
  const std::uint32_t lastRow = row + rowSpan - 1, lastColumn = column + colSpan - 1;
  if (rowSpan > 0 && lastRow < kTableGridRows && lastColumn < kTableGridColumns) {
    g->spanColumns[lastRow][lastColumn] = static_cast<std::uint8_t>(colSpan);
    g->spanRows[lastRow][lastColumn] = static_cast<std::uint8_t>(rowSpan);
  }
  ForArea(row, row + rowSpan, column, lastColumn, [&](std::uint32_t r, std::uint32_t c) {
    // A position already hidden by a row span keeps that mark, so the two hidden flags are not set
    // together; the row-span pass below clears the column flag for the same reason.
    if ((g->cellFlags[r][c] & grid_flag::kHiddenByRow) == 0) g->cellFlags[r][c] |= grid_flag::kHiddenByColumn;
  });
  if (rowSpan > 1)
    ForArea(row, lastRow, column, column + colSpan, [&](std::uint32_t r, std::uint32_t c) {
      g->cellFlags[r][c] = static_cast<std::uint16_t>((g->cellFlags[r][c] | grid_flag::kHiddenByRow) &
                                                      ~grid_flag::kHiddenByColumn);
    });
}

// The CSS width, else the width attribute, of an element.
class WidthValue : public StyleValue {
 public:
  WidthValue(ImportHtmlContext* context, HtmlNode* node) : StyleValue(context, node, "width", "width", 0) {}
};

std::uint16_t ClampTwips(double twips) {
  // Written as a negated comparison so that NaN, too, yields 0 and never reaches the integer cast,
  // where it would be undefined.
  if (!(twips > 0)) return 0;
  return twips >= 65535.0 ? 65535 : static_cast<std::uint16_t>(twips);
}

// A width from a definition or a cell: false when its value does not begin
// with a digit.
bool ReadColumnWidth(ImportHtmlContext* context, HtmlNode* node, std::uint16_t tableWidth, std::uint16_t columns,
                     std::uint16_t* width) {
  const WidthValue value(context, node);
  // A value such as "auto" or ".5in" fails here and leaves `*width` as the caller set it.
  if (!value.has() || !IsAsciiDigit(value.text()[0])) return false;
  // Percentages are taken of the table width: "25%" of 9360 twips gives 2340.
  if (std::strchr(value.text(), '%') != nullptr)
    *width = ClampTwips(tableWidth * LeadingCssNumber(value.text()) / 100);
  else
    *width = ClampTwips(css_units::kTwipsPerInch * CssLengthToInches(context, value.text(), 6.0 / columns));
  return true;
}

HtmlNode* FirstChildNamed(HtmlNode* node, std::string_view name) {
  for (HtmlNode* n = node != nullptr ? node->content : nullptr; n != nullptr; n = n->next)
    if (GridNamed(n, name)) return n;
  return nullptr;
}

// Depth first in document order, so a match inside an earlier child wins over a later direct
// child.
HtmlNode* FirstDescendantNamed(HtmlNode* node, std::string_view name) {
  for (HtmlNode* n = node != nullptr ? node->content : nullptr; n != nullptr; n = n->next) {
    if (GridNamed(n, name)) return n;
    if (HtmlNode* found = FirstDescendantNamed(n, name)) return found;
  }
  return nullptr;
}

// The columns each col or colgroup element defines.
void CollectDefinitions(HtmlNode* group, std::uint16_t n, HtmlNode** defs) {
  if (group == nullptr) return;
  // A span on the group counts when its content does not begin with a col; otherwise the col
  // elements decide.
  const bool groupSpans = !GridNamed(group->content, "col") && FindNodeAttributeNoCase(group, "span") != nullptr;
  if (groupSpans) {
    const std::int64_t span = AttributeNumber(group, "span", 0);
    for (std::int64_t c = 0; c < span && c < n; ++c) defs[c] = group;
    return;
  }
  // Slots fill from the left without gaps, and the rest stay null. With n = 4, a col of span 2
  // followed by a plain col fills slots 0 and 1, then 2, and leaves 3 null.
  std::uint16_t c = 0;
  for (HtmlNode* col = group->content; col != nullptr && c < n; col = col->next) {
    if (!GridNamed(col, "col")) continue;
    const std::int64_t span = FindNodeAttributeNoCase(col, "span") != nullptr ? AttributeNumber(col, "span", 1) : 1;
    for (std::int64_t k = 0; k < span && c < n; ++k) defs[c++] = col;
  }
}

bool ClaimedRow(ImportHtmlContext* context, HtmlNode* row, std::uint32_t tabbed, std::uint32_t caption) {
  return (tabbed != 0 && IsTabbedTable(context, row, nullptr, nullptr)) ||
         (caption != 0 && IsCaptionTable(context, row, nullptr, nullptr));
}

// Widths of columns still unset from the cells of the first usable rows.
void WidthsFromRows(ImportHtmlContext* context, HtmlNode* table, std::uint16_t n, std::uint16_t tableWidth,
                    std::uint16_t* widths, bool* set) {
  const std::int32_t level = static_cast<std::int32_t>(context->tableLevel);
  // These two arrays are indexed by the level itself, while the grids and the session widths use
  // level - 1. The caller has already checked the level's range.
  const std::uint32_t tabbed = context->tabbedAtLevel[level], caption = context->captionAtLevel[level];
  // Continues through the siblings of the first row found, so it stays within that row's group.
  for (HtmlNode* row = FirstDescendantNamed(table, "tr"); row != nullptr; row = row->next) {
    if (!GridNamed(row, "tr") || ClaimedRow(context, row, tabbed, caption)) continue;
    for (HtmlNode* cell = row->content; cell != nullptr; cell = cell->next) {
      if (!IsGridCell(cell)) continue;
      std::uint8_t column = kNoColumn;
      // Asking for the column makes the lookup store the position and return null, so the result
      // is ignored. The column is the last one the cell covers, with row spans from above already
      // counted in.
      FindCellRecordForNode(cell, context, nullptr, &column, tabbed, caption);
      // Also keeps the index into `set` in range. Leaving the loop gives up the rest of this row,
      // and the next row is tried.
      if (column >= kTableColumns) break;
      // The width of a cell across several columns belongs to no single one, so the row is left at
      // this point.
      if (AttributeNumber(cell, "colspan", 0) > 1) break;
      // Columns that already have a width from a definition or an earlier row keep it.
      if (column < n && !set[column] && ReadColumnWidth(context, cell, tableWidth, n, &widths[column]))
        set[column] = true;
    }
    if (std::all_of(set, set + n, [](bool s) { return s; })) return;
  }
}

void ScaleToTable(std::uint16_t n, std::uint16_t tableWidth, std::uint16_t* widths) {
  std::uint32_t sum = 0;
  for (std::uint16_t k = 0; k < n; ++k) sum += widths[k];
  // A zero sum would divide by zero below.
  if (sum == 0 || sum == tableWidth) return;
  const double ratio = static_cast<double>(tableWidth) / sum;
  // Differences within one percent are left alone. Widths of 1000 and 3000 in a table of 8000 have
  // ratio 2 and become 2000 and 6000.
  if (ratio >= 0.99 && ratio <= 1.01) return;
  for (std::uint16_t k = 0; k < n; ++k) widths[k] = ClampTwips(widths[k] * ratio);
}

// A cell's row of the grid, or null outside one.
HtmlNode* EnclosingCell(HtmlNode* node) {
  // The node itself may be the cell. Stopping at a row keeps a node that lies in a nested row, but
  // in no cell of it, from being given the outer table's cell.
  for (HtmlNode* n = node; n != nullptr; n = n->parent) {
    if (IsGridCell(n)) return n;
    if (GridNamed(n, "tr")) return nullptr;
  }
  return nullptr;
}

HtmlNode* EnclosingRow(HtmlNode* node) {
  for (HtmlNode* n = node; n != nullptr; n = n->parent)
    if (GridNamed(n, "tr")) return n;
  return nullptr;
}

HtmlNode* SideNeighbour(HtmlNode* node, bool right) {
  HtmlNode* cell = EnclosingCell(node);
  if (cell == nullptr) return nullptr;
  HtmlNode* sibling = right ? cell->next : cell->prev;
  // Without a td beside it the result falls back to the enclosing cell, and the next line turns
  // that into null when the node is that cell.
  HtmlNode* result = GridNamed(sibling, "td") ? sibling : cell;
  return result == node ? nullptr : result;
}

HtmlNode* RowNeighbour(HtmlNode* node, bool below) {
  HtmlNode* row = EnclosingRow(node);
  if (row == nullptr) return nullptr;
  HtmlNode* other = below ? row->next : row->prev;
  if (!GridNamed(other, "tr")) return nullptr;
  // k is the number of cell elements in the node's row, without regard to colspan. With three
  // cells the third cell of the other row is returned, or null if that row has fewer.
  std::uint32_t k = 0;
  for (HtmlNode* n = row->content; n != nullptr; n = n->next) k += IsGridCell(n) ? 1 : 0;
  if (k == 0) return nullptr;
  for (HtmlNode* n = other->content; n != nullptr; n = n->next)
    if (IsGridCell(n) && --k == 0) return n == node ? nullptr : n;
  return nullptr;
}

}  // namespace

ImportTableGrid* TableGridAtLevel(ImportHtmlContext* context, std::int32_t level) {
  if (context == nullptr || level < 1 || level > kTableGridLevels) return nullptr;
  std::unique_ptr<ImportTableGrid>& grid = context->tableGrids[level - 1];
  // The context owns the grid, so callers must not free it. The value-initialising parentheses
  // give the cleared state, and nothrow turns a failed allocation into the null that callers test
  // for.
  if (grid == nullptr) grid.reset(new (std::nothrow) ImportTableGrid());
  return grid.get();
}

void ClearTableGrid(ImportHtmlContext* context, std::int32_t level) {
  if (context == nullptr || level < 1 || level > kTableGridLevels) return;
  ImportTableGrid* grid = context->tableGrids[level - 1].get();
  if (grid == nullptr) return;
  // Clearing just the rows written spares wiping the whole grid. Anything that writes to the grid
  // must therefore raise rowsWritten, or stale marks survive into the next table.
  const std::uint32_t rows = grid->rowsWritten;
  std::memset(grid->spanColumns, 0, rows * sizeof grid->spanColumns[0]);
  std::memset(grid->spanRows, 0, rows * sizeof grid->spanRows[0]);
  std::memset(grid->cellFlags, 0, rows * sizeof grid->cellFlags[0]);
  grid->rowsWritten = 0;
}

std::uint8_t CellColumnSpan(const HtmlNode* cell) {
  const std::uint32_t span = ClampByte(AttributeNumber(cell, "colspan", 1));
  return static_cast<std::uint8_t>(span == 0 ? 1 : span);
}

// A rowspan of 0 is passed on as 0, unlike a colspan: RecordArea stores no spans for it, and the
// cell lookup raises it to 1 itself.
std::uint8_t CellRowSpan(const HtmlNode* cell) {
  return static_cast<std::uint8_t>(ClampByte(AttributeNumber(cell, "rowspan", 1)));
}

std::uint32_t SpanShiftedColumn(const ImportTableGrid& g, std::uint32_t row, std::uint32_t counter) {
  // A position is taken from above when the row over it is hidden by a row
  // span: the area goes on into this row. Areas that start in this row
  // itself are the row's own cells, which the counter already holds.
  std::uint32_t shift = 0;
  if (row == 0 || row >= kTableGridRows) return counter;
  // The limit grows with each taken position. If positions 0 and 1 are taken from above, counter 0
  // moves past both and gives column 2. Looking one row up is enough, because an area's last row
  // does not carry the row flag.
  for (std::uint32_t p = 0; p <= counter + shift && p < kTableGridColumns; ++p)
    if ((g.cellFlags[row - 1][p] & grid_flag::kHiddenByRow) != 0) ++shift;
  return counter + shift;
}

void CountRowCells(HtmlNode* first, std::uint8_t* smallestSpan, std::uint8_t* largestSpan, std::uint8_t* cells) {
  std::uint8_t smallest = 0, largest = 0, count = 0;
  bool endedAtRow = false;
  for (HtmlNode* n = first; n != nullptr; n = n->next) {
    if (!IsElement(n) || n->element == nullptr) continue;
    if (GridNamed(n, "table")) {
      // Stepped over with the sibling after it; a last table ends the row.
      if (n->next == nullptr) break;
      n = n->next;
      continue;
    }
    if (GridNamed(n, "tr")) {
      endedAtRow = true;
      break;
    }
    if (!IsGridCell(n)) continue;
    const std::int64_t colspan = AttributeNumber(n, "colspan", 1);
    // Zero and negative colspans count as one column; colspan 3 adds 1 + 2.
    count = AddByte(count, 1 + (colspan > 1 ? ClampByte(colspan - 1) : 0));
    const std::uint32_t rowspan = ClampByte(AttributeNumber(n, "rowspan", 0));
    // A cell without a rowspan forces the smallest to 1 whatever the others say. Rowspans 3 and 2
    // give smallest 2 and largest 3; one more plain cell makes the smallest 1.
    if (rowspan == 0) {
      smallest = 1;
      continue;
    }
    if (smallest == 0 || rowspan < smallest) smallest = static_cast<std::uint8_t>(rowspan);
    if (rowspan > largest) largest = static_cast<std::uint8_t>(rowspan);
  }
  // A row without cells still takes one grid row. If the scan ran into another row, zeros are left
  // as they are.
  if (!endedAtRow) {
    if (smallest == 0) smallest = 1;
    if (largest == 0) largest = 1;
  }
  if (smallestSpan != nullptr) *smallestSpan = smallest;
  if (largestSpan != nullptr) *largestSpan = largest;
  if (cells != nullptr) *cells = count;
}

void CountTableRowsAndColumns(ImportHtmlContext* context, HtmlNode* firstChild, std::uint8_t* rowsOut,
                              std::uint8_t* columnsOut) {
  std::uint8_t rows = 0, columns = 1;
  const bool tabbed =
      IsTabbedTable(context, firstChild, nullptr, nullptr) || GetTabbedTableTitle(context, firstChild, nullptr);
  const bool caption = !tabbed && IsCaptionTable(context, firstChild, nullptr, nullptr);
  // Placeholder rows still to be swallowed. A row whose cells all have rowspan 3 adds 3 at once,
  // so the next two placeholder rows must not add more; a row with real cells is counted and
  // restarts this number.
  std::uint32_t toAbsorb = 0;
  ForEachTableRow(firstChild, false, [&](HtmlNode* row) {
    if (ClaimedRow(context, row, tabbed, caption)) return;
    if (toAbsorb > 0 && IsPlaceholderRow(row)) {
      --toAbsorb;
      return;
    }
    std::uint8_t smallest = 0, largest = 0, cells = 0;
    CountRowCells(row->content, &smallest, &largest, &cells);
    rows = AddByte(rows, smallest);
    // The test for 0 prevents an unsigned wrap that would swallow every later placeholder row.
    toAbsorb = smallest > 0 ? smallest - 1u : 0u;
    columns = std::max(columns, cells);
  });
  if (rowsOut != nullptr) *rowsOut = rows;
  if (columnsOut != nullptr) *columnsOut = columns;
}

void BuildTableSpanMap(ImportHtmlContext* context, HtmlNode* firstChild) {
  ImportTableGrid* grid =
      context != nullptr ? TableGridAtLevel(context, static_cast<std::int32_t>(context->tableLevel)) : nullptr;
  if (grid == nullptr) return;
  std::uint32_t row = 0;
  // Rows must be recorded from the top down, since placing a cell reads the marks of the row
  // above.
  ForEachTableRow(firstChild, true, [&](HtmlNode* tr) {
    std::uint32_t counter = 0;
    for (HtmlNode* cell = tr->content; cell != nullptr; cell = cell->next) {
      if (!IsGridCell(cell)) continue;
      const std::uint32_t colSpan = CellColumnSpan(cell), rowSpan = CellRowSpan(cell);
      // Unmerged cells leave no mark in the grid; they just advance the counter.
      if (colSpan < 2 && rowSpan < 2) {
        counter += colSpan;
        continue;
      }
      // The counter holds the row's own columns without the shift. Under a cell of rowspan 2 in
      // column 0, the next row's first cell has counter 0 and lands in column 1.
      RecordArea(grid, row, SpanShiftedColumn(*grid, row, counter), colSpan, rowSpan);
      counter += colSpan;
    }
    // Stops at 255, as the row index of the cell lookup does.
    if (row < kByteLimit) ++row;
  });
}

void CalcColumnWidthsFromHTML(ImportHtmlContext* context, HtmlNode* table, std::uint16_t columns) {
  if (context == nullptr || context->session == nullptr || context->session->state == nullptr) return;
  const std::int32_t level = static_cast<std::int32_t>(context->tableLevel);
  if (level < 1 || level > kTableGridLevels) return;
  SessionState* s = context->session->state;
  const std::uint16_t n = std::min<std::uint16_t>(columns, kTableColumns);
  if (n == 0) return;
  const std::uint16_t tableWidth = s->tableWidthAtLevel[level - 1];
  std::uint16_t* widths = s->columnWidthAtLevel[level - 1];
  HtmlNode* group = GridNamed(table, "table") ? FirstChildNamed(table, "colgroup") : nullptr;
  bool absolute = false;
  {
    const WidthValue width(context, table);
    absolute = width.has() && !width.percent();
  }
  // An even share is the starting value and remains for columns that nothing else sets: 9360 twips
  // over 4 columns gives 2340 each.
  for (std::uint16_t k = 0; k < n; ++k) {
    widths[k] = static_cast<std::uint16_t>(tableWidth / n);
    s->columnFixedAtLevel[level - 1][k] = 0;
  }
  HtmlNode* defs[kTableColumns] = {};
  bool set[kTableColumns] = {};
  CollectDefinitions(group, n, defs);
  std::uint16_t defined = 0;
  for (; defined < n && defs[defined] != nullptr; ++defined)
    if (ReadColumnWidth(context, defs[defined], tableWidth, n, &widths[defined])) set[defined] = true;
  // When definitions give every column a width, the cells are not read and no scaling to the table
  // width takes place.
  if (defined == n && std::all_of(set, set + n, [](bool v) { return v; })) return;
  if (table != nullptr && table->content != nullptr) WidthsFromRows(context, table, n, tableWidth, widths, set);
  // Comes last, so that it scales defined, cell-derived and default widths together; a percentage
  // or absent table width leaves them unscaled.
  if (absolute) ScaleToTable(n, tableWidth, widths);
}

HtmlNode* FindRightNeighbourCell(HtmlNode* node) { return SideNeighbour(node, true); }
HtmlNode* FindLeftNeighbourCell(HtmlNode* node) { return SideNeighbour(node, false); }
HtmlNode* FindCellAbove(HtmlNode* node) { return RowNeighbour(node, false); }
HtmlNode* FindCellBelow(HtmlNode* node) { return RowNeighbour(node, true); }

}  // namespace vorta
