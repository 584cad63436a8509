// Sort keys: the key text of each unit (element or table row) that a sort
// reorders, and the row entries of a table; the sorting runs drop the
// records they write again in sorted order.
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/text_arena.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/tables/table_cases.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::uint32_t kTextKeyMax = 1023;
constexpr std::uint32_t kSectionTitleFlag = 0x04000000;

bool SortKindIs(const OperationState* state, const char* kind) {
  return state->text2 != nullptr && AsciiStartsWithNoCase(state->text2, kind);
}
bool KindIsText(const OperationState* state) { return state->text2 != nullptr && AsciiEqualNoCase(state->text2, "TEXT"); }

int SortTableLevel(const OperationState* state) {
  const std::int32_t d = state->writer.tableDepth;
  return d > 0 && d < kWriterDepths ? d : 0;
}

bool ColumnPasses(const OperationState* state) {
  return state->arg1 == 0 || state->arg1 == state->writer.currentColumn[SortTableLevel(state)];
}

// The key of the current unit: a copy of `length` bytes among the run's
// keys.
Status TakeKey(OperationState* state, const std::uint8_t* text, std::uint32_t length) {
  if (state->entryCount == 0 || state->entries == nullptr) return 0;
  char* key = TextArenaCopy(state->session, &state->sortKeys, text, length);
  if (key == nullptr) return lib::kNoMemory;
  SortEntry& entry = state->entries[state->entryCount - 1];
  if (entry.key != kEmptySortKey) TextArenaRelease(state->session, &state->sortKeys, entry.key);
  entry.key = key;
  entry.keyLength = static_cast<std::uint16_t>(length);
  state->targetDone = 1;
  return 0;
}

Status CollectKey(ProcessorFrame& frame, OperationState* state, bool rows) {
  if (state->targetDone != 0) return 0;
  const std::uint16_t sig = frame.signature;
  const std::uint8_t* r = frame.record;
  if (sig == SigTextRun && frame.length > 8 && KindIsText(state) && ColumnPasses(state)) {
    std::uint32_t n = frame.length - 8;
    if (n > kTextKeyMax) n = kTextKeyMax;
    if (rows && state->arg2 != 0 && state->writer.currentRow[SortTableLevel(state)] == 0) n = 0;
    return TakeKey(state, r + 8, n);
  }
  if (sig == SigSection && SortKindIs(state, "SECTION") && frame.length >= 12) {
    const std::uint32_t at = frame.length >= 12 && (GetU32(r, 4) & kSectionTitleFlag) != 0 ? 14 : 12;
    if (frame.length > at) return TakeKey(state, r + at, frame.length - at);
    return 0;
  }
  if (!rows && sig == 0xFFA7 && SortKindIs(state, "OLEFileName") && frame.length >= 20) {
    std::uint32_t n = GetU16(r, 14);
    if (20 + n > frame.length) n = frame.length - 20;
    return TakeKey(state, r + 20, n);
  }
  if (!rows && sig == 0xFFAB && SortKindIs(state, "BUTTON") && frame.length > 16)
    return TakeKey(state, r + 16, frame.length - 16);
  if (rows && sig == SigNamedElement && frame.length > 4 && ColumnPasses(state) &&
      (SortKindIs(state, "TABLABEL") || SortKindIs(state, "ROWLABEL"))) {
    std::uint32_t n = 0;
    while (4 + n < frame.length && r[4 + n] != 0) ++n;
    if (n != 0) return TakeKey(state, r + 4, n);
  }
  return 0;
}

// The last row ends before the current record (the next row's first cell
// or the table's end).
void EndRowBefore(OperationState* state) {
  if (state->entryCount == 0 || state->entries == nullptr) return;
  SortEntry& entry = state->entries[state->entryCount - 1];
  entry.end = state->recordNumber - 1;
  entry.endsBefore = 1;
}

}  // namespace

// op::kCollectSortKeys: the key of the element that the boundary steps made an entry for.
Status CaseSortCollect(ProcessorFrame& frame, OperationState* state) { return CollectKey(frame, state, false); }

// op::kCollectRowSortKeys: one entry per row of the target's table, with its key.
Status CaseRowSortCollect(ProcessorFrame& frame, OperationState* state) {
  const std::uint16_t sig = frame.signature;
  const auto depth = static_cast<std::uint32_t>(state->tableDepth() > 0 ? state->tableDepth() : 0);
  if (IsTableCellSignature(sig) && frame.length >= 4) {
    if (state->rowTableDepth == 0) state->rowTableDepth = depth;
    if (depth != state->rowTableDepth) return CollectKey(frame, state, true);
    // The writer follows rows and columns as the records pass; here the
    // cell's own numbers count.
    const int d = SortTableLevel(state);
    const std::uint8_t row = frame.record[2], column = frame.record[3];
    state->writer.currentColumn[d] = column;
    state->writer.currentRow[d] = row;
    if (column == 0) {
      EndRowBefore(state);
      if (Status s = CollectSortEntryBefore(BoundaryAt{}, state); s != 0) return s;
    }
    if (state->entryCount != 0 && state->arg2 != 0 && (row == 0 || row < state->arg3))
      state->entries[state->entryCount - 1].pinned = 1;
    return 0;
  }
  if (IsTableEndSignature(sig) && depth + 1 == state->rowTableDepth) {
    EndRowBefore(state);
    return 0;
  }
  return CollectKey(frame, state, true);
}

// chunk_member::kSort, chunk_member::kSortByRow: the target's records give way to the units written in
// sorted order in their place.
Status CaseSort(ProcessorFrame& frame, OperationState*) {
  frame.length = 0;
  return 0;
}
Status CaseSortByRow(ProcessorFrame& frame, OperationState*) {
  frame.length = 0;
  return 0;
}

Status CollectSortEntryBefore(const BoundaryAt&, OperationState* state) {
  if (state->entryCount == UINT16_MAX) return lib::kRefused;
  const std::uint32_t count = state->entryCount + 1u;
  // Grown by half, not by one: a copy per entry made collecting quadratic.
  // Entries are set as they are taken, so the new block is not cleared.
  if (state->entries == nullptr || count > state->entryCapacity) {
    const std::uint32_t capacity = std::min<std::uint32_t>(UINT16_MAX, std::max<std::uint32_t>(64, count + count / 2));
    auto* grown = static_cast<SortEntry*>(KeldoAllocate(state->session, __LINE__, "rtinsert",
                                                        static_cast<std::uint32_t>(capacity * sizeof(SortEntry)), 0));
    if (grown == nullptr) return lib::kNoMemory;
    for (std::uint32_t i = 0; i + 1 < count; ++i) grown[i] = state->entries[i];
    if (state->entries != nullptr) KeldoFree(state->session, __LINE__, "rtinsert", state->entries);
    state->entries = grown;
    state->entryCapacity = capacity;
  }
  SortEntry& entry = state->entries[count - 1];
  entry = SortEntry{};
  entry.position = state->recordNumber;
  entry.end = state->recordNumber;
  entry.key = kEmptySortKey;
  state->entryCount = static_cast<std::uint16_t>(count);
  state->targetDone = 0;
  return 0;
}

Status CollectSortEntryAfter(const BoundaryAt&, OperationState* state) {
  if (state->entryCount == 0 || state->entries == nullptr) return 0;
  // A unit that ends before this record (the next cell or row, the table
  // end, the next paragraph's record) does not take it along: placed with
  // the unit, it would be written twice or move the next unit's start.
  const bool taken = state->processedRecord == state->recordNumber;
  SortEntry& entry = state->entries[state->entryCount - 1];
  entry.end = taken ? state->recordNumber : state->recordNumber - 1;
  entry.endsBefore = taken ? 0 : 1;
  return 0;
}

}  // namespace vorta
