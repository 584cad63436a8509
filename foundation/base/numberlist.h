// Adding a number to a number-list item of a note.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "foundation/base/status.h"

namespace vorta {

struct KeldoSession;

// Appends `number` to the number list `name` (a number item becomes a list
// of two; a missing item a list of one). Without `allowDuplicates` a number
// already in the list leaves the note unchanged (status 0). An item of
// another type is left alone (st::kWrongType); a list of 8,167 numbers is
// full (1095).
Status AddNumberToNumberList(KeldoSession* session, NoteHandle note, const char* name,
                             double number, std::uint32_t allowDuplicates);

}  // namespace vorta
