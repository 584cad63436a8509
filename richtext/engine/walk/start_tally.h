// What a walk that may be saved learns besides its own state, for the runs
// over an ordinal chunk ("Table 7") that start from the saved walk instead
// of the item's first record.
//
// Such a run walks the records before its element only to count elements
// and to track the nesting and the paragraph definition in force; it writes
// them unchanged. The saved walk's records stand for those when the run's
// element lies after them: what the run would have counted and carried
// there is kept here, stepped along the appending runs.
#pragma once

#include <cstdint>

#include "foundation/elements/names/element_kinds.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/scan/chunk_definition.h"

namespace vorta {

// Kinds counted per item at most (the ones its ordinal chunks asked for).
constexpr std::uint32_t kTalliedKinds = 4;

struct StartTally {
  std::uint32_t active = 0;  // the run steps it (a walk it may save)
  // The element starts of each kind, as the start test of a lone Contains
  // clause of the kind counts them.
  std::uint32_t kindCount = 0;
  ElementKind kinds[kTalliedKinds] = {};
  std::uint32_t starts[kTalliedKinds] = {};
  // The signature of the last BEGIN or END record: after a BEGIN, a start
  // test looks ahead past the records counted, so the counts do not stand.
  std::uint16_t lastGroup = 0;
  // A span region as a walk outside any target sees it (a target's own
  // walk opens none).
  std::uint16_t spanOpen = 0;
  // Tables open, as a run that only reads counts them in its writer, and
  // as the copy of a window of the run's own chain counts them.
  std::int32_t readTableDepth = 0;
  std::uint8_t copiedTablesOpen = 0;
  // The paragraph definition and reference a run that writes nothing yet
  // takes from the records (the writer's own tables do not hold them back).
  std::uint8_t pab[kPabMemorySize] = {};
  std::uint8_t pabReference[4] = {};
  // The clause the start tests count with.
  ElementSpecClause probe;
};

}  // namespace vorta
