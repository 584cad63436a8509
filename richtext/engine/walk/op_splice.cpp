// Checkpoints of the writer over an item's chain, and the tail splice of a
// run that meets one in the same state.
#include "richtext/engine/walk/op_splice.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>

#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/walk/engine_seams.h"
#include "richtext/engine/walk/op_resume.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

namespace {

// A part of the writer that steers what it writes next, by place and size.
struct WriterPart {
  std::size_t offset;
  std::size_t size;
};

#define VORTA_WRITER_PART(field) \
  WriterPart{offsetof(RecordWriterFields, field), sizeof(RecordWriterFields::field)}
// Everything but the run's own handles, buffers, counters and move fields;
// the column definitions are checked to be clear instead (checkpoints lie
// outside tables, see ColumnsClear).
constexpr WriterPart kWriterParts[] = {
    VORTA_WRITER_PART(tableDepth),         VORTA_WRITER_PART(highestPabId),
    VORTA_WRITER_PART(nextDefinitionId),   VORTA_WRITER_PART(pabIdAtTableBegin),
    VORTA_WRITER_PART(currentColumn),      VORTA_WRITER_PART(currentRow),
    VORTA_WRITER_PART(nextReferenceId),    VORTA_WRITER_PART(sectionPabId),
    VORTA_WRITER_PART(tableLeft),          VORTA_WRITER_PART(cellLeft),
    VORTA_WRITER_PART(cellRight),          VORTA_WRITER_PART(cellKeepsMargins),
    VORTA_WRITER_PART(cellSpans),          VORTA_WRITER_PART(bottomBorder),
    VORTA_WRITER_PART(alignCellBorders),   VORTA_WRITER_PART(inTable),
    VORTA_WRITER_PART(sectionHotspotOpen), VORTA_WRITER_PART(passThroughHtmlOpen),
    VORTA_WRITER_PART(awaitingFirstCell),  VORTA_WRITER_PART(cellDefinitionPending),
    VORTA_WRITER_PART(fitToCell),          VORTA_WRITER_PART(lastReferenceInCell),
    VORTA_WRITER_PART(hotspotKind11Open),  VORTA_WRITER_PART(fileHotspotOpen),
    VORTA_WRITER_PART(fileHotspotOpenAlt), VORTA_WRITER_PART(popupHotspotOpen),
    VORTA_WRITER_PART(textGroupOpen),      VORTA_WRITER_PART(skipStructureTracking),
    VORTA_WRITER_PART(afterTableEnd),      VORTA_WRITER_PART(lastTextRunState),
    VORTA_WRITER_PART(rowCounter),         VORTA_WRITER_PART(errorCode),
    VORTA_WRITER_PART(fitOnlyMarkedTables), VORTA_WRITER_PART(currentPab),
    VORTA_WRITER_PART(markChainOnReference), VORTA_WRITER_PART(savedPab),
    VORTA_WRITER_PART(currentPabReference), VORTA_WRITER_PART(savedPabReference),
    VORTA_WRITER_PART(tableOverflow),      VORTA_WRITER_PART(overlongRecords),
};
#undef VORTA_WRITER_PART

constexpr std::size_t WriterStateBytes() {
  std::size_t total = 0;
  for (const WriterPart& part : kWriterParts) total += part.size;
  return total;
}
constexpr std::size_t kWriterStateBytes = WriterStateBytes();

constexpr int kMaxCheckpoints = 64;
constexpr int kFreshMax = 8;               // checkpoints one run keeps before thinning them
constexpr int kKeptFirst = 4;              // the first checkpoints are kept however close
constexpr std::uint32_t kSpacing = 256;    // records between later checkpoints
constexpr std::uint32_t kNoRegion = ~0u;   // the last step did not copy its record
constexpr std::uint32_t kRegionStartGap = 16;

}  // namespace

// The checkpoint types are members of TailWatch, which op_state.h names,
// so they cannot be internal.

// What the walk, the writer and the item hold before a record. Filled
// whole before use: sets of them are not cleared when made.
struct TailCheckpoint {
  RecordNode* node;  // the chain's node the state stands before
  std::uint8_t writer[kWriterStateBytes];
  std::uint32_t fill;
  std::uint16_t lastWritten;
  RecordWalk walk;
  ClauseWalk clause;
  std::uint8_t lastTextRun[8];
};

// The item's checkpoints and the state after its last record. The points
// lie in reverse chain order: the last one is the chain's first, so that a
// run adds its own at the end and drops the ones it passed from there.
struct TailCheckpoints {
  std::uint64_t serial = 0;
  const KeldoRTChunk* chunk = nullptr;
  int count = 0;
  TailCheckpoint points[kMaxCheckpoints];  // the first `count` hold points
  TailCheckpoint end{};
  RecordNode* last = nullptr;
  std::uint32_t records = 0;      // the chain's records
  std::uint32_t deadRecords = 0;  // nodes of freed chains still in the arena
  // The item settings the writer reads.
  std::uint16_t imageDataItem = 0;
  std::uint32_t dropSpans = 0;
};

struct TailWatch {
  TailCheckpoints* carried = nullptr;  // the item's, taken at the start
  int cursor = -1;                     // the next of carried's points the walk meets
  bool adopted = false;                // the output took the input's arena at the start
  // The splice: the input's nodes from `first` to `last` went to the output.
  RecordNode* first = nullptr;
  RecordNode* last = nullptr;
  RecordNode* inputBefore = nullptr;
  RecordNode* outputBefore = nullptr;
  int carriedFrom = 0;
  // The numbers the splice left: the input's pending renumbering (the
  // output took it over), and the nodes from `first` up to `shiftedUpTo`
  // that it moved on by `shift` itself.
  PendingNumbers inputNumbers;
  RecordNode* shiftedUpTo = nullptr;
  bool shiftedNodes = false;
  std::uint32_t shift = 0;
  // This run's checkpoints (chain order) since its last record not copied:
  // the first freshCount.
  TailCheckpoint fresh[kFreshMax];
  int freshCount = 0;
  std::uint32_t sinceCheckpoint = kNoRegion;
  RecordNode* lastCopy = nullptr;  // the output node of the last copied record
  std::uint32_t walked = 0;
  std::uint32_t nextStartAt = 0;
  // The state at the end of the walk.
  TailCheckpoint end{};
  // The checkpoints for the run's output, once it is committed.
  TailCheckpoints* result = nullptr;
  // Around the current step.
  RecordNode* outputLast = nullptr;
  StorageSegment* segment = nullptr;
  std::uint32_t dropped = 0;
  bool due = false;
  TailCheckpoint dueState;  // taken whenever `due` is set
};

namespace {

std::uint64_t NextSpliceSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

void FreeCheckpoints(void* points) { delete static_cast<TailCheckpoints*>(points); }

TailCheckpoints* ItemCheckpoints(ItemBase* item) {
  return item != nullptr && item->state != nullptr ? static_cast<TailCheckpoints*>(item->state->tailCheckpoints)
                                                   : nullptr;
}

ParsedItem* OutputRecordsOf(OperationState* s) { return s->item->state->outputRecords; }

void TakeWriterState(const RecordWriter& writer, std::uint8_t* into) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(static_cast<const RecordWriterFields*>(&writer));
  for (const WriterPart& part : kWriterParts) {
    std::memcpy(into, bytes + part.offset, part.size);
    into += part.size;
  }
}

bool SameWriterState(const RecordWriter& writer, const std::uint8_t* state) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(static_cast<const RecordWriterFields*>(&writer));
  for (const WriterPart& part : kWriterParts) {
    if (std::memcmp(state, bytes + part.offset, part.size) != 0) return false;
    state += part.size;
  }
  return true;
}

void PutWriterState(const std::uint8_t* state, RecordWriter* writer) {
  auto* bytes = reinterpret_cast<std::uint8_t*>(static_cast<RecordWriterFields*>(writer));
  for (const WriterPart& part : kWriterParts) {
    std::memcpy(bytes + part.offset, state, part.size);
    state += part.size;
  }
}

// The column definitions of depth 0. Outside tables (depth 0) the deeper
// ones are clear: a table's end clears those of its depth; depth 0 gets
// them only from cells outside tables, which the writer keeps only while
// repairing.
bool ColumnsClear(const RecordWriter& writer) { return writer.columnDefinitions.DepthClear(0); }

std::uint32_t Fill(const RecordWriter& writer) {
  return static_cast<std::uint32_t>(writer.writePosition - writer.segmentStart);
}

bool SameClause(const ClauseWalk& a, const ClauseWalk& b) {
  return a.occurrenceCount == b.occurrenceCount && a.done == b.done && a.insideOpen == b.insideOpen &&
         a.resumeAt == b.resumeAt && std::memcmp(a.depthsAtMatch, b.depthsAtMatch, sizeof a.depthsAtMatch) == 0 &&
         std::memcmp(&a.runFontId, &b.runFontId, sizeof a.runFontId) == 0 && a.elementOpen == b.elementOpen;
}

// The walk fields that steer the dispatch of the next record (the record
// ordinal and signatures only count and name what went before).
bool SameWalk(const RecordWalk& a, const RecordWalk& b) {
  return a.currentClause == b.currentClause && a.lastSatisfiedClause == b.lastSatisfiedClause &&
         a.hotspotDepth == b.hotspotDepth && a.layerDepth == b.layerDepth && a.tableDepth == b.tableDepth &&
         a.groupDepth == b.groupDepth && std::memcmp(a.groupStack, b.groupStack, sizeof a.groupStack) == 0 &&
         a.spanOpen == b.spanOpen && a.tableStartPending == b.tableStartPending &&
         a.targetActive == b.targetActive && a.stopDispatch == b.stopDispatch;
}

void Take(OperationState* s, TailCheckpoint* point) {
  TakeWriterState(s->writer, point->writer);
  point->fill = Fill(s->writer);
  point->lastWritten = LastWrittenSignature;
  point->walk = s->walk;
  point->clause = TakeClause(*s->walk.firstClause);
  std::memcpy(point->lastTextRun, s->item->state->lastTextRun, sizeof point->lastTextRun);
}

bool SameBytes(const RecordNode* a, const RecordNode* b) {
  return a != nullptr && b != nullptr && a->signature == b->signature && a->length == b->length &&
         std::memcmp(a->data, b->data, a->length) == 0;
}

// The state before `node` is the checkpoint's, and the output ends with the
// record the chain holds before it.
bool MeetsCheckpoint(OperationState* s, const TailCheckpoint& point, RecordNode* node) {
  const RecordSessionState* session = RecordSessionOf(s->session);
  return session != nullptr && session->pending.count == 0 && session->markNewRecords == 0 && RepairMode == 0 &&
         s->writer.importContext == nullptr && s->skipThrough == 0 && s->copyFrom == 0 &&
         point.lastWritten == LastWrittenSignature && point.fill == Fill(s->writer) &&
         SameBytes(OutputRecordsOf(s)->lastRecord, node->previous) && SameWalk(point.walk, s->walk) &&
         SameClause(point.clause, TakeClause(*s->walk.firstClause)) && SameWriterState(s->writer, point.writer) &&
         ColumnsClear(s->writer);
}

// The spliced tail keeps its numbers: the output learns what to add to
// them (NumberRecords), so that a run costs what it writes, not the length
// of the tail. Only the nodes before the input's own pending renumbering,
// if any, are moved on here.
void LeaveTailNumbers(TailWatch* watch, ParsedItem* input, ParsedItem* output, RecordNode* node) {
  const std::uint32_t shift = watch->outputBefore->recordNumber + 1 - node->recordNumber;
  watch->inputNumbers = input->renumber.Take();
  RecordNode* ahead = watch->inputNumbers.from;
  watch->shift = shift;
  watch->shiftedUpTo = nullptr;
  watch->shiftedNodes = false;
  output->renumber = PendingNumbers{node, shift, output->currentSegment};
  if (ahead == nullptr || ahead == node) return;
  // The nodes before `ahead` carry their positions in the input.
  RecordNode* n = node;
  for (; n != nullptr && n != ahead; n = n->next) n->recordNumber += shift;
  watch->shiftedNodes = true;
  watch->shiftedUpTo = n;
  output->renumber.from = n;
  output->renumber.shift = watch->inputNumbers.shift + shift;
}

// A dropped splice: the input's numbers as they were.
void RestoreTailNumbers(TailWatch* watch, ParsedItem* input, ParsedItem* output) {
  if (watch->shiftedNodes)
    for (RecordNode* n = watch->first; n != nullptr && n != watch->shiftedUpTo; n = n->next)
      n->recordNumber -= watch->shift;
  input->renumber = watch->inputNumbers;
  output->renumber = PendingNumbers{};
}

// Past the first few (in chain order), every other point goes. `first`
// says where the chain's first point lies: at the start or at the end.
void Thin(TailCheckpoint* points, int* count, bool firstAtEnd) {
  const int n = *count;
  if (n <= kKeptFirst) return;
  if (!firstAtEnd) {
    int kept = kKeptFirst;
    for (int i = kKeptFirst; i < n; i += 2) points[kept++] = points[i];
    *count = kept;
    return;
  }
  int kept = 0;
  for (int i = 0; i < n - kKeptFirst; i += 2) points[kept++] = points[i];
  for (int i = n - kKeptFirst; i < n; ++i) points[kept++] = points[i];
  *count = kept;
}

// Adds a point before the set's first one.
void PushFront(TailCheckpoints* set, const TailCheckpoint& point) {
  if (set->count == kMaxCheckpoints) Thin(set->points, &set->count, true);
  set->points[set->count++] = point;
}

}  // namespace

void DropTailCheckpoints(ItemBase* item) {
  if (TailCheckpoints* points = ItemCheckpoints(item)) {
    delete points;
    item->state->tailCheckpoints = nullptr;
  }
}

void FreeTailWatch(OperationState* s) {
  if (s->tailWatch == nullptr) return;
  if (s->tailWatch->result != s->tailWatch->carried) delete s->tailWatch->result;
  delete s->tailWatch->carried;
  delete s->tailWatch;
  s->tailWatch = nullptr;
}

void BeginTailWatch(OperationState* s) {
  FreeTailWatch(s);
  ItemBase* item = s->item;
  TailCheckpoints* carried = ItemCheckpoints(item);
  if (carried != nullptr) item->state->tailCheckpoints = nullptr;
  ParsedItem* input = s->records;
  ParsedItem* output = item != nullptr && item->state != nullptr ? item->state->outputRecords : nullptr;
  if (!EverythingElementRun(s, kInsertBefore) || input == nullptr || output == nullptr ||
      output->firstRecord != nullptr || s->resumed != 0 || s->current != input->firstRecord) {
    delete carried;
    return;
  }
  auto* watch = new (std::nothrow) TailWatch;
  if (watch == nullptr) {
    delete carried;
    return;
  }
  // Checkpoints of another chain, another chunk or another item setting
  // say nothing about this one.
  if (carried != nullptr && (carried->serial != input->spliceSerial || carried->chunk != s->chunk ||
                             carried->last == nullptr || carried->last->next != nullptr ||
                             carried->imageDataItem != item->state->imageDataItem ||
                             carried->dropSpans != item->state->dropSpans)) {
    delete carried;
    carried = nullptr;
  }
  // The output takes the input's arena now, so that the records it writes
  // go on filling the input's last block, and a spliced tail lies in its
  // own arena. A chain whose arena holds more dead records than live ones
  // is rewritten whole, into an arena of its own, instead.
  if (carried != nullptr && carried->deadRecords <= carried->records && output->arena == nullptr) {
    AdoptArena(output, input);
    watch->adopted = true;
  } else {
    delete carried;
    carried = nullptr;
  }
  watch->carried = carried;
  watch->cursor = carried != nullptr ? carried->count - 1 : -1;
  s->tailWatch = watch;
}

bool TailSpliceArmed(const OperationState* s) {
  return s->tailWatch != nullptr && s->tailWatch->carried != nullptr;
}

bool SpliceTailAt(OperationState* s, RecordNode* node) {
  TailWatch* watch = s->tailWatch;
  TailCheckpoints* carried = watch->carried;
  if (carried == nullptr || watch->first != nullptr) return false;
  if (watch->cursor < 0 || carried->points[watch->cursor].node != node) return false;
  {
    const TailCheckpoint& point = carried->points[watch->cursor];
    // Past the first record the element is written: what remains is copying.
    if (s->recordNumber == 0 || node->previous == nullptr || !MeetsCheckpoint(s, point, node)) {
      --watch->cursor;
      return false;
    }
    ParsedItem* input = s->records;
    ParsedItem* output = OutputRecordsOf(s);
    RecordNode* last = carried->last;
    watch->first = node;
    watch->last = last;
    watch->inputBefore = node->previous;
    watch->outputBefore = output->lastRecord;
    watch->carriedFrom = watch->cursor;
    node->previous->next = nullptr;
    input->lastRecord = node->previous;
    node->previous = output->lastRecord;
    output->lastRecord->next = node;
    output->lastRecord = last;
    LeaveTailNumbers(watch, input, output, node);
    // The writer, the walk and the item as after the chain's last record.
    const TailCheckpoint& end = carried->end;
    // The run's own counters (droppedRecords among them) are not part of it.
    PutWriterState(end.writer, &s->writer);
    LastWrittenSignature = end.lastWritten;
    const RecordWalk walk = s->walk;
    s->walk = end.walk;
    s->walk.processors = walk.processors;
    s->walk.owner = walk.owner;
    s->walk.singleElement = walk.singleElement;
    s->walk.currentNode = last;
    PutClause(end.clause, s->walk.firstClause);
    std::memcpy(s->item->state->lastTextRun, end.lastTextRun, sizeof end.lastTextRun);
    watch->lastCopy = last;
    watch->end = end;
    SplicedRunCount.fetch_add(1, std::memory_order_relaxed);
    s->current = nullptr;
    return true;
  }
}

void BeforeWatchedStep(OperationState* s, RecordNode*) {
  TailWatch* watch = s->tailWatch;
  ParsedItem* output = OutputRecordsOf(s);
  watch->outputLast = output->lastRecord;
  watch->segment = output->currentSegment;
  watch->dropped = s->writer.droppedRecords;
  const bool regionStart = watch->sinceCheckpoint == kNoRegion && watch->walked >= watch->nextStartAt;
  watch->due = (regionStart || (watch->sinceCheckpoint != kNoRegion && watch->sinceCheckpoint >= kSpacing)) &&
               s->writer.tableDepth == 0 && s->item->state->emptyRunAppended == 0 && ColumnsClear(s->writer);
  if (!watch->due) return;
  Take(s, &watch->dueState);
  // Where records are seldom copied, a region starts at most every few
  // records: each start costs a look at the whole writer.
  if (regionStart) watch->nextStartAt = watch->walked + kRegionStartGap;
}

void AfterWatchedStep(OperationState* s, RecordNode* node, Status status) {
  TailWatch* watch = s->tailWatch;
  ParsedItem* output = OutputRecordsOf(s);
  RecordNode* out = output->lastRecord;
  ++watch->walked;
  // Copied: one record out, the same bytes, nothing else changed.
  const bool copied = status == 0 && out != nullptr && out != watch->outputLast &&
                      out->previous == watch->outputLast && output->currentSegment == watch->segment &&
                      s->writer.droppedRecords == watch->dropped && s->item->state->emptyRunAppended == 0 &&
                      SameBytes(out, node);
  if (!copied) {
    watch->freshCount = 0;
    watch->sinceCheckpoint = kNoRegion;
    watch->lastCopy = nullptr;
    return;
  }
  watch->lastCopy = out;
  if (watch->due) {
    watch->dueState.node = out;
    if (watch->freshCount == kFreshMax) Thin(watch->fresh, &watch->freshCount, false);
    watch->fresh[watch->freshCount++] = watch->dueState;
    watch->sinceCheckpoint = 0;
  }
  // A region opens only with a checkpoint.
  if (watch->sinceCheckpoint != kNoRegion) ++watch->sinceCheckpoint;
}

void EndWatchedWalk(OperationState* s) {
  TailWatch* watch = s->tailWatch;
  if (watch == nullptr || watch->first != nullptr || watch->lastCopy == nullptr) return;
  Take(s, &watch->end);
}

void SettleTailSplice(OperationState* s, bool committed) {
  TailWatch* watch = s->tailWatch;
  if (watch == nullptr || s->item == nullptr || s->item->state == nullptr) return;
  ParsedItem* input = s->item->state->records;
  ParsedItem* output = s->item->state->outputRecords;
  if (!committed) {
    if (watch->first != nullptr && output != nullptr) {
      // The tail goes back to the input as it stood.
      watch->outputBefore->next = nullptr;
      output->lastRecord = watch->outputBefore;
      watch->inputBefore->next = watch->first;
      watch->first->previous = watch->inputBefore;
      input->lastRecord = watch->last;
      RestoreTailNumbers(watch, input, output);
    }
    if (watch->adopted) AdoptArena(input, output);
    watch->first = nullptr;
    watch->adopted = false;
    watch->lastCopy = nullptr;
    return;
  }
  if (watch->lastCopy == nullptr || output == nullptr || output->lastRecord != watch->lastCopy) {
    watch->lastCopy = nullptr;
    return;
  }
  // The carried points from the splice on stand for the new chain; this
  // run's go before them.
  TailCheckpoints* set = watch->carried;
  if (set == nullptr) set = new (std::nothrow) TailCheckpoints;
  if (set == nullptr) return;
  set->count = watch->first != nullptr ? watch->carriedFrom + 1 : 0;
  for (int i = watch->freshCount - 1; i >= 0; --i) PushFront(set, watch->fresh[i]);
  const std::uint32_t dead = watch->carried != nullptr ? watch->carried->deadRecords : 0;
  const std::uint32_t inputRecords = watch->carried != nullptr ? watch->carried->records : 0;
  set->chunk = s->chunk;
  set->imageDataItem = s->item->state->imageDataItem;
  set->dropSpans = s->item->state->dropSpans;
  set->end = watch->end;
  set->last = output->lastRecord;
  set->records = LastRecordNumber(output);
  // Nodes the output left behind in the arena it took.
  set->deadRecords = !watch->adopted ? 0 : dead + (watch->first != nullptr ? watch->walked : inputRecords);
  watch->result = set;
  watch->carried = nullptr;
}

bool SplicedKeepsValues(OperationState* s, StoredValues* stored) {
  const TailWatch* watch = s->tailWatch;
  ParsedItem* input = s->records;
  ParsedItem* output = OutputRecordsOf(s);
  if (watch == nullptr || watch->first == nullptr || input == nullptr || output == nullptr || stored->starts.empty() ||
      stored->starts.front() != input->firstRecord)
    return false;
  // The input holds the records before the splice alone; the starts among
  // them come first.
  std::size_t next = 0;
  RecordNode* out = output->firstRecord;
  for (const RecordNode* in = input->firstRecord; in != nullptr; in = in->next, out = out->next) {
    if (out == nullptr || out == watch->first || !SameBytes(in, out)) return false;
    if (next < stored->starts.size() && stored->starts[next] == in) stored->starts[next++] = out;
  }
  return out == watch->first;
}

void FinishTailWatch(OperationState* s, Status status) {
  TailWatch* watch = s->tailWatch;
  if (watch == nullptr) return;
  ItemBase* item = s->item;
  TailCheckpoints* set = watch->result;
  ParsedItem* records = item != nullptr && item->state != nullptr ? item->state->records : nullptr;
  if (status == 0 && set != nullptr && records != nullptr && set->count > 0 && records->lastRecord == set->last) {
    DropTailCheckpoints(item);
    set->serial = NextSpliceSerial();
    records->spliceSerial = set->serial;
    item->state->tailCheckpoints = set;
    item->state->freeTailCheckpoints = &FreeCheckpoints;
    watch->result = nullptr;
  }
  FreeTailWatch(s);
}

}  // namespace vorta
