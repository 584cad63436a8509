// What the table, cell and rule steps of the converter share: the table
// builder, the layout of the cell record, the walk over the cells a
// spanning cell covers, the cell border and background steps, the gradient
// text reader, and the paragraph state of the operation they change.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/status.h"
#include "richtext/records/chain/core/record_chain.h"

namespace vorta {

struct OperationState;
struct ImportHtmlContext;
struct HtmlNode;
struct RecordNode;
struct ConvertFrame;
struct TableStepValues;

// Writes the whole record skeleton of one table at its start tag: its
// paragraph, the extension group, the table begin, one cell with an empty
// paragraph per grid position, the table end and what follows. The status
// of its last write.
Status BuildTableFromHTML(std::uint16_t columns, std::uint16_t rows, ImportHtmlContext* context,
                          OperationState* state, HtmlNode* table, std::uint16_t level);

// What a table adds to the option text for its build: the cell border its
// border attribute asks for (or the "CellBorder=" option's value) and the
// cell border colour and style of its CSS.
std::string TableOptionAdditions(ImportHtmlContext* context, HtmlNode* table);

// Byte offsets of the table cell record (18 bytes, byte form).
namespace cell_at {
constexpr std::uint32_t kRow = 2, kColumn = 3, kLeft = 4, kRight = 6, kFraction = 8, kBorderByte = 10, kFlags = 11,
                        kBorderWord = 12, kRowSpan = 14, kColumnSpan = 15, kColour = 16, kLength = 18;
}  // namespace cell_at
// Cell flags the converter sets.
namespace cell_bit {
constexpr std::uint8_t kSingleBorder = 0x01, kGradient = 0x10, kMiddle = 0x20, kLeftToRight = 0x40, kBottom = 0x80;
}  // namespace cell_bit
constexpr std::uint16_t kSigCellHtmlAttributes = 0xFF7B;
constexpr std::uint16_t kSigResourceLink = 0xFF78;
constexpr std::uint16_t kSigHeaderScope = 87;
constexpr std::uint16_t kSigTabLabelFont = 0xFF5C;

bool IsTableBeginRecord(std::uint16_t signature);
bool IsCellColourRecord(const RecordNode* record);

// The cells of the current level's table that the cell record covers by
// its spans (rows row - rowsAbove to row, columns column - columnsLeft to
// column - 1, as CoveredSpans counts them), each given the cell's borders
// and then handed to `visit`; nothing when it spans no other cell.
template <class Visit>
void ForEachCoveredCell(ImportHtmlContext* context, const RecordNode* cell, Visit&& visit);
// The cell record at a grid position of the level's table, or null.
RecordNode* IndexedCellRecord(ImportHtmlContext* context, std::int32_t level, std::uint32_t row,
                              std::uint32_t column);
// The spans of the cell record less one, each lowered to the cell's row or
// column when larger.
void CoveredSpans(const RecordNode* cell, std::uint32_t* rowsAbove, std::uint32_t* columnsLeft);
// The border word and byte of one cell record put on another.
void CopyCellBorders(std::uint8_t* to, const std::uint8_t* from);

// The cell steps that work on the context's cellRecord.
void ApplyCellBorders(ConvertFrame& frame);
void ApplyCellBackground(ConvertFrame& frame);
// A CSS "linear-gradient(" value into the two colour texts and the
// direction (second colour `defaultSecond` when none is found).
void ReadGradientText(const char* value, const char* defaultSecond, TableStepValues* out);
void ClearGradient(TableStepValues* values);
// The 14-byte colour record of a cell (211) or a rule (210): the first
// colour's flag word and bytes and, for a gradient (`second` not null),
// bit 0x0010 and the second colour, white when it is rejected. The second
// colour's palette index, 1 when rejected, goes to `secondIndex`.
constexpr std::uint32_t kColourRecordLength = 14;
void MakeColourRecord(std::uint8_t kind, std::uint16_t flags, std::uint32_t rgb, const char* second,
                      std::uint8_t (&record)[kColourRecordLength], std::uint16_t* secondIndex);

// The option text in force for the table being built.
const char* TableOptionText(const ImportHtmlContext* context);
// The context's table level as a signed level (0 outside tables).
std::int32_t TableLevelOf(const ImportHtmlContext* context);

template <class Visit>
void ForEachCoveredCell(ImportHtmlContext* context, const RecordNode* cell, Visit&& visit) {
  std::uint32_t rowsAbove = 0, columnsLeft = 0;
  CoveredSpans(cell, &rowsAbove, &columnsLeft);
  if (rowsAbove + columnsLeft == 0 || cell == nullptr || cell->length < cell_at::kLength) return;
  const std::int32_t level = TableLevelOf(context);
  const std::uint32_t row = cell->data[cell_at::kRow], column = cell->data[cell_at::kColumn];
  for (std::uint32_t r = row - rowsAbove; r <= row; ++r)
    for (std::uint32_t c = column - columnsLeft; c < column; ++c)
      if (RecordNode* covered = IndexedCellRecord(context, level, r, c)) {
        CopyCellBorders(covered->data, cell->data);
        visit(covered);
      }
}

}  // namespace vorta
