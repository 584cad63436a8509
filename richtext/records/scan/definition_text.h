// The printed form of a chunk definition: one canonical text for a clause
// list, which ParseElementSpec reads back into the same clauses. The chunk
// keeps it as its Definition and the zoom operations parse it again.
//
//   Table 2
//   Table 1; Row 2-4,7
//   Inside Section *; Text Starts "Hello" 1
//   Everything
//
// A match text is written between double quotes, or between ' or | when it
// holds a double quote, in the host set as the definition was written.
#pragma once

#include <cstddef>

#include "platform/core/status.h"
#include "richtext/records/scan/chunk_definition.h"

namespace vorta {

// Writes the printed form of `list` into `out` (NUL-terminated); a null list
// prints "Everything". st::kBufferTooSmall, with `out` emptied, when the
// text does not fit in `capacity` bytes: the caller must refuse it, since a
// cut definition would name something else. `session` is not consulted.
Status ChunkDefinitionText(KeldoSession* session, const ElementSpecClause* list, char* out, std::size_t capacity);

}  // namespace vorta
