// The walk of an operation over an item's record chain, as the record-run
// dispatch and the element tests see it: the execution chain of clauses,
// the current record, the nesting depths and the target state. The
// operation engine keeps one RecordWalk in its operation state and hands
// each target record to its three processors.
//
// Per record the engine calls BeginRecordStep (ordinal, previous signature,
// node, depths, span and table-start flags, RecordHandled cleared), then
// DispatchRecordByPosition unless stopDispatch is set, then processes the
// record itself when the target is active and the dispatcher did not.
#pragma once

#include <cstdint>

#include "platform/core/status.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {

struct FontTable;
struct RecordWalk;

// A processor of the engine: record data (memory form), signature, length.
using RecordProcessorFn = Status (*)(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                                     RecordWalk* walk);

struct RecordProcessors {
  RecordProcessorFn insertBefore = nullptr;  // a target begins at this record
  RecordProcessorFn process = nullptr;       // a record of the target
  RecordProcessorFn insertAfter = nullptr;   // a target ends at this record
};

constexpr std::uint32_t kGroupStackSize = 100;

struct RecordWalk {
  ElementSpecClause* firstClause = nullptr;
  ElementSpecClause* currentClause = nullptr;        // looked for next; null while all are satisfied
  ElementSpecClause* lastSatisfiedClause = nullptr;  // satisfied most recently
  // The chain's last clause when it contains elements that end like
  // paragraphs (set by BeginRecordWalk); else null.
  ElementSpecClause* paragraphClause = nullptr;
  std::uint32_t recordOrdinal = 0;                   // 1-based number of the current record
  std::uint16_t previousSignature = 0;               // 0 at the first record
  std::uint16_t currentSignature = 0;
  RecordNode* currentNode = nullptr;
  std::int32_t hotspotDepth = 0;  // depths already updated for the current record
  std::int32_t layerDepth = 0;
  std::int32_t tableDepth = 0;
  std::int32_t groupDepth = 0;
  std::uint16_t groupStack[kGroupStackSize] = {};  // begun signatures of the open BEGIN groups
  std::uint16_t spanOpen = 0;
  std::uint32_t tableStartPending = 0;  // a table's 0xFFFB was met; its table begin follows
  std::uint32_t targetActive = 0;
  std::uint32_t targetsBegun = 0;  // targets the walk has begun since BeginRecordWalk
  std::uint32_t recordHandled = 0;  // the dispatcher processed the current record itself
  std::uint32_t stopDispatch = 0;
  std::uint32_t singleElement = 0;  // the chunk's single-element flag
  // Set by the engine for one record: an earlier walk of the same chain
  // with the same definition began a target at it. A lone paragraph clause
  // whose target ends there then starts the next without its start test.
  std::uint32_t startKnown = 0;
  const RecordProcessors* processors = nullptr;  // null: every call fails (the engine sets its own)
  void* owner = nullptr;                         // the engine's operation state
};

// Links the chunk's clauses and then the sub-definition's (either may be
// null) into one execution chain by chainNext/chainPrev, clears the walk
// fields of the chunk's clauses and the counts of the sub-definition's, and
// fills fontSpec/fontMask of the chunk's Font and NotFont clauses with a
// text from ParseFontSpec. Returns the first clause of the chain.
ElementSpecClause* BuildExecutionChain(ElementSpecClause* chunkList, ElementSpecClause* subList,
                                       const FontTable* fonts);

// Starts a walk over the chain: first, current and paragraph clause, depths
// and flags cleared. The processors, owner and single-element flag stay as set.
void BeginRecordWalk(RecordWalk* walk, ElementSpecClause* first);

// The records that open or close a group, hotspot, table or span: every
// other record leaves the walk's nesting as it is.
constexpr bool ChangesNesting(std::uint16_t s) {
  switch (s) {
    case SigBegin:
    case SigEnd:
    case SigHotspotBegin:
    case SigHotspotBeginOld:
    case SigHotspotEnd2:
    case SigHotspotEnd3:
    case SigTableExtension:
    case SigTableBegin:
    case SigTableBegin2:
    case SigTableEnd:
    case SigTableEnd2:
    case SigSpan:
      return true;
    default:
      return false;
  }
}

// BeginRecordStep's part for a record of ChangesNesting: the depths, the
// group stack, the span and table-start flags.
void StepRecordNesting(RecordWalk* walk, RecordNode* node);

// The per-record bookkeeping before dispatch: raises the ordinal, sets the
// previous and current signature and node, updates the depths and the group
// stack, the span and table-start flags, and clears recordHandled. Inline:
// most records change no nesting.
inline void BeginRecordStep(RecordWalk* walk, RecordNode* node) {
  const std::uint16_t s = node->signature;
  ++walk->recordOrdinal;
  walk->previousSignature = walk->currentSignature;
  walk->currentSignature = s;
  walk->currentNode = node;
  walk->recordHandled = 0;
  // The table-start announcement lasts through the table begin after it.
  if (walk->tableStartPending != 0 && (IsTableBeginSignature(walk->previousSignature) || IsTableCellSignature(s)))
    walk->tableStartPending = 0;
  if (ChangesNesting(s)) StepRecordNesting(walk, node);
}

// The begun signature on top of the group stack; 0 outside any group (or
// deeper than the stack holds). Inline: the element tests ask at every record.
inline std::uint16_t GroupTop(const RecordWalk& walk) {
  if (walk.groupDepth <= 0 || walk.groupDepth > static_cast<std::int32_t>(kGroupStackSize)) return 0;
  return walk.groupStack[walk.groupDepth - 1];
}

// What a walk without a processor answers (lib::kNotBuilt).
Status NoProcessor(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, RecordWalk* walk);

// Calls a processor: the walk's, or the engine's pending entry. Inline:
// the walk calls one at every record of its targets.
inline Status CallInsertBefore(RecordWalk* walk, const std::uint8_t* record, std::uint16_t signature,
                               std::uint32_t length) {
  RecordProcessorFn fn = walk->processors != nullptr ? walk->processors->insertBefore : nullptr;
  ++walk->targetsBegun;
  return (fn != nullptr ? fn : NoProcessor)(record, signature, length, walk);
}
inline Status CallProcess(RecordWalk* walk, const std::uint8_t* record, std::uint16_t signature,
                          std::uint32_t length) {
  RecordProcessorFn fn = walk->processors != nullptr ? walk->processors->process : nullptr;
  return (fn != nullptr ? fn : NoProcessor)(record, signature, length, walk);
}
inline Status CallInsertAfter(RecordWalk* walk, const std::uint8_t* record, std::uint16_t signature,
                              std::uint32_t length) {
  RecordProcessorFn fn = walk->processors != nullptr ? walk->processors->insertAfter : nullptr;
  return (fn != nullptr ? fn : NoProcessor)(record, signature, length, walk);
}

}  // namespace vorta
