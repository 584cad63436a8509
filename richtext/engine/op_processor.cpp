// The per-record processor: prologue, catalogue dispatch, common exit.
#include "richtext/engine/op_processor.h"

#include "richtext/chunk/chunk_opcodes.h"
#include "richtext/engine/match_common.h"
#include "richtext/engine/op_catalogue.h"
#include "richtext/engine/record_kinds.h"
#include "richtext/records/chain/record_session.h"
#include "richtext/records/scan/text_search.h"

namespace vorta {

namespace {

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

void ReleaseOwned(ProcessorFrame& frame) {
  if (frame.ownsBlock && frame.ownedBlock != nullptr) KeldoReleaseBlock(frame.session, frame.ownedBlock);
  frame.ownedBlock = nullptr;
  frame.ownsBlock = false;
}

// Inline: it ends every record of a target.
[[gnu::always_inline]] inline Status Exit(ProcessorFrame& frame, OperationState* state) {
  state->beforeInserted = 0;
  if (state->modifies != 0) {
    if (frame.length != 0) {
      RecordSessionState* marks = nullptr;
      const RecordNode* node = state->current;
      if (KeepsMatchedMark(state->opCode) && node != nullptr && node->data == frame.record &&
          (node->flags & NodeMarkedNew) != 0)
        marks = RecordSessionOf(state->session);
      if (marks != nullptr) marks->markNewRecords = 1;
      frame.status = AppendRecord(frame.record, frame.signature, frame.length, &state->writer);
      if (marks != nullptr) marks->markNewRecords = 0;
    } else if (!SetsModifiedItself(state->opCode)) {
      MarkItemModified(state);
    }
  }
  ReleaseOwned(frame);
  return frame.status;
}

// Whether the current record was consumed or lies in a stretch a case
// dropped ahead; else the stretch is over.
bool Skipped(OperationState* state) {
  const RecordNode* current = state->current;
  if (current != nullptr && (current->flags & kNodeConsumedMark) != 0) return true;
  if (state->skipThrough == 0) return false;
  const std::uint32_t number = current != nullptr ? current->recordNumber : state->recordNumber;
  if (number <= state->skipThrough) return true;
  state->skipThrough = 0;
  return false;
}

// The case of the run's operation, kept in the state for its code.
const OperationCase* StateCase(OperationState* state) {
  if (state->caseCode != state->opCode || state->caseKnown == 0) {
    state->opCase = FindOperationCase(state->opCode);
    state->caseCode = state->opCode;
    state->caseKnown = 1;
  }
  return state->opCase;
}

}  // namespace

Status DropRecordForOperation(OperationState* state) {
  if (state == nullptr) return lib::kMissing;
  ProcessorFrame frame;
  frame.session = state->session;
  Skipped(state);
  return Exit(frame, state);
}

std::uint8_t* AllocateFrameRecord(ProcessorFrame& frame, std::uint32_t size) {
  const std::uint32_t even = (size + 1u) & ~1u;
  KeldoBlock* block = KeldoAllocateSmallBlock(frame.session, __LINE__, "rtproc", even, 1);
  if (block == nullptr || block->data == nullptr) {
    if (block != nullptr) KeldoReleaseBlock(frame.session, block);
    return nullptr;
  }
  ReleaseOwned(frame);
  frame.ownedBlock = block;
  frame.ownsBlock = true;
  frame.record = static_cast<std::uint8_t*>(block->data);
  return frame.record;
}

void ReplaceFrameRecord(ProcessorFrame& frame, std::uint8_t* record, std::uint32_t length) {
  frame.record = record;
  frame.length = length;
}

Status ProcessRecordForOperation(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                                 OperationState* state) {
  if (state == nullptr) return lib::kMissing;
  ProcessorFrame frame;
  frame.session = state->session;
  // The record belongs to a node of the run's own chain; cases may change it
  // in place.
  frame.record = const_cast<std::uint8_t*>(record);
  frame.signature = signature;
  frame.length = length;
  frame.original = record;
  frame.originalLength = length;

  if (Skipped(state)) {
    frame.length = 0;
    return Exit(frame, state);
  }

  // A record the case would leave as it came goes straight to the exit.
  const OperationCase* entry = StateCase(state);
  if (entry != nullptr && entry->run != nullptr && !(entry->leavesUngrouped && MatchLeavesRecord(signature, state))) {
    const Status status = entry->run(frame, state);
    if (status != 0) {
      state->beforeInserted = 0;
      ReleaseOwned(frame);
      return status;
    }
  }
  return Exit(frame, state);
}

}  // namespace vorta
