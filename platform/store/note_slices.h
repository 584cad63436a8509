// A note's body as the file keeps it: consecutive slices of the encoded
// bytes, each row with its CRC-32, so that a save rewrites only the slices
// whose bytes changed (FORMAT.md).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/store/store_internal.h"

namespace vorta::store {

// Bytes of every slice but a body's last.
constexpr std::size_t kSliceBytes = 4000;

// The body of a note from a query on its row joined with its slices:
// `q` stands on the first row, whose columns from `column` on are the
// slice's n, crc and data (all NULL when the note has none), one row per
// slice in the order of n. Steps `q` to its end. kNoteCorrupt when a slice
// is missing or fails its CRC, kNoteNotFound when there is none.
Status JoinSlices(Stmt& q, int column, std::vector<std::uint8_t>* body);
// Stores `body` as the slices of note `id`. `before` is what the note's
// slices hold now, or null when that is not known: only the slices that
// differ from it are written, and those past the new end go.
Status WriteSlices(DbRecord& db, NoteId id, std::span<const std::uint8_t> body,
                   const std::vector<std::uint8_t>* before);
Status DeleteSlices(DbRecord& db, NoteId id);

}  // namespace vorta::store
