/*
 * Finds the merged cell whose spans cover a given cell. FindSpanningTableCell resets the search
 * and starts the walk; TestCellSpan counts each record, takes the target's position from the
 * record with the target number, then tests that cell and later ones until one matches or a table
 * end comes. A deliberate stop and a real error both arrive as lib::kInvalid, so the stopped flag
 * tells them apart.
 */
#include "richtext/records/para/cell_spans.h"

#include "foundation/base/le_bytes.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/reader/content_walk.h"
#include "script/classes/error_table.h"

namespace vorta {

Status TestCellSpan(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, void* context) {
  auto* s = static_cast<CellSpanSearch*>(context);
  ++s->recordCounter;
  if (IsTableCellSignature(signature) && s->recordCounter >= s->targetRecord) {
    std::uint32_t memoryLength = length;
    const std::uint8_t* cell = RecordToHost(s->item, record, signature, &memoryLength);
    if (cell == nullptr || memoryLength < 16) return 0;
    const std::uint32_t row = cell[2];
    const std::uint32_t column = cell[3];
    if (s->recordCounter == s->targetRecord) {
      s->targetRow = row + 1;
      s->targetColumn = column + 1;
    }
    // Spans count back from the cell's own position, which is the last row and column of the
    // merged block. With a row byte of 4 and a row span of 3, the block covers 1-based rows 3 to
    // 5.
    const std::uint32_t rowSpan = cell[14];
    const std::uint32_t columnSpan = cell[15];
    if (rowSpan < 2 && columnSpan < 2) return 0;
    // A span reaching above the first row wraps round and never matches.
    const auto lowRow = static_cast<std::uint16_t>(row + 2 - rowSpan);
    const auto lowColumn = static_cast<std::uint16_t>(column + 2 - columnSpan);
    if (s->targetRow >= lowRow && s->targetRow <= row + 1 && s->targetColumn >= lowColumn &&
        s->targetColumn <= column + 1) {
      s->foundRow = row + 1;
      s->foundColumn = column + 1;
      s->stopped = true;
      return lib::kInvalid;
    }
    return 0;
  }
  if (IsTableEndSignature(signature) && s->recordCounter > s->targetRecord) {
    s->stopped = true;
    return lib::kInvalid;
  }
  return 0;
}

Status FindSpanningTableCell(std::uint32_t targetRecord, CellSpanSearch* search) {
  if (search == nullptr || search->item == nullptr || search->item->fieldName == nullptr) return lib::kInvalid;
  CellSpanSearch& s = *search;
  s.recordCounter = 0;
  s.targetRecord = targetRecord;
  s.foundRow = s.foundColumn = s.targetRow = s.targetColumn = 0;
  s.errorToRaise = 0;
  s.stopped = false;
  Status status = WalkItemRecords(s.item->noteHandle, s.item->fieldName, TestCellSpan, &s);
  // Without the stopped flag, lib::kInvalid came from the walk itself and not from TestCellSpan.
  if (status == lib::kInvalid && !s.stopped) {
    s.errorToRaise = script_error::kItemNotRichText;
    return status;
  }
  if (status == walk::kEnd || status == lib::kInvalid) status = 0;
  return status;
}

}  // namespace vorta
