// A note's simple items as mail header lines, and the values of the items
// of one name joined into one text, for the MIME exporter.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

// Header lines of every item of the note, in the note's order (each item's
// flag 4 cleared). Result 0.
Status WriteAllItemHeaders(NoteHandle note, std::FILE* stream);

// Header lines of one item: numbers, times, texts and their lists, and
// RFC 822 texts; other types write nothing. "X_" items become headers of
// their own ("_" as "-"), the mail items of the skip list nothing, the
// rest "X-Raziz-Item" headers with the value, flags and name. A value's
// line breaks become folded continuations and a value beyond ASCII goes
// out as UTF-8 encoded words, so no value starts a header line. Result 0.
Status WriteItemHeaders(NoteHandle note, const char* itemName, std::uint16_t type, std::uint16_t flags,
                        std::FILE* stream);

// Every item of `itemName` into `out` (NUL-ended within `capacity`): each
// item's `prefix` and value, list entries joined by `listSeparator`, items
// by `itemSeparator`; a type without a text form gives `defaultText`.
// Values are cut at a character boundary to fit. 0 when the note has no
// such item (the buffer left as it was) or after the last item; a failing
// lookup or time formatting ends the walk with its status.
Status JoinItemValuesAsText(NoteHandle note, const char* itemName, const char* prefix, const char* listSeparator,
                            const char* itemSeparator, const char* defaultText, char* out,
                            std::uint16_t capacity);

}  // namespace vorta
