// The per-record processor of the operation engine and the frame its cases
// work in.
//
// ProcessRecordForOperation applies the run's operation to one record of a
// target. Its prologue drops records up to the skip-through number, then it
// picks the case of the operation code from the catalogue
// (engine_catalogues.h).
// A case never writes the current record itself: it changes the frame's
// record in place, points the frame at a replacement (an owned block, the
// session's conversion buffer or the state's scratch record) or sets the
// frame's length to 0 to drop it; it may write further records before it
// through the state's writer. The common exit then writes what the frame
// holds (rewriting runs only) and releases the owned block.
//
// A case returns 0 to go on (the exit runs and its status is the result).
// Any other status (walk::kEnd: end the walk with success; lib::kNoMemory; a writer's
// failure) ends the record at once: nothing is written for it, and an
// owned block is still released.
#pragma once

#include <cstdint>

#include "foundation/base/memory.h"
#include "foundation/base/status.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/scan/text_search.h"

namespace vorta {

struct ProcessorFrame {
  KeldoSession* session = nullptr;
  std::uint8_t* record = nullptr;        // current record (memory form, header first)
  std::uint16_t signature = 0;           // current signature
  std::uint32_t length = 0;              // current length; 0 drops the record
  const std::uint8_t* original = nullptr;  // the record as the walk handed it
  std::uint32_t originalLength = 0;
  KeldoBlock* ownedBlock = nullptr;      // replacement block released at the exit
  bool ownsBlock = false;
  Status status = 0;
};

using OperationCaseFn = Status (*)(ProcessorFrame& frame, OperationState* state);

// A row of the operation catalogue (engine_catalogues.h).
struct OperationCase {
  std::uint16_t code;
  OperationCaseFn run;  // null: every record passes unchanged
  // The case leaves every record MatchLeavesRecord names as it came: the
  // processor passes them over.
  bool leavesUngrouped = false;
};

// A record the matching cases' MatchGroupRecord (match_common.h) leaves as
// it came, told by its signature and the held group alone: no text run nor
// a record around one, while no group is held.
inline bool MatchLeavesRecord(std::uint16_t signature, const OperationState* state) {
  return signature != SigTextRun && signature != SigBegin && signature != SigEnd && signature != SigTextFontEx &&
         state->templateNode == nullptr;
}

// The processor (catalogue dispatch and common exit); defined below, inline
// for the walk, which hands it every record of a target.
Status ProcessRecordForOperation(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                                 OperationState* state);
// The processor's step for a record whose case only drops it, without the
// case: the same exit as ProcessRecordForOperation's.
Status DropRecordForOperation(OperationState* state);
// Element insertion at the edges of a target.
Status InsertElementsBefore(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                            OperationState* state);
Status InsertElementsAfter(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                           OperationState* state);

// A zero-filled tracked block of at least `size` bytes (rounded up to even)
// that the frame owns and the exit releases; the frame's record points at
// it. Null when memory is short: the case then returns lib::kNoMemory.
std::uint8_t* AllocateFrameRecord(ProcessorFrame& frame, std::uint32_t size);

// Points the frame at a replacement record (not owned) of `length` bytes.
void ReplaceFrameRecord(ProcessorFrame& frame, std::uint8_t* record, std::uint32_t length);

namespace processor_detail {

// The operations that set the Modified flag themselves, only when they
// change something.
constexpr bool SetsModifiedItself(std::uint16_t opCode) {
  return opCode == op::kChangeFont || opCode == op::kHighlight || opCode == op::kHighlightText ||
         opCode == op::kReplaceText || opCode == kUserReplaceText;
}

// The matching operations whose unchanged copies keep the matched mark.
constexpr bool KeepsMatchedMark(std::uint16_t opCode) {
  return opCode == op::kLinkMatching || opCode == op::kWikiMatching;
}

inline void ReleaseOwned(ProcessorFrame& frame) {
  if (frame.ownsBlock && frame.ownedBlock != nullptr) KeldoReleaseBlock(frame.session, frame.ownedBlock);
  frame.ownedBlock = nullptr;
  frame.ownsBlock = false;
}

// The exit's first step: whether it writes a record of `length` bytes
// (rewriting runs); a dropped record marks the item modified.
[[gnu::always_inline]] inline bool ExitWrites(std::uint32_t length, OperationState* state) {
  state->beforeInserted = 0;
  if (state->modifies == 0) return false;
  if (length != 0) return true;
  if (!SetsModifiedItself(state->opCode)) MarkItemModified(state);
  return false;
}

// The record the exit writes; a matching operation's unchanged copy keeps
// the matched mark of its node.
[[gnu::always_inline]] inline Status WriteKept(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                                             OperationState* state) {
  RecordSessionState* marks = nullptr;
  const RecordNode* node = state->current;
  if (KeepsMatchedMark(state->opCode) && node != nullptr && node->data == record && (node->flags & NodeMarkedNew) != 0)
    marks = RecordSessionOf(state->session);
  if (marks != nullptr) marks->markNewRecords = 1;
  const Status status = AppendRecord(record, signature, length, &state->writer);
  if (marks != nullptr) marks->markNewRecords = 0;
  return status;
}

// It ends every record of a target.
[[gnu::always_inline]] inline Status Exit(ProcessorFrame& frame, OperationState* state) {
  if (ExitWrites(frame.length, state)) frame.status = WriteKept(frame.record, frame.signature, frame.length, state);
  ReleaseOwned(frame);
  return frame.status;
}

// Exit for a record no case saw: what Exit does with a fresh frame of it
// (no block to release, status 0 unless the writer gives one).
[[gnu::always_inline]] inline Status ExitUnchanged(const std::uint8_t* record, std::uint16_t signature,
                                                   std::uint32_t length, OperationState* state) {
  return ExitWrites(length, state) ? WriteKept(record, signature, length, state) : 0;
}

// Whether the current record was consumed or lies in a stretch a case
// dropped ahead; else the stretch is over.
inline bool Skipped(OperationState* state) {
  const RecordNode* current = state->current;
  if (current != nullptr && (current->flags & kNodeConsumedMark) != 0) return true;
  if (state->skipThrough == 0) return false;
  const std::uint32_t number = current != nullptr ? current->recordNumber : state->recordNumber;
  if (number <= state->skipThrough) return true;
  state->skipThrough = 0;
  return false;
}

// The catalogue row of the state's operation, kept for the state's code.
const OperationCase* FindStateCase(OperationState* state);
inline const OperationCase* StateCase(OperationState* state) {
  if (state->caseCode != state->opCode || state->caseKnown == 0) return FindStateCase(state);
  return state->opCase;
}

}  // namespace processor_detail

[[gnu::always_inline]] inline Status ProcessRecordForOperation(const std::uint8_t* record, std::uint16_t signature,
                                                               std::uint32_t length, OperationState* state) {
  using namespace processor_detail;
  if (state == nullptr) return lib::kMissing;
  if (Skipped(state)) return ExitUnchanged(record, signature, 0, state);
  // A record the case would leave as it came goes straight to the exit.
  const OperationCase* entry = StateCase(state);
  if (entry == nullptr || entry->run == nullptr || (entry->leavesUngrouped && MatchLeavesRecord(signature, state)))
    return ExitUnchanged(record, signature, length, state);

  ProcessorFrame frame;
  frame.session = state->session;
  // The record belongs to a node of the run's own chain; cases may change it
  // in place.
  frame.record = const_cast<std::uint8_t*>(record);
  frame.signature = signature;
  frame.length = length;
  frame.original = record;
  frame.originalLength = length;
  const Status status = entry->run(frame, state);
  if (status != 0) {
    state->beforeInserted = 0;
    ReleaseOwned(frame);
    return status;
  }
  return Exit(frame, state);
}

}  // namespace vorta
