// Copies of windows of the run's own chain, as sorted placement makes one
// per unit: where each copy starts, and the rules that keep sorted
// paragraphs whole.
#pragma once

#include "platform/core/status.h"
#include "richtext/engine/walk/body_insert.h"

namespace vorta {

// Where a copy of `chain` starts: at the window's first record when the
// chain is the run's own (numbers, records and open tables before it are
// counted in `insertion`), else at the chain's first record. Null when the
// window lies past the chain's end.
RecordNode* FirstToCopy(const ParsedItem* chain, BodyInsertion& insertion);

// Asks for the first records of sorted entry `entry` ahead of its copy:
// sorted units lie anywhere in the chain, and each copy would otherwise
// wait on memory for them. Nothing before the window index is built.
void PrefetchSortedUnit(const OperationState* state, std::uint32_t entry);

// Whether the current record lies in the place of the entry placed last,
// after its first record: the target that began there goes on through it,
// as the collection over the same records found, and the sort drops it
// without matching it.
bool InsideSortedPlace(const OperationState* state);

// Whether the run sorts paragraphs (its target is of a paragraph kind).
bool SortsParagraphs(const OperationState* state);

// The start of a sorted paragraph, copied from `start` (the window's first
// record, numbered `number` + 1; the window ends at record `last`). Before
// the first unit, every paragraph definition of the sorted units is written
// once, so that no reference comes before its definition; the copy then
// leaves definitions out. A unit opens its paragraph with a paragraph
// record, except the first unit at the item's start, whose paragraph has
// none of its own: there the unit's paragraph record, if it has one, is set
// in `dropped`. 0, or the writer's failing status.
Status BeginParagraphUnit(OperationState* state, const RecordNode* start, std::uint32_t number, std::uint32_t last,
                          const RecordNode** dropped);

// A sort's copy of its window (rangeFirst to rangeLast) of the run's own
// chain, started from the window index; `paragraphUnits` as for
// BeginParagraphUnit. False, with nothing written, when the window does not
// start inside the chain; else `status` is 0 or the writer's failing status.
bool CopySortedWindow(OperationState* state, bool paragraphUnits, Status* status);

}  // namespace vorta
