// richtext/engine/walk/:
// The operation walk: the run's state, preparation, the record walk and its
// resume and tail splice, the per-record processor, the boundary entries
// and the pieces every step writes with, and the few builder and
// body-insertion pieces the walk itself calls. It picks each operation's
// case and boundary steps from the catalogues the engine's last folder
// installs (engine_catalogues.h: installed once when the library starts,
// kept until the process ends). The run-wide switch and counters
// (engine_seams.h) are process-wide: tests and benchmarks set the switch,
// the counters count from the process's start.
//
// One operation run over the record chain of one rich-text item, and the
// walk callback of its records.
//
// RunOperationOverItem is the chunk class's operation runner: it makes the
// run's OperationState, prepares the operation, walks the item's records
// once (OnEachRecord for each), writes the new chain of a rewriting run
// through the state's writer and commits it to the item. A failed run
// drops the new chain; the item keeps its records.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "richtext/chunk/runner/operation_runner.h"
#include "richtext/engine/walk/op_state.h"

namespace vorta {

class KeldoRTChunk;
struct ElementSpecClause;
struct ParsedItem;

Status RunOperationOverItem(KeldoRTChunk* chunk, NoteHandle noteHandle, std::uint16_t opCode, std::uint32_t arg1,
                            std::uint32_t arg2, std::uint32_t arg3, std::uint32_t arg4, const char* text1,
                            const char* text2, ElementSpecClause* extraClauses, void* extra);

// Whether the chain holds a native bitmap that chunk_member::kConvertBitmaps
// would convert (one not behind a storage link); without one the run changes
// nothing.
bool HoldsConvertibleBitmap(const ParsedItem* chain);

// The walk's step for one record (memory form): counters, nesting,
// captures, dispatch, the record's processing inside a target.
Status OnEachRecord(const std::uint8_t* data, std::uint16_t signature, std::uint32_t length, OperationState* state);

// Gives the state's walk the engine's processors and the state as owner.
void AttachEngineWalk(OperationState* state);
// The walk from `current` to the end of the chain (or a step's status).
Status WalkRecords(OperationState* state);
// A rewriting run's tail: every record from copyFrom on, unchanged.
Status CopyTailRecords(OperationState* state);
// Steps of the run from the walk on: the walk, the tail copy, the end of
// records (walk::kEnd) as success, and a target still open closed with
// InsertElementsAfter on the item's text-run header template.
Status RunWalk(OperationState* state);
// The per-thread signature of the last record met; returns the old value.
std::uint16_t SwapLastRecordSignature(std::uint16_t value);

// Pass-through marker cleanup before internal operation 49: removes stray
// and empty pass-through markers, empty runs beside other runs and, when
// the item merges text, empty text-run groups next to text.
void CleanPassThroughMarkers(OperationState* state);

// Sort options (upper-cased): NUMERIC and REVERSE anywhere in the text.
using SortComparatorFn = std::int32_t (*)(const SortEntry* a, const SortEntry* b);
SortComparatorFn SelectSortComparator(const char* upperOptions);
// "WikiDelimiters=" of an option string: a value of exactly four
// characters gives the two delimiters; otherwise both stay empty.
void ReadWikiDelimiters(const char* options, char open[3], char close[3]);

}  // namespace vorta
