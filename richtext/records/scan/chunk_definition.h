// Chunk definitions: the text with which a script names a part of a
// rich-text item ("Table 2", "Inside Section 1", "Text 'Total' 3",
// "Table 1; Row 2; Column 3", "Everything"), parsed into a list of clauses.
//
// Grammar of one clause (clauses are separated by ";"):
//   [relation] kind [match word] ['text'] [ranges]
// relation: Contains (or none), Inside, Outside, Before, After,
// Start[s] [With], End[s] [With]; a clause beginning with Everything names
// the whole item. Keywords are case-insensitive prefixes ("ROWS" is ROW).
// A quoted text (' " or |) may hold ";"; the definition is written in the
// host set and its match texts are held in the platform set. Ranges: "*" (every occurrence) or
// "n", "n-m" joined by ",". ChunkDefinitionText prints a list back in one
// canonical form, which parses to the same clauses.
//
// The list is owned by its holder and released with FreeElementSpecList.
// Clauses come from the session's tracked memory.
#pragma once

#include <cstdint>

#include "foundation/elements/fonts/fontspec.h"
#include "foundation/elements/names/element_kinds.h"

namespace vorta {

struct KeldoSession;

enum class ClauseRelation : std::uint16_t {
  Everything = 1,  // the whole item
  Contains = 2,    // the element itself (no relation word)
  Inside = 3,      // its content without its framing records
  Outside = 4,     // the records around such elements
  Before = 5,      // from the start of the item up to the element
  After = 6,       // from just after the element to the end
  StartsWith = 7,  // from the element's first record to the end
  EndsWith = 8,    // from the start through the element's last record
};

enum class TextMatchMode : std::uint16_t {
  None = 0,
  Equals = 1,     // a quoted text alone: equal, case ignored
  Starts = 2,
  Ends = 3,
  Substring = 4,
  Event = 5,      // used by the record-range searches only
  Id = 6,         // the id attribute equals it exactly
  Name = 7,       // the name attribute (a table's name) equals it exactly
  Font = 8,       // the run's font matches the quoted font specification
  NotFont = 9,
};

constexpr std::uint32_t kMaxClauseRanges = 100;
constexpr std::uint32_t kMaxDefinitionLength = 4095;
constexpr std::uint32_t kMaxOrdinal = 0x7FFFFFFF;  // the largest ordinal a range may name

struct ElementSpecClause {
  ClauseRelation relation = ClauseRelation::Contains;
  ElementKind kind = ElementKind::Everything;
  std::uint32_t rangeCount = 0;  // 0: every occurrence
  std::uint32_t rangeStart[kMaxClauseRanges] = {};  // ordinals count from 1
  std::uint32_t rangeEnd[kMaxClauseRanges] = {};    // not above the start: the start alone
  char* text = nullptr;          // owned, case kept, null when none: in the platform set (a font
                                 // specification as written)
  TextMatchMode matchMode = TextMatchMode::None;
  // Filled by the engine before a walk from `text` for the font modes.
  ParsedFontSpec fontSpec;
  FontSpecMask fontMask;
  ElementSpecClause* next = nullptr;  // definition order

  // Walk state: zero after parsing, reset by the engine before each walk.
  std::uint32_t occurrenceCount = 0;  // ordinal of the last element counted
  std::uint32_t done = 0;             // a Before or Ends With clause passed for good
  std::uint32_t insideOpen = 0;       // the framing record of an Inside element was met
  std::uint32_t resumeAt = 0;         // record ordinal at which a waiting clause goes on; 0 none
  std::int32_t hotspotDepthAtMatch = 0;
  std::int32_t layerDepthAtMatch = 0;
  std::int32_t tableDepthAtMatch = 0;
  std::int32_t groupDepthAtMatch = 0;
  FontId runFontId;                   // the run that started a StylizedText element
  // Outside, After and Ends With: an element of the clause has started and
  // its end is being looked for (depths above taken at its start).
  std::uint32_t elementOpen = 0;
  ElementSpecClause* chainNext = nullptr;  // the execution chain (chunk list, then sub-definition)
  ElementSpecClause* chainPrev = nullptr;
};

// Why a definition was refused.
enum class DefinitionFault : std::uint16_t {
  None = 0,
  NoBlank,          // a clause without a blank that is not Everything (also a blank-only clause)
  UnknownKind,      // a kind word that matches no keyword
  RowOutsideTable,  // Row or Column without a Contains Table, Row or Column clause before it
  TooLong,          // more than 4,095 characters
  TooManyRanges,    // more than 100 ranges in a clause
  NumberOutOfRange, // an ordinal above kMaxOrdinal or below zero
  BadText,          // a quoted text that is not well-formed host text
  NoMemory,
};

// Parses a definition into a new clause list. `parent` is the clause before
// the first new one (the last clause of a chunk when the text is relative to
// it), or null. `singleOut` (may be null) receives 1 when every clause is a
// Contains clause naming one ordinal, else 0. Null for an empty definition
// (fault None, single 1) and for an invalid one (fault set).
ElementSpecClause* ParseElementSpec(KeldoSession* session, const ElementSpecClause* parent, const char* definition,
                                    std::uint32_t* singleOut, DefinitionFault* fault = nullptr);

// Releases every clause of a list in `next` order, each text first. A null
// list does nothing.
void FreeElementSpecList(KeldoSession* session, ElementSpecClause* list);

// Whether ordinal n passes the clause's ranges: every n without ranges;
// else n within one of the ranges, where a range whose end is not above its
// start holds its start alone.
bool OrdinalInRanges(const ElementSpecClause& clause, std::uint32_t n);

// The last clause of a list (null for null).
ElementSpecClause* LastClause(ElementSpecClause* list);

}  // namespace vorta
