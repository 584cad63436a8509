// Delimited HTML: text the user typed between "[<" and ">]" in rich text
// goes out as pass-through HTML, bracketed by a start and an end marker.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct ParsedItem;

inline constexpr char kDelimitedStartMarker[] = "<!--DelimitedStart-->";
inline constexpr char kDelimitedEndMarker[] = "<!--DelimitedEnd-->";

// Over the item's record chain: every text run that is exactly "[<" (outside
// a pass-through region) becomes a SigHtmlBegin record and a run of the
// start marker and "<"; the next run that is exactly ">]" becomes a run of
// ">" and the end marker and a SigHtmlEnd record. A region left open is
// closed after the chain's last record. Null markers take the defaults.
// 0, or lib::kNoMemory when a record could not be made (the chain stays
// well formed).
Status MarkDelimitedHtmlRuns(std::uint32_t unused, ParsedItem* chain, const char* startMarker,
                             const char* endMarker);

}  // namespace vorta
