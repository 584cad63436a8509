// A table's grid before its records are written: the cells of a row, the
// rows and columns of a table, the merged areas of each position, the
// column widths, and the neighbouring cells of border collapsing.
//
// A merged area keeps its spans at its bottom-right position; its other
// positions are hidden, by the row span above its last row and by the
// column span in it (the rich-text table model).
#pragma once

#include <cstdint>

#include "htmlimport/context/import_context.h"

namespace vorta {

struct HtmlNode;

// The level's grid (1 to kTableGridLevels), made (cleared) on first use;
// null for another level or when there is no memory.
ImportTableGrid* TableGridAtLevel(ImportHtmlContext* context, std::int32_t level);
// Clears the level's grid, when it exists.
void ClearTableGrid(ImportHtmlContext* context, std::int32_t level);

// A cell's spans as the grid counts them: colspan without a number, or 0,
// is 1; rowspan without a value is 1, and 0 stays 0; both stop at 255.
std::uint8_t CellColumnSpan(const HtmlNode* cell);
std::uint8_t CellRowSpan(const HtmlNode* cell);
// The grid column of a spanning cell whose row counter is `counter`: past
// every position of the row, up to it, taken from above by a row span.
// Cell lookups place cells by this rule too, so both agree.
std::uint32_t SpanShiftedColumn(const ImportTableGrid& grid, std::uint32_t row, std::uint32_t counter);

// The cells of one row from its first node: the count (colspan included)
// and the smallest and largest row span; counters stop at 255.
void CountRowCells(HtmlNode* first, std::uint8_t* smallestSpan, std::uint8_t* largestSpan, std::uint8_t* cells);
// Grid rows (0 or more) and columns (at least 1) of a table from its first
// child; tab and caption rows are not counted.
void CountTableRowsAndColumns(ImportHtmlContext* context, HtmlNode* firstChild, std::uint8_t* rows,
                              std::uint8_t* columns);
// Fills the grid of level `tableLevel` from colspan and rowspan; nothing is
// recorded outside the grid.
void BuildTableSpanMap(ImportHtmlContext* context, HtmlNode* firstChild);
// Column widths in twips of level `tableLevel` into the session geometry,
// from col definitions, the first usable row and the table width.
void CalcColumnWidthsFromHTML(ImportHtmlContext* context, HtmlNode* table, std::uint16_t columns);

// The neighbour of a cell (or of a node inside one), or null.
HtmlNode* FindRightNeighbourCell(HtmlNode* node);
HtmlNode* FindLeftNeighbourCell(HtmlNode* node);
// The cell of the previous (next) row at the position given by the number
// of cells in the node's own row.
HtmlNode* FindCellAbove(HtmlNode* node);
HtmlNode* FindCellBelow(HtmlNode* node);

}  // namespace vorta
