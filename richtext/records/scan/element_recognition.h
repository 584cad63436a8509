// Element recognition: whether a record starts an element that satisfies a
// clause of a chunk definition (kind, ordinal, text, id, name or font), and
// whether a record ends the element the clause matched. The record-run
// dispatch applies both to each record of a walk; the element kinds' start,
// end and framing records come from the descriptor table.
#pragma once

#include <cstdint>

#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/scan/record_walk.h"

namespace vorta {

// 1 when the record satisfies the clause (under Inside: lies inside its
// element), else 0. *singleOut: the matched element is this record alone.
// Counts the clause's occurrences as a side effect.
std::uint32_t MatchClauseStart(ElementSpecClause* clause, const std::uint8_t* record, std::uint16_t signature,
                               std::uint16_t previousSignature, std::uint32_t* singleOut, const RecordWalk* walk);

// 1 when the record ends the clause's element, else 0. *countedOut: the
// answer was subject to the clause's ranges; *endedBeforeOut: the element
// ended before this record, which is not part of it. `startedHere`: this
// record has just started an element of the clause.
std::uint32_t MatchClauseEnd(ElementSpecClause* clause, const std::uint8_t* record, std::uint16_t signature,
                             std::uint16_t previousSignature, std::uint32_t* countedOut,
                             std::uint32_t* endedBeforeOut, std::uint32_t startedHere, const RecordWalk* walk);

// Whether the record closes the hotspot or layer that the element of `c`
// lies in (the depths taken when it started): a paragraph inside a section
// ends with the section, since nothing after that end belongs to it. The
// hotspot end of a section's group is the one its group's END follows; the
// END, or a hotspot end of no group, leaves the depth below the element's.
bool LeavesContainerOf(const ElementSpecClause& c, std::uint16_t signature, const RecordWalk& walk);

// Whether a record (after `prev`) ends an element of a kind that ends like a
// paragraph, the record itself left out. A span's end ends one too, taken.
// (Inline: the dispatch asks at every record of such a target.)
constexpr bool ParagraphEndsAt(std::uint16_t s, std::uint16_t prev) {
  return s == SigParagraph || (s == SigPabReference && prev != SigParagraph && prev != SigPabDefinition) ||
         IsTableCellSignature(s) || IsTableEndSignature(s) || IsTableBeginSignature(s) || s == SigTableExtension;
}

}  // namespace vorta
