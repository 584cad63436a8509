// Saving a run's walk at the item's end and resuming the next run from it.
#include "richtext/engine/walk/op_resume.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/walk/body_insert.h"
#include "richtext/engine/walk/engine_seams.h"
#include "richtext/engine/walk/engine_catalogues.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/walk/op_processor.h"
#include "richtext/engine/walk/op_run.h"
#include "foundation/base/le_bytes.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writeback/write_back.h"
#include "richtext/records/scan/element_kind_table.h"

namespace vorta {

constexpr std::uint32_t kLastRecordKept = 96;  // the writer changes no more of a record it already holds

struct SavedWalk {
  std::uint64_t serial = 0;
  const KeldoRTChunk* chunk = nullptr;
  const ElementSpecClause* clause = nullptr;
  // The last record the walk covered, as it stood.
  RecordNode* lastNode = nullptr;
  std::uint32_t lastNumber = 0;
  std::uint32_t lastLength = 0;
  std::uint16_t lastSignature = 0;
  std::uint8_t lastBytes[kLastRecordKept] = {};
  ClauseWalk clauseWalk;
  // The run's state at the end of the walk.
  std::uint32_t recordNumber = 0;
  std::uint32_t handledRecord = 0;
  std::uint16_t prevSignature = 0;
  std::uint32_t beginDepth = 0;
  std::uint16_t beginStack[kMaxBeginDepth] = {};
  std::uint32_t pabPending = 0;
  std::uint32_t pabRefPending = 0;
  std::uint32_t beforeInserted = 0;
  RecordWalk walk;
  RecordWriter writer;
  std::uint8_t lastTextRun[8] = {};
  std::uint32_t emptyRunAppended = 0;
  std::uint16_t lastRecordSignature = 0;
  std::uint16_t lastWrittenSignature = 0;
  // A forward search for any definition over the covered records, and
  // their definition ids.
  PabDefinition pab;
  DefinitionIds ids;
  // What a run over an ordinal chunk would have counted and carried over
  // the covered records.
  StartTally tally;
};

namespace {

// The element kinds (bit per kind) whose starts the walks that may be saved
// count: the kinds of the ordinal chunks run so far, over any item.
std::atomic<std::uint64_t> talliedKinds{0};

std::uint64_t NextSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

void FreeSaved(void* saved) { delete static_cast<SavedWalk*>(saved); }

SavedWalk* SavedOf(ItemBase* item) {
  return item != nullptr && item->state != nullptr ? static_cast<SavedWalk*>(item->state->savedWalk) : nullptr;
}

std::uint32_t KeptLength(std::uint32_t length) { return length < kLastRecordKept ? length : kLastRecordKept; }

bool LastRecordAsSaved(const SavedWalk& saved) {
  const RecordNode* node = saved.lastNode;
  return node != nullptr && node->recordNumber == saved.lastNumber && node->length == saved.lastLength &&
         node->signature == saved.lastSignature &&
         std::memcmp(node->data, saved.lastBytes, KeptLength(node->length)) == 0;
}

// Two chains of the same records, in order, byte for byte.
bool SameRecords(const RecordNode* a, const RecordNode* b) {
  for (; a != nullptr && b != nullptr; a = a->next, b = b->next)
    if (a->signature != b->signature || a->length != b->length || std::memcmp(a->data, b->data, a->length) != 0)
      return false;
  return a == nullptr && b == nullptr;
}

// The writer's fields that belong to the run itself, not to the walk: kept
// aside while the saved writer takes the run's place, so that the whole
// writer (its column definitions are most of the operation state) is not
// copied once more. Of the held handles only those in use are kept and
// given back.
struct RunOwnWriterFields {
  KeldoSession* session = nullptr;
  ItemBase* item = nullptr;
  std::uint8_t* segmentStart = nullptr;
  std::uint8_t* writePosition = nullptr;
  std::uint32_t segmentSize = 0;
  MemHandle lockedHandle = 0;
  MemHandle heldHandles[kHeldHandles];
  std::uint16_t heldHandleCount = 0;
  void* importContext = nullptr;
  const RecordNode* templateRecords = nullptr;
};

// Between the writer and the record above, either way.
template <class To, class From>
void CopyRunOwnFields(To& to, const From& from) {
  to.session = from.session;
  to.item = from.item;
  to.segmentStart = from.segmentStart;
  to.writePosition = from.writePosition;
  to.segmentSize = from.segmentSize;
  to.lockedHandle = from.lockedHandle;
  to.heldHandleCount = std::min<std::uint16_t>(from.heldHandleCount, kHeldHandles);
  std::copy_n(from.heldHandles, to.heldHandleCount, to.heldHandles);
  to.importContext = from.importContext;
  to.templateRecords = from.templateRecords;
}

void KeepRunOwnWriterFields(RecordWriter& to, const RunOwnWriterFields& run) {
  CopyRunOwnFields(to, run);
  to.moveCandidate = nullptr;
  to.moveSource = nullptr;
  to.movedNode = nullptr;
}

// The saved writer takes the run's writer's place; the run's own fields stay.
void TakeSavedWriter(OperationState* s, const SavedWalk& saved) {
  RunOwnWriterFields runWriter;
  CopyRunOwnFields(runWriter, s->writer);
  s->writer = saved.writer;
  KeepRunOwnWriterFields(s->writer, runWriter);
}

// The run's counters and the records' captures as the saved walk left them.
void TakeSavedPosition(OperationState* s, const SavedWalk& saved) {
  s->recordNumber = saved.recordNumber;
  s->handledRecord = saved.handledRecord;
  s->prevSignature = saved.prevSignature;
  s->beginDepth = saved.beginDepth;
  std::memcpy(s->beginStack, saved.beginStack, sizeof s->beginStack);
  std::memcpy(s->item->state->lastTextRun, saved.lastTextRun, sizeof saved.lastTextRun);
  SwapLastRecordSignature(saved.lastRecordSignature);
}

// The covered records move to the output as they are; the input keeps the
// records after them, which the walk goes through.
void SplitAtSaved(OperationState* s, const SavedWalk& saved) {
  ItemBase* item = s->item;
  ParsedItem* input = item->state->records;
  ParsedItem* output = item->state->outputRecords;
  RecordNode* last = saved.lastNode;
  AdoptArena(output, input);
  output->firstRecord = input->firstRecord;
  output->lastRecord = last;
  input->firstRecord = last->next;
  input->lastRecord = nullptr;
  if (last->next != nullptr) last->next->previous = nullptr;
  last->next = nullptr;
  s->records = input;
  s->current = input->firstRecord;
  s->resumed = 1;
  s->resumedPrefix = saved.recordNumber;
  s->resumedLast = last;
  s->resumedPab = saved.pab;
  s->resumedIds = saved.ids;
  s->resumedTablesOpen = saved.tally.copiedTablesOpen;
  CountDefinitionIds(input->firstRecord, &s->resumedIds);
  s->writer.moveSource = input;
  item->state->chainSplit = 1;
  item->state->standingLast = nullptr;
}

// The kinds whose starts a tally counts: a start test that reads the start
// record alone (and, for a BEGIN, the records of its group), never the
// records before it nor a text.
bool TalliedKind(ElementKind kind) {
  const ElementKindDescriptor* d = DescriptorOfKind(kind);
  return d != nullptr && d->ordinalByte == 0 && d->startMarker == nullptr && !IsParagraphKind(kind) &&
         !IsTextLikeKind(kind) && kind != ElementKind::Record && kind != ElementKind::RTField &&
         kind != ElementKind::PageBreak;
}

std::uint64_t KindBit(ElementKind kind) { return std::uint64_t{1} << static_cast<std::uint16_t>(kind); }

int TallySlot(const StartTally& tally, ElementKind kind) {
  for (std::uint32_t i = 0; i < tally.kindCount; ++i)
    if (tally.kinds[i] == kind) return static_cast<int>(i);
  return -1;
}

// No ordinal up to `count` passes the clause's ranges (and it has some).
bool RangesAbove(const ElementSpecClause& c, std::uint32_t count) {
  if (c.rangeCount == 0) return false;
  for (std::uint32_t i = 0; i < c.rangeCount && i < kMaxClauseRanges; ++i) {
    const std::uint32_t first = c.rangeStart[i];
    const std::uint32_t last = c.rangeEnd[i] > first ? c.rangeEnd[i] : first;
    if (last != 0 && first <= count) return false;
  }
  return true;
}

// The runs over an ordinal chunk that may start from the saved walk: a
// Locate, which reads, and an AppendRow. Their first clause names elements
// of a tallied kind by ordinal; the clauses after it look at nothing before
// the record they test (the resumed chain begins after the saved walk's).
bool OrdinalRun(const OperationState* s) {
  if (!KeepChains || RepairMode != 0 || s->chunk == nullptr || s->item == nullptr) return false;
  if (s->opCode != op::kLocate && s->opCode != op::kAppendRow) return false;
  const RecordSessionState* session = RecordSessionOf(s->session);
  if (session == nullptr || session->pending.count != 0 || session->markNewRecords != 0) return false;
  const ElementSpecClause* first = s->walk.firstClause;
  if (first == nullptr || first->relation != ClauseRelation::Contains || first->text != nullptr ||
      first->matchMode != TextMatchMode::None || first->rangeCount == 0 || !TalliedKind(first->kind))
    return false;
  for (const ElementSpecClause* c = first->chainNext; c != nullptr; c = c->chainNext)
    if ((c->relation != ClauseRelation::Contains && c->relation != ClauseRelation::Inside) ||
        IsParagraphKind(c->kind) || c->kind == ElementKind::PageBreak)
      return false;
  return true;
}

}  // namespace

ClauseWalk TakeClause(const ElementSpecClause& c) {
  ClauseWalk w;
  w.occurrenceCount = c.occurrenceCount;
  w.done = c.done;
  w.insideOpen = c.insideOpen;
  w.resumeAt = c.resumeAt;
  w.depthsAtMatch[0] = c.hotspotDepthAtMatch;
  w.depthsAtMatch[1] = c.layerDepthAtMatch;
  w.depthsAtMatch[2] = c.tableDepthAtMatch;
  w.depthsAtMatch[3] = c.groupDepthAtMatch;
  w.runFontId = c.runFontId;
  w.elementOpen = c.elementOpen;
  return w;
}

void PutClause(const ClauseWalk& w, ElementSpecClause* c) {
  c->occurrenceCount = w.occurrenceCount;
  c->done = w.done;
  c->insideOpen = w.insideOpen;
  c->resumeAt = w.resumeAt;
  c->hotspotDepthAtMatch = w.depthsAtMatch[0];
  c->layerDepthAtMatch = w.depthsAtMatch[1];
  c->tableDepthAtMatch = w.depthsAtMatch[2];
  c->groupDepthAtMatch = w.depthsAtMatch[3];
  c->runFontId = w.runFontId;
  c->elementOpen = w.elementOpen;
}

bool EverythingElementRun(OperationState* s, std::uint32_t mode) {
  if (!KeepChains || s->modifies == 0 || s->chunk == nullptr || s->item == nullptr) return false;
  switch (s->opCode) {
    case op::kAppendText:
    case op::kAppendNewLines:
    case op::kAppendTabs:
    case op::kAppendPageBreak:
    case op::kAppendAnchor:
    case op::kAppendTable:
      break;
    case op::kAppendParagraph:
      // Its definition and id come from the whole chain (LoadRunPab).
      if (mode != kAppendAfter) return false;
      break;
    case op::kAppendRTItem:
      // Renumbered definitions are compared with the item's own, and a
      // body copied from the item itself is read from the run's input:
      // both want the whole chain.
      if (mode != kAppendAfter || s->arg1 != 0 || BodyFromOwnRecords(s)) return false;
      break;
    case op::kAppendRTChunk:
    case op::kAppendSubformBody:
    case op::kAppendFormBody:
    case op::kAppendPageBody:
      // Bodies of other chunks (perhaps of this item), subforms, forms and
      // pages go through the body insertion with their own id handling.
      return false;
    default:
      // Every other element written after the whole item: its builder
      // takes the chain's definition ids from RunDefinitionIds.
      if (mode != kAppendAfter) return false;
      break;
  }
  const OperationCase* entry = FindOperationCase(s->opCode);
  const BoundaryStep* step = FindBoundaryStep(s->opCode);
  if ((entry != nullptr && entry->run != nullptr) || step == nullptr || !step->element) return false;
  // (Only the body copies fit no tables but the marked ones; the saved
  // walk says under which setting its records passed unchanged.)
  if (AppendModeOf(s) != mode || (s->writer.fitOnlyMarkedTables != 0 && s->opCode != op::kAppendRTItem) ||
      RepairMode != 0)
    return false;
  const ElementSpecClause* clause = s->walk.firstClause;
  if (clause == nullptr || clause->chainNext != nullptr || clause->relation != ClauseRelation::Everything ||
      clause->kind != ElementKind::Everything)
    return false;
  const RecordSessionState* session = RecordSessionOf(s->session);
  return session != nullptr && session->pending.count == 0 && session->markNewRecords == 0;
}

bool ResumableRun(OperationState* s) { return EverythingElementRun(s, kAppendAfter); }

DefinitionIds RunDefinitionIds(const OperationState* s, bool withOutput) {
  DefinitionIds ids;
  const ItemStateBlock* block = s->item != nullptr ? s->item->state : nullptr;
  const ParsedItem* output = block != nullptr ? block->outputRecords : nullptr;
  if (s->resumed != 0) {
    ids = s->resumedIds;
    if (withOutput && output != nullptr) CountDefinitionIds(s->resumedLast->next, &ids);
    return ids;
  }
  const ParsedItem* input = s->records != nullptr ? s->records : block != nullptr ? block->records : nullptr;
  if (input != nullptr) CountDefinitionIds(input->firstRecord, &ids);
  if (withOutput && output != nullptr) CountDefinitionIds(output->firstRecord, &ids);
  return ids;
}

void DropSavedWalk(ItemBase* item) {
  if (SavedWalk* saved = SavedOf(item)) {
    delete saved;
    item->state->savedWalk = nullptr;
  }
}

void FreeCapturedWalk(OperationState* s) {
  delete s->capturedWalk;
  s->capturedWalk = nullptr;
  delete s->savingWalk;
  s->savingWalk = nullptr;
  s->tally = nullptr;
}

bool ResumeSavedWalk(OperationState* s) {
  ItemBase* item = s->item;
  SavedWalk* saved = SavedOf(item);
  if (saved == nullptr) return false;
  ParsedItem* input = item->state->records;
  ParsedItem* output = item->state->outputRecords;
  ElementSpecClause* clause = s->walk.firstClause;
  if (!ResumableRun(s) || input == nullptr || output == nullptr || output->firstRecord != nullptr ||
      input->walkSerial != saved->serial || saved->chunk != s->chunk || saved->clause != clause ||
      saved->writer.fitOnlyMarkedTables != s->writer.fitOnlyMarkedTables || !LastRecordAsSaved(*saved)) {
    DropSavedWalk(item);
    return false;
  }
  // The clause, the walk, the writer and the run's counters as the saved
  // walk left them.
  PutClause(saved->clauseWalk, clause);
  const RecordWalk runWalk = s->walk;
  s->walk = saved->walk;
  s->walk.processors = runWalk.processors;
  s->walk.owner = runWalk.owner;
  s->walk.singleElement = runWalk.singleElement;
  s->walk.currentNode = saved->lastNode;
  TakeSavedWriter(s, *saved);
  TakeSavedPosition(s, *saved);
  s->pabPending = saved->pabPending;
  s->pabRefPending = saved->pabRefPending;
  s->beforeInserted = saved->beforeInserted;
  if (saved->emptyRunAppended != 0) item->state->emptyRunAppended = 1;
  LastWrittenSignature = saved->lastWrittenSignature;
  SplitAtSaved(s, *saved);
  // The item's walk is the run's now: its tally goes on from the covered
  // records, and its capture takes the place of the rest.
  item->state->savedWalk = nullptr;
  s->savingWalk = saved;
  saved->tally.active = 1;
  s->tally = &saved->tally;
  return true;
}

bool ResumeBeforeOrdinal(OperationState* s) {
  if (!OrdinalRun(s)) return false;
  ItemBase* item = s->item;
  ElementSpecClause* first = s->walk.firstClause;
  SavedWalk* saved = SavedOf(item);
  const int slot = saved != nullptr ? TallySlot(saved->tally, first->kind) : -1;
  // The next walks that may be saved count the kind.
  if (slot < 0) {
    talliedKinds.fetch_or(KindBit(first->kind), std::memory_order_relaxed);
    return false;
  }
  ParsedItem* input = item->state->records;
  ParsedItem* output = item->state->outputRecords;
  const StartTally& tally = saved->tally;
  // (The walk starts with no BEGIN construct open.)
  if (input == nullptr || input->walkSerial != saved->serial || tally.lastGroup == SigBegin || saved->beginDepth != 0 ||
      !RangesAbove(*first, tally.starts[slot]) || !LastRecordAsSaved(*saved))
    return false;
  if (s->modifies != 0) {
    // The row to copy lies after the covered records.
    const ChunkSessionState* handOver = ChunkSessionOf(s->session);
    if (output == nullptr || output->firstRecord != nullptr || handOver == nullptr ||
        handOver->foundTarget[0] <= saved->recordNumber ||
        saved->writer.fitOnlyMarkedTables != s->writer.fitOnlyMarkedTables)
      return false;
  }
  // The walk's nesting and position as the saved walk left them; its
  // clauses as the run's own walk would have them there: nothing matched,
  // the first clause's elements counted.
  RecordWalk& w = s->walk;
  const RecordWalk& from = saved->walk;
  w.recordOrdinal = from.recordOrdinal;
  w.previousSignature = from.previousSignature;
  w.currentSignature = from.currentSignature;
  w.currentNode = saved->lastNode;
  w.hotspotDepth = from.hotspotDepth;
  w.layerDepth = from.layerDepth;
  w.tableDepth = from.tableDepth;
  w.groupDepth = from.groupDepth;
  std::memcpy(w.groupStack, from.groupStack, sizeof w.groupStack);
  w.spanOpen = tally.spanOpen;
  w.tableStartPending = from.tableStartPending;
  first->occurrenceCount = tally.starts[slot];
  TakeSavedPosition(s, *saved);
  s->ordinalResume = 1;
  OrdinalResumeCount.fetch_add(1, std::memory_order_relaxed);
  if (s->modifies == 0) {
    // A run that reads walks on from the covered records where they are.
    s->writer.tableDepth = tally.readTableDepth;
    std::memcpy(s->writer.currentPab, tally.pab, sizeof tally.pab);
    std::memcpy(s->writer.currentPabReference, tally.pabReference, sizeof tally.pabReference);
    s->current = saved->lastNode->next;
    return true;
  }
  // The writer has written the covered records; the definition in force is
  // the one a run that copies them later carries (SettleLazyCopy).
  TakeSavedWriter(s, *saved);
  std::memcpy(s->writer.currentPab, tally.pab, sizeof tally.pab);
  std::memcpy(s->writer.currentPabReference, tally.pabReference, sizeof tally.pabReference);
  s->lazyCopyPending = 1;
  if (saved->emptyRunAppended != 0) item->state->emptyRunAppended = 1;
  LastWrittenSignature = saved->lastWrittenSignature;
  SplitAtSaved(s, *saved);
  return true;
}

void SettleLazyCopy(OperationState* s) {
  if (s->lazyCopyPending == 0) return;
  s->lazyCopyPending = 0;
  // A run that copies the records before its target at once writes them
  // with the definition then in force: every table the covered records
  // began saved that one, whatever the walk saw in it.
  RecordWriter& w = s->writer;
  const std::uint16_t length = GetU16(w.currentPab, 2);
  for (int d = 0; d < kWriterDepths; ++d) {
    if (GetU16(w.savedPab[d], 2) == 0) continue;
    std::memset(w.savedPab[d], 0, sizeof w.savedPab[d]);
    std::memcpy(w.savedPab[d], w.currentPab, length < sizeof w.savedPab[d] ? length : sizeof w.savedPab[d]);
    std::memcpy(w.savedPabReference[d], w.currentPabReference, sizeof w.savedPabReference[d]);
  }
}

std::uint32_t FirstRecordNumber(const OperationState* s) { return s->resumed != 0 ? s->resumedPrefix : 0; }

void BeginStartTally(OperationState* s) {
  if (s->resumed != 0 || !ResumableRun(s)) return;
  // Without it the walk is not saved: the next run walks the whole chain.
  s->savingWalk = new (std::nothrow) SavedWalk();
  if (s->savingWalk == nullptr) return;
  StartTally& t = s->savingWalk->tally;
  t.active = 1;
  const std::uint64_t kinds = talliedKinds.load(std::memory_order_relaxed);
  for (std::uint16_t k = 0; k < kElementKindCount && t.kindCount < kTalliedKinds; ++k)
    if ((kinds & KindBit(static_cast<ElementKind>(k))) != 0) t.kinds[t.kindCount++] = static_cast<ElementKind>(k);
  std::memcpy(t.pab, s->writer.currentPab, sizeof t.pab);
  std::memcpy(t.pabReference, s->writer.currentPabReference, sizeof t.pabReference);
  s->tally = &t;
}

void LoadRunPab(OperationState* s) {
  if (s->resumed == 0) {
    LoadStatePab(s, kPabAnyId, kPabSearchForward);
    return;
  }
  // The covered records are no longer in the run's input: the search goes
  // on from where theirs ended.
  s->foundPab() = s->resumedPab;
  LoadStatePab(s, kPabAnyId, kPabSearchForward | kPabKeepCurrent);
}

Status CaptureWalk(OperationState* s) {
  delete s->capturedWalk;
  s->capturedWalk = nullptr;
  ItemBase* item = s->item;
  ParsedItem* output = item != nullptr && item->state != nullptr ? item->state->outputRecords : nullptr;
  if (!ResumableRun(s) || output == nullptr || output->lastRecord == nullptr || s->inTarget() == 0 ||
      s->copyFrom != 0 || s->walk.firstClause == nullptr)
    return 0;
  // The output must be the walked records, unchanged: a resumed run moved
  // every record it walked, a full run copied its input byte for byte.
  if (s->resumed != 0) {
    if (s->movedAfterResume != s->walkedAfterResume ||
        output->lastRecord->recordNumber != s->resumedPrefix + s->walkedAfterResume)
      return 0;
  } else if (s->records == nullptr || !SameRecords(s->records->firstRecord, output->firstRecord)) {
    return 0;
  }
  // The walk that kept the tally; every other field is written below (the
  // walk the run resumed from serves as it stands).
  SavedWalk* saved = s->savingWalk;
  if (saved == nullptr) return 0;  // the next run walks the whole chain
  s->savingWalk = nullptr;
  s->tally = nullptr;
  const ElementSpecClause* clause = s->walk.firstClause;
  saved->chunk = s->chunk;
  saved->clause = clause;
  RecordNode* last = output->lastRecord;
  saved->lastNode = last;
  saved->lastNumber = last->recordNumber;
  saved->lastLength = last->length;
  saved->lastSignature = last->signature;
  std::memcpy(saved->lastBytes, last->data, KeptLength(last->length));
  saved->clauseWalk = TakeClause(*clause);
  saved->recordNumber = s->recordNumber;
  saved->handledRecord = s->handledRecord;
  saved->prevSignature = s->prevSignature;
  saved->beginDepth = s->beginDepth;
  std::memcpy(saved->beginStack, s->beginStack, sizeof saved->beginStack);
  saved->pabPending = s->pabPending;
  saved->pabRefPending = s->pabRefPending;
  saved->beforeInserted = s->beforeInserted;
  saved->walk = s->walk;
  saved->writer = s->writer;
  std::memcpy(saved->lastTextRun, item->state->lastTextRun, sizeof saved->lastTextRun);
  saved->emptyRunAppended = item->state->emptyRunAppended;
  saved->lastRecordSignature = SwapLastRecordSignature(0);
  SwapLastRecordSignature(saved->lastRecordSignature);
  saved->lastWrittenSignature = LastWrittenSignature;
  // The search over the covered records: a resumed run's goes on after the
  // records it resumed from.
  PabLookup lookup;
  lookup.records = output;
  std::uint16_t flags = kPabSearchForward;
  if (s->resumed != 0) {
    lookup.current = s->resumedPab;
    lookup.currentRecord = s->resumedLast->next;
    flags |= kPabKeepCurrent | kPabFromCurrent;
  }
  LoadPabDefinition(kPabAnyId, flags, &lookup);
  saved->pab = lookup.current;
  if (s->resumed != 0) {
    saved->ids = s->resumedIds;
    CountDefinitionIds(s->resumedLast->next, &saved->ids);
  } else {
    CountDefinitionIds(output->firstRecord, &saved->ids);
  }
  s->capturedWalk = saved;
  // The output now holds the item's records as they stood: a write-back
  // the run's own changes to the note bring about writes those.
  if (s->resumed != 0) item->state->standingLast = last;
  return 0;
}

bool ResumedKeepsValues(const OperationState* s, const StoredValues& stored) {
  const ParsedItem* output = s->item != nullptr && s->item->state != nullptr ? s->item->state->outputRecords : nullptr;
  if (s->resumed == 0 || s->resumedLast == nullptr || output == nullptr || stored.starts.empty() ||
      stored.starts.front() != output->firstRecord)
    return false;
  // The starts lie in chain order: the last one among the covered records
  // puts them all there. It lies at most a value's records before the
  // last covered one, since that one was the chain's last when it was
  // written or came after it; a look further back would be a walk of the
  // chain.
  std::uint64_t bytes = 0;
  for (const RecordNode* n = s->resumedLast; n != nullptr && bytes <= 2 * kWriteBackBlock; n = n->previous) {
    if (n == stored.starts.back()) return true;
    bytes += n->length;
  }
  return false;
}

void UndoResume(OperationState* s) {
  ItemBase* item = s->item;
  if (s->resumed == 0 || s->resumedLast == nullptr || item == nullptr || item->state == nullptr) return;
  ParsedItem* input = item->state->records;
  ParsedItem* output = item->state->outputRecords;
  if (input == nullptr || output == nullptr) return;
  // The nodes the writer took, in the input's order, go back in front of
  // the ones the walk did not reach.
  RecordNode* following = input->firstRecord;
  for (std::uint32_t i = s->movedAfterResume; i-- > 0;) {
    RecordNode* node = s->movedNodes[i];
    UnlinkRecordNode(output, node);
    node->next = following;
    if (following != nullptr) following->previous = node;
    following = node;
  }
  // Then the covered records, still at the output's start.
  RecordNode* first = output->firstRecord;
  RecordNode* last = s->resumedLast;
  output->firstRecord = last->next;
  if (last->next != nullptr) last->next->previous = nullptr;
  if (output->firstRecord == nullptr) output->lastRecord = nullptr;
  last->next = following;
  if (following != nullptr) following->previous = last;
  input->firstRecord = first;
  if (input->lastRecord == nullptr) {
    RecordNode* n = last;
    while (n->next != nullptr) n = n->next;
    input->lastRecord = n;
  }
  std::uint32_t number = last->recordNumber;
  for (std::uint32_t i = 0; i < s->movedAfterResume; ++i) s->movedNodes[i]->recordNumber = ++number;
  // The arena with them.
  AdoptArena(input, output);
  s->resumed = 0;
  s->movedAfterResume = 0;
}

void JoinSplitChain(ItemBase* item) {
  if (item == nullptr || item->state == nullptr) return;
  item->state->chainSplit = 0;
  item->state->standingLast = nullptr;
}

void FinishSavedWalk(OperationState* s, Status status) {
  ItemBase* item = s->item;
  SavedWalk* saved = s->capturedWalk;
  s->capturedWalk = nullptr;
  if (item == nullptr || item->state == nullptr) {
    delete saved;
    return;
  }
  if (s->ordinalResume != 0) {
    // The covered records went to the new chain as they were: the saved
    // walk stands for them there, unless the run failed or changed the
    // last of them.
    delete saved;
    SavedWalk* kept = SavedOf(item);
    ParsedItem* chain = item->state->records;
    if (kept == nullptr || status != 0 || chain == nullptr || !LastRecordAsSaved(*kept)) DropSavedWalk(item);
    else chain->walkSerial = kept->serial;
    return;
  }
  DropSavedWalk(item);
  ParsedItem* records = item->state->records;
  // The element written after the walk must have left the last covered
  // record alone.
  if (saved == nullptr || status != 0 || records == nullptr || !LastRecordAsSaved(*saved)) {
    delete saved;
    return;
  }
  saved->serial = NextSerial();
  records->walkSerial = saved->serial;
  item->state->savedWalk = saved;
  item->state->freeSavedWalk = &FreeSaved;
}

}  // namespace vorta
