// The saved walk: a run that appends after the whole item ("Everything")
// walks every record only to copy it and to learn the state at the item's
// end. That state is saved with the item when the run ends, and the next
// such run over the same chain starts from it: the records the saved walk
// covered move to the new output as they are, and only the records written
// after it are walked (and moved when the writer keeps them unchanged).
//
// A walk is saved only when the output holds exactly the records walked,
// unchanged, so that walking the new chain would give the same state; it
// is taken only by a run of the same chunk, over the same chain, whose
// last covered record is as it was, or by a run over an ordinal chunk whose
// element lies after the covered records (ResumeBeforeOrdinal), which
// leaves it saved. Any other run that writes drops it.
#pragma once

#include "platform/core/status.h"
#include "richtext/engine/walk/op_state.h"

namespace vorta {

struct SavedWalk;

// The walk fields of a run's clause: what a resumed or spliced walk puts
// back.
struct ClauseWalk {
  std::uint32_t occurrenceCount = 0;
  std::uint32_t done = 0;
  std::uint32_t insideOpen = 0;
  std::uint32_t resumeAt = 0;
  std::int32_t depthsAtMatch[4] = {};  // hotspot, layer, table, group
  FontId runFontId;
  std::uint32_t elementOpen = 0;
};
ClauseWalk TakeClause(const ElementSpecClause& clause);
void PutClause(const ClauseWalk& walk, ElementSpecClause* clause);

// Whether the run writes one element before (kInsertBefore) or after
// (kAppendAfter) an "Everything" chunk, with no step of its own for the
// records around it: they pass through the writer unchanged or not.
bool EverythingElementRun(OperationState* state, std::uint32_t mode);
// Whether the run is one whose walk may be saved and resumed: an element
// appended after an "Everything" chunk whose records pass unchanged.
bool ResumableRun(OperationState* state);
// Starts the run from the item's saved walk: true when it did (the state's
// `current` is the first record after the saved walk); false, with the saved
// walk dropped, when the full walk must run.
bool ResumeSavedWalk(OperationState* state);
// Starts a run over an ordinal chunk (a Locate or an AppendRow whose
// first clause names an element by ordinal, "Table 7") from the saved walk,
// when the element lies after the covered records: the walk's nesting and
// the element count there are the saved walk's tally; a run that writes
// moves the covered records to its output as written. True when it did;
// false leaves the saved walk (and asks the next saved walks to count the
// clause's kind). The saved walk stays the item's after such a run.
bool ResumeBeforeOrdinal(OperationState* state);
// Counts, from the first record, what a walk that may be saved tallies
// (richtext/engine/walk/start_tally.h); a resumed walk goes on with the saved
// tally instead.
void BeginStartTally(OperationState* state);
// Before a run that started from an ordinal resume copies records: the
// writer's saved definitions become the ones a run that copies everything
// at that point would have saved.
void SettleLazyCopy(OperationState* state);
// The number of the record before the run's input chain: the covered
// records' count on a resumed run, else 0.
std::uint32_t FirstRecordNumber(const OperationState* state);
// The run's definition in force and highest definition id over the whole
// chain: on a resumed run, the saved walk's and the rest of the chain's.
void LoadRunPab(OperationState* state);
// At the end of the walk, before the element is written: keeps the state
// for saving (a resumed run, or a full run whose output matches its input).
Status CaptureWalk(OperationState* state);
// The item's records are one chain again (a resumed run committed its
// output or gave the input its nodes back).
void JoinSplitChain(ItemBase* item);
// At the commit of a resumed run: the item's chain was last written to
// `stored` and every value but the last still holds records the run moved
// to its output as they were (the covered records, of which only the last
// may have changed).
bool ResumedKeepsValues(const OperationState* state, const StoredValues& stored);
// A failed resumed run, before its output is freed: the input gets back
// the nodes the run moved to the output, in their order, and its arena.
void UndoResume(OperationState* state);
// After the run: a captured walk becomes the item's saved walk when the run
// succeeded; otherwise it is dropped.
void FinishSavedWalk(OperationState* state, Status status);
// The definitions of the run's input (the item's chain as the run found
// it) and, with `withOutput`, of what the run's output holds so far; on a
// resumed run the saved walk's count stands for the covered records.
DefinitionIds RunDefinitionIds(const OperationState* state, bool withOutput);
// Drops the item's saved walk.
void DropSavedWalk(ItemBase* item);
// Frees a walk captured but not saved (the state's end).
void FreeCapturedWalk(OperationState* state);

}  // namespace vorta
