// Formula items of the note an item has open: items of the formula data
// type that hold a compiled formula (the web events and header formulas).
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/base/status.h"

namespace vorta {

class KeldoRTItem;

// The formula text of the first item `name` of the item's note, NUL-ended in
// `out` (cut to capacity - 1 bytes); its length. 0 and the empty text when
// there is none: no note, no item, another data type, an empty formula or
// one that cannot be turned into text.
std::size_t ReadFormulaItemText(const KeldoRTItem* item, const char* name, char* out, std::size_t capacity);

// Replaces the items `name` of the item's note by the compiled `text`; an
// empty text removes them. A text that does not compile leaves the items,
// shows the compile message, sets errorToRaise 20017 and answers lib::kInvalid;
// otherwise the status of the write.
Status WriteFormulaItem(KeldoRTItem* item, const char* name, const char* text, std::uint16_t length);

}  // namespace vorta
