// Note-id tables: a set of note ids in a memory handle, read back in
// ascending order. The handle holds a u32 count, then the ids ascending
// (little-endian); it is freed with MemFree like any other handle.
#pragma once

#include <cstdint>
#include <span>

#include "platform/core/ids.h"
#include "platform/core/memory.h"
#include "platform/core/status.h"

namespace vorta {

// An empty table. `alignment` is accepted for the platform's signature.
Status IdTableCreate(std::uint32_t alignment, MemHandle* out);
// A table of ids given in strictly ascending order (one allocation).
Status IdTableFromAscending(std::span<const NoteId> ids, MemHandle* out);
// Adds `id`; *added (may be null) is false when it was there already.
Status IdTableInsert(MemHandle table, NoteId id, bool* added = nullptr);
// Number of ids; 0 for a handle that is no table.
std::uint32_t IdTableCount(MemHandle table);
// The lowest id (first) or the next above *id (next): true while one is
// there. `first` true starts the walk; *id is in and out.
bool IdTableScan(MemHandle table, bool first, NoteId* id);

}  // namespace vorta
