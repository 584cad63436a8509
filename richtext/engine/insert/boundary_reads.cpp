// Boundary work of the collecting and reading operations: sort entries,
// target checks, cell positions, record types, hotspot and pass-through
// tests, margins, and the pass-through markers of the PassthruHTML write.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/base/memory.h"
#include "foundation/elements/names/element_kinds.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/insert/boundary_steps.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/records/para/cell_spans.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/scan/chunk_definition.h"

namespace vorta {

namespace {

// Answers questions about the target at a boundary record, mostly by leaving a value in the
// session or the chunk rather than by writing records. Cell and margin answers go to result text 3
// and the pass-through answer to result text 1, while record type and hotspot count collect over
// several boundaries. WriteCellPosition serves both the row and the column question.
// PassthruReadBefore ends the walk itself; the others return 0 unless something fails.
constexpr std::uint32_t kCellFlagsOffset = 11;
constexpr std::uint8_t kCellSpansColumns = 0x04;
constexpr std::uint8_t kCellSpansRows = 0x08;
constexpr std::uint32_t kCellMinLength = 16;

// The highest byte read from a cell in these steps is 15, hence the minimum of 16.
bool IsCellAt(const BoundaryAt& at) { return IsTableCellSignature(at.signature) && at.length >= kCellMinLength; }

// The row or column of the merged cell that covers this one, or of the cell.
Status WriteCellPosition(const BoundaryAt& at, OperationState* state, std::uint8_t spanBits, bool column) {
  if (!IsCellAt(at)) return 0;
  std::uint32_t position = 0;
  if ((at.record[kCellFlagsOffset] & spanBits) != 0) {
    CellSpanSearch search;
    search.item = state->item;
    const std::uint32_t recordNumber = state->recordNumber;
    RecordNode* const current = state->current;
    const Status status = FindSpanningTableCell(recordNumber, &search);
    // The walk's place is put back before the status is tested, so the walk keeps its position
    // after a failed search too.
    state->recordNumber = recordNumber;
    state->current = current;
    if (status != 0) {
      if (search.errorToRaise != 0 && state->chunk != nullptr) state->chunk->errorCode = search.errorToRaise;
      return status;
    }
    position = column ? search.foundColumn : search.foundRow;
  } else {
    // Cell records count from 0 and the answer from 1: a column byte of 4 gives "5". Positions
    // found by the search are used without this addition.
    position = static_cast<std::uint32_t>(at.record[column ? 3 : 2]) + 1;
  }
  std::snprintf(ResultText3(state->session), kResultTextSize, "%u", position);
  return 0;
}

}  // namespace

Status ExistsBefore(const BoundaryAt&, OperationState* state) {
  if (state->arg1 == op::kExists && state->chunk != nullptr) state->chunk->status = walk::kNothingMatched;
  return 0;
}

Status ClearMatchedMarkBefore(const BoundaryAt&, OperationState* state) {
  if (state->current != nullptr) state->current->flags = static_cast<std::uint16_t>(state->current->flags & ~kNodeMatchedMark);
  return 0;
}

Status CellIsMergedBefore(const BoundaryAt& at, OperationState* state) {
  if (!IsCellAt(at)) return 0;
  // Either span bit or a count of 2 or more is enough; counts of 1 with no bits set give FALSE.
  const bool merged = (at.record[kCellFlagsOffset] & (kCellSpansColumns | kCellSpansRows)) != 0 ||
                      at.record[14] >= 2 || at.record[15] >= 2;
  SetResultText(ResultText3(state->session), merged ? "TRUE" : "FALSE");
  return 0;
}

Status TargetColumnBefore(const BoundaryAt& at, OperationState* state) {
  // Either bit starts the search for the column, but only the row bit does so for the row. With
  // flags 0x04 and a row byte of 1, the row is simply "2".
  return WriteCellPosition(at, state, kCellSpansColumns | kCellSpansRows, true);
}

Status TargetRowBefore(const BoundaryAt& at, OperationState* state) {
  return WriteCellPosition(at, state, kCellSpansRows, false);
}

Status RecordTypeBefore(const BoundaryAt& at, OperationState* state) {
  ChunkSessionState* results = ChunkSessionOf(state->session);
  if (results == nullptr) return lib::kNoMemory;
  // The first boundary decides; 0 means that no type has been stored yet.
  if (results->recordType == 0) results->recordType = at.signature;
  return 0;
}

Status InsideHotspotBefore(const BoundaryAt&, OperationState* state) {
  ChunkSessionState* results = ChunkSessionOf(state->session);
  if (results == nullptr) return lib::kNoMemory;
  if (state->hotspotDepth() >= 1) ++results->hotspotTargetCount;
  return 0;
}

Status PassthruReadBefore(const BoundaryAt&, OperationState* state) {
  bool inside = false;
  // The nearest marker at or before the current record decides, and finding none gives FALSE.
  for (const RecordNode* node = state->current; node != nullptr; node = node->previous) {
    if (node->signature == SigHtmlBegin) {
      inside = true;
      break;
    }
    if (node->signature == SigHtmlEnd) break;
  }
  SetResultText(ResultText1(state->session), inside ? "TRUE" : "FALSE");
  // One boundary settles the answer, so the end is reported instead of 0.
  return walk::kEnd;
}

Status MarginReadAfter(const BoundaryAt&, OperationState* state) {
  // Any operation other than kMaxRightMargin gets the left margin.
  const std::uint16_t twips = state->arg1 == op::kMaxRightMargin ? state->maxRightMargin : state->minLeftMargin;
  // An inch has 1440 twips, so 2160 is written as "1.500".
  std::snprintf(ResultText3(state->session), kResultTextSize, "%5.3f", twips / 1440.0);
  return 0;
}

}  // namespace vorta
