// Cell operations over the tables of a target: border widths, background
// colours read and set, and cells merged into one and split again.
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/properties/record_signatures.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/tables/table_cases.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {

namespace {

// Cell record fields (memory form).
constexpr std::uint32_t kCellRow = 2;
constexpr std::uint32_t kCellLeft = 4;
constexpr std::uint32_t kCellRight = 6;
constexpr std::uint32_t kCellNarrowBorders = 10;
constexpr std::uint32_t kCellWideBorders = 12;
constexpr std::uint32_t kCellColumnSpan = 15;
constexpr std::uint32_t kCellColorIndex = 16;
constexpr std::uint8_t kCellHasColor = 0x01;
constexpr std::uint8_t kCellMergedAcross = 0x04;  // covered by the cell to its left
constexpr std::uint8_t kCellMergedDown = 0x08;    // covered by the cell above
constexpr std::uint8_t kCellMergeMarks = kCellMergedAcross | kCellMergedDown;
constexpr std::uint16_t kMergedPabIdStep = 1000;

bool IsCell(const ProcessorFrame& frame) {
  return IsTableCellSignature(frame.signature) && frame.length >= kCellLength;
}

// Border codes of the four sides, in the order top, bottom, left, right;
// a text shorter than four characters reads as "N" for the rest.
char SideCode(const char* text, std::uint32_t side) {
  for (std::uint32_t i = 0; i < side; ++i)
    if (text[i] == '\0') return 'N';
  return text[side] == '\0' ? 'N' : text[side];
}

// Width of a side in the 4-bit form: digits count as their value, anything
// else (N among them) as 0.
std::uint32_t WideWidth(char code) { return code >= '0' && code <= '9' ? static_cast<std::uint32_t>(code - '0') : 0; }

ChunkSessionState* Colors(OperationState* state) { return ChunkSessionOf(state->session); }

bool RgbMode(const ChunkSessionState* c) { return c->cellColorRgb != 0 && c->cellColorIndex == 0; }

}  // namespace

// chunk_member::kSetCellBorders: the widths of the four borders of every cell.
Status CaseSetCellBorders(ProcessorFrame& frame, OperationState* state) {
  if (!IsCell(frame) || state->text1 == nullptr) return 0;
  // Shift of each side (top, bottom, left, right) in either form.
  constexpr std::uint32_t kWideShift[4] = {8, 12, 0, 4};
  constexpr std::uint32_t kNarrowShift[4] = {4, 6, 0, 2};
  std::uint32_t wide = 0;
  std::uint32_t narrow = frame.record[kCellNarrowBorders];
  for (std::uint32_t side = 0; side < 4; ++side) {
    const char code = SideCode(state->text1, side);
    wide |= WideWidth(code) << kWideShift[side];
    if (code == '0' || code == '1' || code == '2') {
      narrow &= ~(0x3u << kNarrowShift[side]);
      narrow |= static_cast<std::uint32_t>(code - '0') << kNarrowShift[side];
    }
  }
  PutU16(frame.record, kCellWideBorders, static_cast<std::uint16_t>(wide));
  frame.record[kCellNarrowBorders] = static_cast<std::uint8_t>(narrow);
  MarkItemModified(state);
  return 0;
}

// op::kCellColorGet: the background colour of the first cell, by index or RGB.
Status CaseCellColorGet(ProcessorFrame& frame, OperationState* state) {
  ChunkSessionState* c = Colors(state);
  if (c == nullptr) return lib::kNoMemory;
  if (IsCell(frame) && state->targetDone == 0) {
    state->targetDone = 1;
    if ((frame.record[kCellFlags] & kCellHasColor) != 0) {
      c->cellColorIndex = GetU16(frame.record, kCellColorIndex);
      c->foundFlag = 1;
    }
  } else if (frame.signature == SigCellColor && frame.length >= 8 && (c->cellColorRgb == 0 || state->targetDone == 0)) {
    state->targetDone = 1;
    c->cellColorRgb = frame.record[4] | (frame.record[5] << 8) | (frame.record[6] << 16);
    c->cellColorFlags = static_cast<std::uint16_t>(c->cellColorFlags | kColorRgb);
    c->foundFlag = 1;
  }
  return 0;
}

// chunk_member::kSetCellColor: every cell of the target gets the colour. An RGB colour stands in
// one colour record after each cell's content; the run keeps a record it
// finds there (rewritten) and writes one only where none stands, so a
// second run leaves one record per cell. targetDone tells that the cell
// being passed has its record.
Status CaseSetCellColor(ProcessorFrame& frame, OperationState* state) {
  ChunkSessionState* c = Colors(state);
  if (c == nullptr) return lib::kNoMemory;
  const bool rgb = RgbMode(c);
  if (IsCell(frame)) {
    const bool firstCell = frame.record[kCellRow] == 0 && frame.record[kCellColumn] == 0;
    if (rgb && state->beforeInserted == 0 && !firstCell && state->targetDone == 0) {
      const Status status = AppendColorRecord(static_cast<std::uint8_t>(SigCellColor), c->cellColorRgb, 0, &state->writer);
      if (status != 0) return status;
    }
    // By index no colour record is kept, so none is missing after the target.
    state->targetDone = rgb ? 0 : 1;
    PutU16(frame.record, kCellColorIndex, c->cellColorIndex);
    frame.record[kCellFlags] = static_cast<std::uint8_t>(frame.record[kCellFlags] | kCellHasColor);
    MarkItemModified(state);
    return 0;
  }
  if (frame.signature == SigCellColor && frame.length >= 8) {
    if (rgb) {
      frame.record[4] = static_cast<std::uint8_t>(c->cellColorRgb);
      frame.record[5] = static_cast<std::uint8_t>(c->cellColorRgb >> 8);
      frame.record[6] = static_cast<std::uint8_t>(c->cellColorRgb >> 16);
      frame.record[7] = 0;
      PutU16(frame.record, 2, static_cast<std::uint16_t>(state->arg1 != 0 ? state->arg1 : 1));
      state->targetDone = 1;
    } else {
      frame.length = 0;
    }
    MarkItemModified(state);
    return 0;
  }
  if (IsTableEndSignature(frame.signature) && rgb) {
    if (state->beforeInserted == 0 && state->targetDone == 0) {
      const Status status = AppendColorRecord(static_cast<std::uint8_t>(SigCellColor), c->cellColorRgb,
                                              static_cast<std::uint16_t>(state->arg1), &state->writer);
      if (status != 0) return status;
      MarkItemModified(state);
    }
    state->targetDone = 1;
  }
  return 0;
}

// op::kMergeRangeProbe: the range probe before a merge reads nothing that another run uses.
Status CaseMergeRangeProbe(ProcessorFrame&, OperationState*) { return 0; }

// chunk_member::kMergeCells: the rectangle arg1 (top row) .. arg3 (bottom row), arg2 (left
// column) .. arg4 (right column), counted from 1, becomes one cell.
Status CaseMergeCells(ProcessorFrame& frame, OperationState* state) {
  if (!IsCell(frame)) {
    // The merged cell's old paragraph start and first reference give way
    // to the ones written with it.
    if (state->mergeDropLead != 0) {
      if (frame.signature == SigPabReference) {
        state->mergeDropLead = 0;
        frame.length = 0;
      } else if (frame.signature == SigParagraph) {
        frame.length = 0;
      }
    }
    return 0;
  }
  state->mergeDropLead = 0;
  std::uint8_t* cell = frame.record;
  const std::uint32_t r = cell[kCellRow] + 1u;
  const std::uint32_t col = cell[kCellColumn] + 1u;
  const std::uint32_t top = state->arg1, left = state->arg2, bottom = state->arg3, right = state->arg4;
  if (r < top || r > bottom || col < left || col > right) return 0;
  if ((cell[kCellFlags] & kCellMergeMarks) != 0 || cell[kCellRowSpan] > 1 || cell[kCellColumnSpan] > 1)
    return lib::kInvalid;
  if (r < bottom) cell[kCellFlags] = static_cast<std::uint8_t>(cell[kCellFlags] | kCellMergedDown);
  else if (col < right) cell[kCellFlags] = static_cast<std::uint8_t>(cell[kCellFlags] | kCellMergedAcross);
  MarkItemModified(state);

  RecordWriter& w = state->writer;
  const int level = w.tableDepth >= 0 && w.tableDepth < kWriterDepths ? w.tableDepth : 0;
  const std::uint16_t tableLeft = w.tableLeft[level];
  const bool topLeft = r == top && col == left;
  const bool bottomRight = r == bottom && col == right;
  if (topLeft) {
    const std::uint8_t* column = cell[kCellColumn] < kColumnDefinitions ? w.columnDefinitions.At(level, cell[kCellColumn]) : nullptr;
    // A column whose definition the writer has not met takes the one in force.
    if (column == nullptr || GetU16(column, 2) < kPabLengthFixed) column = w.currentPab;
    PabDefinition& pab = state->foundPab();
    pab = GetU16(column, 2) >= kPabLengthFixed ? PabFromBytes(column, kPabMemorySize) : PabDefinition{};
    pab.LeftMargin = pab.LeftMarginFirst = static_cast<std::uint16_t>(GetU16(cell, kCellLeft) + tableLeft);
    // A rectangle of one cell has no bottom-right step: nothing merges.
    return 0;
  }
  if (!bottomRight) {
    cell[kCellRowSpan] = 1;
    cell[kCellColumnSpan] = 1;
    return 0;
  }
  // The bottom-right cell: written here with the merged cell's paragraph.
  state->mergeDropLead = 1;
  PabDefinition& pab = state->foundPab();
  const std::uint16_t cellRight = GetU16(cell, kCellRight);
  pab.RightMargin = cellRight > tableLeft ? static_cast<std::uint16_t>(cellRight - tableLeft) : 0;
  pab.Id = static_cast<std::uint16_t>(w.highestPabId + cell[kCellColumn] + kMergedPabIdStep);
  cell[kCellRowSpan] = static_cast<std::uint8_t>(bottom - top + 1);
  cell[kCellColumnSpan] = static_cast<std::uint8_t>(right - left + 1);
  state->targetDone = 1;
  if (Status s = AppendRecord(cell, frame.signature, frame.length, &w); s != 0) return s;
  if (Status s = AppendRecord(state->paragraphRecord, SigParagraph, 2, &w); s != 0) return s;
  std::uint8_t definition[kPabLengthFull];
  PabToBytes(pab, definition);
  if (Status s = AppendRecord(definition, SigPabDefinition, GetU16(definition, 2), &w); s != 0) return s;
  std::uint8_t reference[4];
  std::memcpy(reference, w.currentPabReference, sizeof reference);
  reference[0] = static_cast<std::uint8_t>(SigPabReference);
  reference[1] = 4;
  PutU16(reference, 2, pab.Id);
  if (Status s = AppendRecord(reference, SigPabReference, 4, &w); s != 0) return s;
  frame.length = 0;
  return 0;
}

// chunk_member::kSplitCells: every merge of the target undone.
Status CaseSplitCells(ProcessorFrame& frame, OperationState* state) {
  if (!IsCell(frame)) return 0;
  frame.record[kCellFlags] = static_cast<std::uint8_t>(frame.record[kCellFlags] & ~kCellMergeMarks);
  frame.record[kCellRowSpan] = 1;
  frame.record[kCellColumnSpan] = 1;
  MarkItemModified(state);
  return 0;
}

}  // namespace vorta
