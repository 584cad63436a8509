// The two boundary entries of a run: the lazy copy of the untouched records
// before a target, then the operation's step on the side it works on.
#include <cstdint>

#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/engine_catalogues.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/walk/op_processor.h"
#include "richtext/engine/walk/op_resume.h"

namespace vorta {

namespace {

// The untouched input records from copyFrom up to the one before the
// boundary, appended unchanged. A writer failure leaves copyFrom as it was.
Status CopyPendingRecords(OperationState* state) {
  const std::uint32_t boundary = state->recordNumber;
  RecordNode* const at = state->current;
  const std::uint16_t prevSignature = state->prevSignature;
  Status status = 0;
  state->recordNumber = FirstRecordNumber(state);
  state->prevSignature = 0;
  RecordNode* node = NextRecord(state->records, nullptr);
  // Each target's copy starts where the last one stopped, so that copying
  // the whole item stays linear in its records however many targets it has.
  if (state->copyHintNode != nullptr && state->copyHintRecords == state->records &&
      state->copyHintNumber < state->copyFrom && state->copyHintNumber + 1 < boundary) {
    state->recordNumber = state->copyHintNumber;
    state->prevSignature = state->copyHintNode->signature;
    node = state->copyHintNode->next;
  }
  for (; node != nullptr; node = node->next) {
    if (state->recordNumber + 1 >= boundary) break;
    ++state->recordNumber;
    state->current = node;
    if (state->recordNumber >= state->copyFrom && (node->flags & kNodeConsumedMark) == 0) {
      status = AppendRecord(node->data, node->signature, node->length, &state->writer);
      if (status != 0) break;
    }
    state->prevSignature = node->signature;
    state->copyHintRecords = state->records;
    state->copyHintNode = node;
    state->copyHintNumber = state->recordNumber;
  }
  state->recordNumber = boundary;
  state->current = at;
  state->prevSignature = prevSignature;
  if (status == 0) state->copyFrom = 0;
  return status;
}

Status RunElementStep(const BoundaryStep& step, BoundaryStepFn fn, const BoundaryAt& at, OperationState* state) {
  if (at.before && step.leadParagraph && state->recordNumber == 1) {
    // The element must not become the item's first record: it gets a
    // paragraph and an empty run in the default font ahead of it.
    Status status = WriteParagraphStart(state);
    if (status == 0) status = AppendTextRun("", 0, nullptr, &state->writer);
    if (status != 0) return status;
  }
  const Status status = fn(at, state);
  if (status == 0) MarkItemModified(state);
  return status;
}

Status RunBoundary(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, OperationState* state,
                   bool before) {
  const BoundaryStep* step = FindBoundaryStep(state->opCode);
  if (step == nullptr) return 0;
  const BoundaryStepFn fn = before ? step->before : step->after;
  if (fn == nullptr) return 0;
  const BoundaryAt at{record, signature, length, before};
  if (step->element) {
    const std::uint32_t wanted = before ? kInsertBefore : kAppendAfter;
    if (AppendModeOf(state) != wanted) return 0;
    return RunElementStep(*step, fn, at, state);
  }
  return fn(at, state);
}

}  // namespace

Status InsertElementsBefore(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                            OperationState* state) {
  if (state == nullptr) return lib::kMissing;
  if (state->modifies != 0) SettleLazyCopy(state);
  if (state->modifies != 0 && state->copyFrom != 0 && state->copyFrom < state->recordNumber) {
    const Status status = CopyPendingRecords(state);
    if (status != 0) return status;
  }
  state->beforeInserted = 1;
  return RunBoundary(record, signature, length, state, true);
}

Status InsertElementsAfter(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                           OperationState* state) {
  if (state == nullptr) return lib::kMissing;
  return RunBoundary(record, signature, length, state, false);
}

}  // namespace vorta
