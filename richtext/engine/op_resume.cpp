// Saving a run's walk at the item's end and resuming the next run from it.
#include "richtext/engine/op_resume.h"

#include <cstring>
#include <new>

#include "richtext/chunk/chunk_opcodes.h"
#include "richtext/chunk/rtchunk.h"
#include "richtext/engine/body_insert.h"
#include "richtext/engine/insert_steps.h"
#include "richtext/engine/op_catalogue.h"
#include "richtext/engine/op_run.h"
#include "richtext/records/chain/item_state.h"
#include "richtext/records/chain/record_session.h"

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
};

namespace {

bool keptChains = true;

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
// copied once more.
struct RunOwnWriterFields {
  KeldoSession* session = nullptr;
  ItemBase* item = nullptr;
  std::uint8_t* segmentStart = nullptr;
  std::uint8_t* writePosition = nullptr;
  std::uint32_t segmentSize = 0;
  MemHandle lockedHandle = 0;
  MemHandle heldHandles[kHeldHandles] = {};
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
  std::memcpy(to.heldHandles, from.heldHandles, sizeof to.heldHandles);
  to.heldHandleCount = from.heldHandleCount;
  to.importContext = from.importContext;
  to.templateRecords = from.templateRecords;
}

void KeepRunOwnWriterFields(RecordWriter& to, const RunOwnWriterFields& run) {
  CopyRunOwnFields(to, run);
  to.moveCandidate = nullptr;
  to.moveSource = nullptr;
  to.movedNode = nullptr;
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

void SetKeptChains(bool on) { keptChains = on; }
bool KeptChains() { return keptChains; }

bool EverythingElementRun(OperationState* s, std::uint32_t mode) {
  if (!keptChains || s->modifies == 0 || s->chunk == nullptr || s->item == nullptr) return false;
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
    case op::kAppendRtItem:
      // Renumbered definitions are compared with the item's own, and a
      // body copied from the item itself is read from the run's input:
      // both want the whole chain.
      if (mode != kAppendAfter || s->arg1 != 0 || BodyFromOwnRecords(s)) return false;
      break;
    case op::kAppendRtChunk:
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
  if (AppendModeOf(s) != mode || (s->writer.fitOnlyMarkedTables != 0 && s->opCode != op::kAppendRtItem) ||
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
  RecordWriter& writer = s->writer;
  RunOwnWriterFields runWriter;
  CopyRunOwnFields(runWriter, writer);
  writer = saved->writer;
  KeepRunOwnWriterFields(writer, runWriter);
  s->recordNumber = saved->recordNumber;
  s->handledRecord = saved->handledRecord;
  s->prevSignature = saved->prevSignature;
  s->beginDepth = saved->beginDepth;
  std::memcpy(s->beginStack, saved->beginStack, sizeof s->beginStack);
  s->pabPending = saved->pabPending;
  s->pabRefPending = saved->pabRefPending;
  s->beforeInserted = saved->beforeInserted;
  std::memcpy(item->state->lastTextRun, saved->lastTextRun, sizeof saved->lastTextRun);
  if (saved->emptyRunAppended != 0) item->state->emptyRunAppended = 1;
  SwapLastRecordSignature(saved->lastRecordSignature);
  LastWrittenSignature = saved->lastWrittenSignature;

  // The covered records move to the output as they are; the input keeps
  // the records after them, which the walk goes through.
  RecordNode* last = saved->lastNode;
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
  s->resumedPrefix = saved->recordNumber;
  s->resumedLast = last;
  s->resumedPab = saved->pab;
  s->resumedIds = saved->ids;
  CountDefinitionIds(input->firstRecord, &s->resumedIds);
  writer.moveSource = input;
  item->state->chainSplit = 1;
  item->state->standingLast = nullptr;
  DropSavedWalk(item);
  return true;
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
  FreeCapturedWalk(s);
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
  auto* saved = new (std::nothrow) SavedWalk();
  if (saved == nullptr) return 0;  // the next run walks the whole chain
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
