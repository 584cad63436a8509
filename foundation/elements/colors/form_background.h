// Background colour of a form or page note, from its "$Info" document record.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/elements/colors/colors.h"
#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

// Writes "#rrggbb" for the note's background into `out` (at least 8
// bytes): "#ffffff" when the note has no "$Info" or no colour.
void GetFormBackgroundColor(NoteHandle note, std::span<char> out);

// The background as a palette index (white, 1, by default) and a colour
// value (flags 4, no colour, by default). lib::kNoItem for a null note; the
// platform's status when "$Info" cannot be read.
Status GetFormBackgroundColorValue(NoteHandle note, std::uint16_t* index, ColorValue* value);

}  // namespace vorta
