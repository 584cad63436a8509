// Record-range searches: the next element of a chunk's item relative to a
// range of record numbers (such as the range the chunk occupies). The chunk
// methods that step to the next element or look one up by name or text run
// a chunk operation that leaves the range in the session state, then one of
// these.
//
// Record numbers count the item's records from 1 in reading order across
// all items of the field's name, as the record chain numbers its nodes.
#pragma once

#include <cstdint>

#include "foundation/elements/fonts/fontspec.h"
#include "foundation/elements/names/element_kinds.h"
#include "richtext/records/scan/text_search.h"

namespace vorta {

struct ItemBase;

// The kind of the first element that begins strictly between first and
// last (within non-zero; last 0: no upper bound) or after last (within 0),
// read from the item's stored values; Everything when none. The number of
// the record it stopped at (the item's record count when nothing was found)
// goes into *firstRecordOut, the session state's first record number; a
// failed read leaves it alone and gives Everything.
ElementKind GetElementKindInRange(ItemBase* item, std::uint32_t within, std::uint32_t first, std::uint32_t last,
                                  std::uint32_t* firstRecordOut);

// The ordinal among the item's tables (kind 1), buttons (3) or layers (29)
// of the first one tried in range (first..last, or after last) whose HTML id
// (for buttons: caption) matches `text` under the match mode (0 any, 1
// whole, 2 starts, 3 ends, 4 holds) and the chunk's search settings; 0 when
// none, for first or last 0, and for other kinds. `spare` is not read.
std::uint16_t FindElementInRecordRange(ItemBase* item, const TextSearchSettings& settings, std::uint32_t within,
                                       std::uint32_t first, std::uint32_t last, const char* text,
                                       std::uint16_t textLength, std::uint16_t matchMode, ElementKind kind,
                                       std::uint32_t spare);

// The ordinal among the item's text elements of the first text run in range
// whose font (the pending 0xFFC3 font, else its own; with its text group's
// colour) matches the second specification of the pair and whose text
// matches under modes 1 to 4 (modes 5, 8 and 9 take any text); 0 when none
// and for first or last 0.
std::uint16_t FindTextInRecordRange(ItemBase* item, const TextSearchSettings& settings, std::uint32_t within,
                                    std::uint32_t first, std::uint32_t last, const char* text,
                                    std::uint16_t textLength, std::uint16_t matchMode, const FontSpecPair& fontSpecs,
                                    const FontSpecMaskPair& fontMasks);

}  // namespace vorta
