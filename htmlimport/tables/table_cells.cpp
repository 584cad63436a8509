// A cell's place among the records already written for its table, and a
// cell element by its grid position. Cells are placed by the rule the span
// map is built with, so the two agree.
#include <algorithm>

#include "htmlimport/context/import_context.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/tables/table_grid.h"
#include "htmlimport/tables/table_markup.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::uint32_t kCountLimit = 255;  // rows and columns are counted in bytes

bool IsStartTag(const HtmlNode* node, const TagDef* tag) {
  return node != nullptr && node->type == NodeStartTag && IsTag(node, tag);
}
bool IsCellStart(const HtmlNode* node) { return IsStartTag(node, gTags.td) || IsStartTag(node, gTags.th); }
bool IsRowGroupStart(const HtmlNode* node) {
  return IsStartTag(node, gTags.tbody) || IsStartTag(node, gTags.thead) || IsStartTag(node, gTags.tfoot);
}

// The row's index among the table's rows. Rows are looked up in order, so
// the count goes on from the last row the level looked up when it can.
std::uint32_t RowIndex(ImportHtmlContext* context, HtmlNode* row, bool skipTabbed, bool skipCaption) {
  const std::int32_t level = static_cast<std::int32_t>(context->tableLevel);
  ImportHtmlContext::CellIndex* memo =
      level >= 1 && level <= kTableGridLevels ? &context->cellIndex[level - 1] : nullptr;
  const std::uint32_t skips = (skipTabbed ? 1u : 0u) | (skipCaption ? 2u : 0u);
  if (memo != nullptr && memo->lastRow == row && memo->lastRowSkips == skips) return memo->lastRowIndex;
  std::uint32_t r = 0;
  for (HtmlNode* n = row->prev; n != nullptr; n = n->prev) {
    if (memo != nullptr && n == memo->lastRow && memo->lastRowSkips == skips) {
      r += memo->lastRowIndex + 1;
      break;
    }
    if (!IsStartTag(n, gTags.tr)) continue;
    if (skipTabbed && IsTabbedTable(context, n, nullptr, nullptr)) continue;
    if (skipCaption && IsCaptionTable(context, n, nullptr, nullptr)) continue;
    ++r;
  }
  r = std::min(r, kCountLimit);
  if (memo != nullptr) {
    memo->lastRow = row;
    memo->lastRowIndex = r;
    memo->lastRowSkips = skips;
  }
  return r;
}

// The columns of the cells before `cell` in its row; false when the cell
// is not among the row's children.
bool ColumnIndex(const HtmlNode* row, const HtmlNode* cell, std::uint32_t* column) {
  std::uint32_t c = 0;
  for (const HtmlNode* n = row->content; n != nullptr; n = n->next) {
    if (n == cell) {
      *column = c;
      return true;
    }
    if (IsCellStart(n)) c = std::min<std::uint32_t>(c + CellColumnSpan(n), kCountLimit);
  }
  return false;
}

bool IsBegin(std::uint16_t s) { return s == SigTableBegin || s == SigTableBegin2; }

// The cell record of (row, column) at the table's own depth, from its
// begin record to its end.
RecordNode* CellRecord(RecordNode* first, std::uint32_t row, std::uint32_t column) {
  std::int32_t depth = 0;
  for (RecordNode* r = first; r != nullptr; r = r->next) {
    if (IsBegin(r->signature)) ++depth;
    if (IsTableEndSignature(r->signature) && --depth <= 0) return nullptr;
    if (depth == 1 && IsTableCellSignature(r->signature) && r->data != nullptr && r->length >= 4 &&
        r->data[2] == row && r->data[3] == column)
      return r;
  }
  return nullptr;
}

bool EndsCellContent(const RecordNode* r) {
  return IsTableCellSignature(r->signature) || IsTableEndSignature(r->signature);
}

}  // namespace

RecordNode* FindCellRecordForNode(HtmlNode* node, ImportHtmlContext* context, std::uint8_t* row,
                                  std::uint8_t* column, std::uint32_t skipTabbedRows, std::uint32_t skipCaptionRows) {
  if (node == nullptr || context == nullptr) return nullptr;
  const bool isRow = IsStartTag(node, gTags.tr);
  HtmlNode* tr = isRow ? node : (IsCellStart(node) ? node->parent : nullptr);
  if (!IsStartTag(tr, gTags.tr) || tr->parent == nullptr) return nullptr;
  HtmlNode* table = tr->parent;
  if (table->type == NodeStartTag && !IsTag(table, gTags.table)) table = table->parent;
  if (!IsStartTag(table, gTags.table)) return nullptr;
  const std::uint32_t r = RowIndex(context, tr, skipTabbedRows != 0, skipCaptionRows != 0);
  std::uint32_t c = 1;
  if (!isRow && !ColumnIndex(tr, node, &c)) return nullptr;
  const HtmlNode* spans = isRow ? tr->content : node;
  ImportTableGrid* grid = TableGridAtLevel(context, static_cast<std::int32_t>(context->tableLevel));
  if (grid == nullptr) return nullptr;
  const std::uint32_t shifted = r < kTableGridRows ? SpanShiftedColumn(*grid, r, c) : c;
  const std::uint32_t wantRow = r + std::max<std::uint32_t>(CellRowSpan(spans), 1) - 1;
  const std::uint32_t wantColumn = shifted + std::max<std::uint32_t>(CellColumnSpan(spans), 1) - 1;
  if (row != nullptr || column != nullptr) {
    if (row != nullptr) *row = static_cast<std::uint8_t>(std::min(wantRow, kCountLimit));
    if (column != nullptr) *column = static_cast<std::uint8_t>(std::min(wantColumn, kCountLimit));
    return nullptr;
  }
  // A position past the grid has no cell record.
  if (wantRow >= kTableGridRows || wantColumn >= kTableGridColumns) return nullptr;
  // The builder's index of the table's cells answers as the walk would.
  RecordNode* cell = nullptr;
  const std::int32_t level = static_cast<std::int32_t>(context->tableLevel);
  const ImportHtmlContext::CellIndex* index =
      level >= 1 && level <= kTableGridLevels ? &context->cellIndex[level - 1] : nullptr;
  if (index != nullptr && index->table == table && table->firstRecord != nullptr) {
    const std::size_t at = static_cast<std::size_t>(wantRow) * index->columns + wantColumn;
    if (wantColumn < index->columns && at < index->cells.size()) cell = index->cells[at];
  } else {
    cell = CellRecord(table->firstRecord, wantRow, wantColumn);
  }
  if (cell == nullptr || cell->next == nullptr) return nullptr;
  RecordNode* last = cell;
  while (last->next != nullptr && !EndsCellContent(last->next)) last = last->next;
  return last;
}

HtmlNode* FindCellNodeAt(HtmlNode* table, std::uint8_t row, std::uint8_t column) {
  if (!IsStartTag(table, gTags.table)) return nullptr;
  HtmlNode* rows = IsRowGroupStart(table->content) ? table->content->content : table->content;
  std::uint32_t rowCount = 0;
  for (HtmlNode* tr = rows; tr != nullptr; tr = tr->next) {
    if (!IsStartTag(tr, gTags.tr)) continue;
    std::uint8_t smallest = 0, largest = 0, cells = 0;
    CountRowCells(tr->content, &smallest, &largest, &cells);
    rowCount += smallest;
    if (rowCount < row) continue;
    std::uint32_t columnCount = 0;
    for (HtmlNode* cell = tr->content; cell != nullptr; cell = cell->next) {
      if (!IsCellStart(cell)) continue;
      columnCount += CellColumnSpan(cell);
      if (columnCount >= column) return cell;
    }
    return nullptr;
  }
  return nullptr;
}

}  // namespace vorta
