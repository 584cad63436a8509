// The walk of a run over the item's records: OnEachRecord, the adapters
// that give the record layer's dispatcher the engine's three processors,
// and the tail copy of a rewriting run.
#include <cstdio>
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "platform/core/log.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/walk/body_insert.h"
#include "richtext/engine/walk/op_processor.h"
#include "richtext/engine/walk/op_resume.h"
#include "richtext/engine/walk/op_run.h"
#include "richtext/engine/walk/op_splice.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/sort_placement.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/scan/element_recognition.h"
#include "richtext/records/scan/record_dispatch.h"
#include "richtext/records/scan/scan_signatures.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/para/unid_text.h"
#include "script/session/rsxapplx.h"

namespace vorta {

namespace {

constexpr std::uint32_t kLongestRecord = 65536;
constexpr std::uint16_t kLowestSignature = 82;
constexpr std::int32_t kReadTableDepthLimit = 9;

OperationState* Owner(RecordWalk* walk) { return static_cast<OperationState*>(walk->owner); }

Status BeforeAdapter(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, RecordWalk* walk) {
  return InsertElementsBefore(record, signature, length, Owner(walk));
}
// The engine's processor for a record of the target.
[[gnu::always_inline]] inline Status ProcessTargetRecord(const std::uint8_t* record, std::uint16_t signature,
                                                         std::uint32_t length, OperationState* state) {
  state->processedRecord = state->recordNumber;
  return ProcessRecordForOperation(record, signature, length, state);
}
Status ProcessAdapter(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, RecordWalk* walk) {
  return ProcessTargetRecord(record, signature, length, Owner(walk));
}
Status AfterAdapter(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, RecordWalk* walk) {
  return InsertElementsAfter(record, signature, length, Owner(walk));
}

constexpr RecordProcessors kEngineProcessors{&BeforeAdapter, &ProcessAdapter, &AfterAdapter};

// The signature of the record the running walk met last; per thread, so
// that runs on other threads do not see it.
thread_local std::uint16_t LastRecordSignature = 0;

ItemStateBlock* StateBlock(OperationState* state) {
  ItemBase* item = state->item;
  return item != nullptr ? item->state : nullptr;
}

// The writer's table depth as an index of its per-depth fields.
int WriterDepth(const RecordWriter& writer) {
  return writer.tableDepth < 0               ? 0
         : writer.tableDepth >= kWriterDepths ? kWriterDepths - 1
                                              : writer.tableDepth;
}

// A paragraph definition or reference record taken as the one in force.
void TakePabRecord(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length, std::uint8_t* pab,
                   std::uint8_t* reference) {
  if (signature == SigPabDefinition) {
    std::memset(pab + 72, 0, 12);
    const std::uint32_t taken = length < kPabMemorySize ? length : kPabMemorySize;
    std::memcpy(pab, data, taken);
    // The writer copies the definition by its length word: never more
    // than the buffer holds.
    PutU16(pab, 2, static_cast<std::uint16_t>(taken));
  } else {
    PutU16(reference, 2, GetU16(data, 2));
  }
}

bool PabRecordTaken(std::uint16_t signature, std::uint32_t length) {
  return (signature == SigPabDefinition && length >= 6) || (signature == SigPabReference && length >= 4);
}

// CaptureRecord for the paragraph definitions and references. A cell's
// own definition stays out while the writer waits for it; a run whose
// records before the walk's position are not copied yet has a writer that
// waits for nothing (lazyCopyPending).
void CapturePab(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length, OperationState* state) {
  RecordWriter& writer = state->writer;
  if (!PabRecordTaken(signature, length) ||
      (state->lazyCopyPending == 0 && writer.cellDefinitionPending[WriterDepth(writer)] != 0))
    return;
  TakePabRecord(data, signature, length, writer.currentPab, writer.currentPabReference);
  if (signature == SigPabDefinition) state->pabPending = 1;
  else state->pabRefPending = 1;
}

// The tally's step at a record, after the walk's own bookkeeping: what a
// run over an ordinal chunk would count and carry here.
void TallyRecord(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length, OperationState* state) {
  StartTally& t = *state->tally;
  if (PabRecordTaken(signature, length)) TakePabRecord(data, signature, length, t.pab, t.pabReference);
  if (signature == SigBegin || signature == SigEnd) t.lastGroup = signature;
  if (signature == SigSpan && data != nullptr && length >= 8) {
    const std::uint16_t flags = GetU16(data, 6);
    if ((flags & 0x1) != 0) t.spanOpen = 1;
    if ((flags & 0x2) != 0) t.spanOpen = 0;
  }
  if (IsTableBeginSignature(signature)) {
    if (t.readTableDepth < kReadTableDepthLimit) ++t.readTableDepth;
    if (t.copiedTablesOpen < kMaxCopiedTableDepth) ++t.copiedTablesOpen;
  } else if (IsTableEndSignature(signature)) {
    if (t.readTableDepth > 0) --t.readTableDepth;
    if (t.copiedTablesOpen > 0) --t.copiedTablesOpen;
  }
  for (std::uint32_t i = 0; i < t.kindCount; ++i) {
    t.probe.kind = t.kinds[i];
    t.probe.occurrenceCount = t.starts[i];
    MatchClauseStart(&t.probe, data, signature, state->walk.previousSignature, nullptr, &state->walk);
    t.starts[i] = t.probe.occurrenceCount;
  }
}

// The records the walk keeps for the writer: the header of the last text
// run, the paragraph definition and reference in force. Inline: the walk
// does it for every record.
[[gnu::always_inline]] inline void CaptureRecord(const std::uint8_t* data, std::uint16_t signature,
                                                 std::uint32_t length, OperationState* state) {
  if (signature == SigTextRun) {
    if (length < 8) return;
    if (ItemStateBlock* block = StateBlock(state)) std::memcpy(block->lastTextRun, data, 8);
  } else if (signature == SigPabDefinition || signature == SigPabReference) {
    CapturePab(data, signature, length, state);
  }
}

void LogInvalidRecord(OperationState* state, std::uint16_t signature, std::uint32_t length) {
  if (signature >= kLowestSignature)
    LogMessage(0, "Invalid RT record length of %ld", static_cast<long>(length));
  else
    LogMessage(0, "Invalid RT record type of %ld", static_cast<long>(signature));
  char unid[kUnidTextSize] = {};
  ItemBase* item = StateItem(state);
  FormatNoteUnid(item != nullptr ? item->noteHandle : 0, unid);
  LogMessage(0, "Error in note %s!", unid);
}

// A sort's collect run walked the same chain with the same definition and
// began its next unit at this paragraph record, and the last unit began at
// its own place: so far the two walks agree. (The dispatch asks only at
// paragraph records.)
bool NextPlaceBegins(const OperationState* state, std::uint16_t signature) {
  const std::uint32_t next = state->entryIndex;
  return signature == SigParagraph && state->opCode == op::kSort && state->entries != nullptr && next != 0 &&
         next < state->entryCount &&
         state->entries[next].placeFirst == state->recordNumber && state->entries[next - 1].placeLast != 0;
}

}  // namespace

void AttachEngineWalk(OperationState* state) {
  state->walk.processors = &kEngineProcessors;
  state->walk.owner = state;
}

std::uint16_t SwapLastRecordSignature(std::uint16_t value) {
  const std::uint16_t old = LastRecordSignature;
  LastRecordSignature = value;
  return old;
}

namespace {

// OnEachRecord; inline in the walk's loop.
[[gnu::always_inline]] inline Status RecordStep(const std::uint8_t* data, std::uint16_t signature,
                                                std::uint32_t length, OperationState* state,
                                                OpenForGoodMemo& openForGood) {
  if (state == nullptr || state->current == nullptr) return lib::kMissing;
  state->recordHandled() = 0;
  ++state->recordNumber;

  if (UserBreakCheck != nullptr && state->recordNumber % 100 == 1 && UserBreakCheck()) {
    LogMessage("VORTA: Interrupted by user!");
    return lib::kInvalid;
  }

  state->handledRecord = state->recordNumber;
  state->prevSignature = LastRecordSignature;
  LastRecordSignature = signature;

  // Nesting and span regions: the walk's own bookkeeping.
  BeginRecordStep(&state->walk, state->current);
  if (state->tally != nullptr) TallyRecord(data, signature, length, state);
  // The BEGIN stack keeps the constructs of at most 100 open BEGINs; an
  // END lowers it whatever it closes.
  if (signature == SigBegin && state->beginDepth < kMaxBeginDepth)
    state->beginStack[state->beginDepth++] = GroupSignatureOf(data, length);
  else if (signature == SigEnd && state->beginDepth > 0)
    --state->beginDepth;
  CaptureRecord(data, signature, length, state);

  // (Only a sort places records.)
  if (state->stopDispatch() == 0 && !(state->opCode == op::kSort && InsideSortedPlace(state))) {
    const bool known = NextPlaceBegins(state, signature);
    if (known) state->walk.startKnown = 1;
    // A target open for good takes the record without the dispatcher.
    const Status status =
        openForGood.Holds(state->walk) ? 0 : DispatchRecordByPosition(data, signature, length, &state->walk);
    if (known) state->walk.startKnown = 0;
    state->prevSignature = signature;
    if (status != 0) return status;
  } else {
    state->prevSignature = signature;
  }

  state->handledRecord = state->recordNumber;
  if (state->recordHandled() != 0) return 0;
  // Through the walk's processors: ProcessRecordForOperation in a run.
  if (state->inTarget() != 0) {
    // A sort drops every record of its targets: the sorted units stand in
    // their place.
    if (state->opCode == op::kSort) {
      state->processedRecord = state->recordNumber;
      return DropRecordForOperation(state);
    }
    // The engine's own processor without its adapter.
    if (state->walk.processors == &kEngineProcessors && state->walk.owner == state)
      return ProcessTargetRecord(data, signature, length, state);
    return CallProcess(&state->walk, data, signature, length);
  }
  if (state->modifies != 0 && length != 0 && state->copyFrom == 0) state->copyFrom = state->recordNumber;
  return 0;
}

}  // namespace

Status OnEachRecord(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length, OperationState* state) {
  OpenForGoodMemo openForGood;
  return RecordStep(data, signature, length, state, openForGood);
}

Status WalkRecords(OperationState* state) {
  state->beginDepth = 0;
  OpenForGoodMemo openForGood;
  while (RecordNode* node = state->current) {
    const std::uint16_t signature = node->signature;
    const std::uint32_t length = node->length;
    if (length == 0) return 0;
    if (state->modifies != 0 && (length > kLongestRecord || signature < kLowestSignature)) {
      LogInvalidRecord(state, signature, length);
      return lib::kInvalid;
    }
    RecordWriter& writer = state->writer;
    if (state->modifies == 0 && IsTableBeginSignature(signature) && writer.tableDepth < kReadTableDepthLimit)
      ++writer.tableDepth;
    // A run that met a checkpoint in its state took the rest as it is.
    if (state->tailWatch != nullptr) {
      if (SpliceTailAt(state, node)) return 0;
      BeforeWatchedStep(state, node);
    }
    // The numbers a splice left are put right before the walk reads them.
    if (state->records != nullptr && node == state->records->renumber.from) NumberRecords(state->records);
    // After a resumed walk the writer may take the node itself.
    RecordNode* const following = node->next;
    // (At most kMovedKept of them, so that a failed run can give them back.)
    // (Not after the records an ordinal run copies later: a failed run
    // gives back the moved ones in front of those.)
    if (state->resumed != 0) {
      if (state->movedAfterResume < OperationState::kMovedKept && state->ordinalResume == 0)
        writer.moveCandidate = node;
      ++state->walkedAfterResume;
    }
    const Status status = RecordStep(node->data, signature, length, state, openForGood);
    if (state->tailWatch != nullptr) AfterWatchedStep(state, node, status);
    writer.moveCandidate = nullptr;
    const bool moved = writer.movedNode == node;
    if (moved) {
      writer.movedNode = nullptr;
      state->movedNodes[state->movedAfterResume++] = node;
    }
    if (status != 0) return status;
    if (state->modifies == 0 && IsTableEndSignature(signature) && writer.tableDepth > 0) --writer.tableDepth;
    state->prevSignature = signature;
    // A step may have moved the position (and restored it); go on from it.
    // A node the writer took goes on from where it stood.
    if (moved && state->current == node) state->current = following;
    else state->current = state->current != nullptr ? state->current->next : nullptr;
  }
  return 0;
}

Status CopyTailRecords(OperationState* state) {
  if (state->modifies != 0) SettleLazyCopy(state);
  if (state->modifies == 0 || state->copyFrom == 0 || state->copyFrom == kCopyNothing ||
      state->copyFrom > state->recordNumber || state->records == nullptr)
    return 0;
  std::uint32_t number = FirstRecordNumber(state);
  for (RecordNode* node = state->records->firstRecord; node != nullptr; node = node->next) {
    ++number;
    if (number < state->copyFrom || (node->flags & kNodeConsumedMark) != 0) continue;
    state->current = node;
    // The writer puts an obsoleted definition in front of the first
    // reference to its id.
    const Status status = AppendRecord(node->data, node->signature, node->length, &state->writer);
    if (status != 0) return status;
  }
  state->copyFrom = 0;
  return 0;
}

}  // namespace vorta
