// The helpers the table, cell and rule steps share.
#include "htmlimport/convert/table_steps.h"

#include <algorithm>
#include <cstring>

#include "foundation/elements/colors/colors.h"

#include "foundation/base/le_bytes.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/convert/convert_frame.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

bool IsTableBeginRecord(std::uint16_t signature) { return signature == SigTableBegin || signature == SigTableBegin2; }

bool IsCellColourRecord(const RecordNode* record) { return record != nullptr && record->signature == SigColor2; }

RecordNode* IndexedCellRecord(ImportHtmlContext* context, std::int32_t level, std::uint32_t row, std::uint32_t column) {
  if (context == nullptr || level < 1 || level > kTableGridLevels) return nullptr;
  const ImportHtmlContext::CellIndex& index = context->cellIndex[level - 1];
  if (index.columns == 0 || column >= index.columns) return nullptr;
  const std::size_t at = static_cast<std::size_t>(row) * index.columns + column;
  return at < index.cells.size() ? index.cells[at] : nullptr;
}

void CoveredSpans(const RecordNode* cell, std::uint32_t* rowsAbove, std::uint32_t* columnsLeft) {
  *rowsAbove = 0;
  *columnsLeft = 0;
  if (cell == nullptr || cell->length < cell_at::kLength) return;
  const std::uint8_t* d = cell->data;
  const std::uint32_t rs = d[cell_at::kRowSpan] > 0 ? d[cell_at::kRowSpan] - 1u : 0u;
  const std::uint32_t cs = d[cell_at::kColumnSpan] > 0 ? d[cell_at::kColumnSpan] - 1u : 0u;
  *rowsAbove = std::min<std::uint32_t>(rs, d[cell_at::kRow]);
  *columnsLeft = std::min<std::uint32_t>(cs, d[cell_at::kColumn]);
}

void CopyCellBorders(std::uint8_t* to, const std::uint8_t* from) {
  PutU16(to, cell_at::kBorderWord, GetU16(from, cell_at::kBorderWord));
  to[cell_at::kBorderByte] = from[cell_at::kBorderByte];
}

namespace {

void PutRgb(std::uint8_t* at, std::uint32_t rgb) {
  at[0] = static_cast<std::uint8_t>(rgb);
  at[1] = static_cast<std::uint8_t>(rgb >> 8);
  at[2] = static_cast<std::uint8_t>(rgb >> 16);
}

}  // namespace

void MakeColourRecord(std::uint8_t kind, std::uint16_t flags, std::uint32_t rgb, const char* second,
                      std::uint8_t (&record)[kColourRecordLength], std::uint16_t* secondIndex) {
  std::memset(record, 0, sizeof record);
  record[0] = kind;
  record[1] = kColourRecordLength;
  PutU16(record, 2, flags);
  PutRgb(record + 4, rgb);
  if (second == nullptr) return;
  PutU16(record, 2, static_cast<std::uint16_t>(flags | 0x0010));
  std::uint16_t index = 0;
  std::uint32_t rgb2 = 0;
  // The second parse goes on with the first's flag word.
  if (ParseColor(second, &index, &rgb2, &flags) != 0) {
    index = 1;
    std::memset(record + 10, 255, 3);
  } else {
    PutRgb(record + 10, rgb2);
  }
  PutU16(record, 8, flags);
  if (secondIndex != nullptr) *secondIndex = index;
}

void ClearGradient(TableStepValues* v) {
  v->firstColour[0] = '\0';
  v->secondColour[0] = '\0';
  v->direction = 0;
}

const char* TableOptionText(const ImportHtmlContext* context) {
  return context->tableOptions != nullptr ? context->tableOptions : context->options.get();
}

void MoveTablePointersOff(ImportHtmlContext* context, const RecordNode* node, RecordNode* before) {
  if (context == nullptr || node == nullptr) return;
  // Pointers that must name a record of their kind are forgotten instead.
  if (context->cellFirstPab == node) context->cellFirstPab = nullptr;
  if (context->cellRecord == node) context->cellRecord = nullptr;
  if (context->savedInsertionPoint == node) context->savedInsertionPoint = before;
  for (RecordNode*& end : context->tableEndAtLevel)
    if (end == node) end = before;
  if (node->signature == SigPabDefinition && node->length >= 6 && node->data != nullptr) {
    const auto found = context->definitionById.find(GetU16(node->data, 4));
    if (found != context->definitionById.end() && found->second == node) context->definitionById.erase(found);
  }
  if (IsTableCellSignature(node->signature))
    for (ImportHtmlContext::CellIndex& index : context->cellIndex)
      std::replace(index.cells.begin(), index.cells.end(), const_cast<RecordNode*>(node), static_cast<RecordNode*>(nullptr));
}

std::int32_t TableLevelOf(const ImportHtmlContext* context) { return static_cast<std::int32_t>(context->tableLevel); }

}  // namespace vorta
