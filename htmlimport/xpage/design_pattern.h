// Does the database hold a design note of the name whose design flags
// match "*gK" (an XPage), and which one: 1 with its note id stored through
// `noteId` when given, else 0 (`noteId` untouched). `session` is not read.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"

namespace vorta {

struct KeldoSession;

std::uint32_t FindDesignNoteByPattern(KeldoSession* session, DbHandle db, const char* name, NoteId* noteId);

}  // namespace vorta
