// A note's body as the file keeps it: consecutive slices of the encoded
// bytes, each row with its CRC-32, so that a save rewrites only the slices
// whose bytes changed (platform/store/FORMAT.md).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/store/core/store_internal.h"

namespace vorta::store {

// Bytes of every slice but a body's last: the most a row of note_slices
// keeps on its leaf page of 4,096 bytes (a cell's payload stays on the page
// up to 4,061 bytes; the row's record takes 11 of them, 5 of header and 6 of
// CRC), so that each slice is one page, filled.
constexpr std::size_t kSliceBytes = 4050;

// The CRC-32 a slice is stored with.
std::uint32_t SliceCrc(std::span<const std::uint8_t> slice);
// The first slice of a body, which the note's row holds.
std::span<const std::uint8_t> FirstSlice(std::span<const std::uint8_t> body);
// What a note's row says of its body.
struct StoredBodyHead {
  std::span<const std::uint8_t> first;  // the first slice
  std::uint32_t firstCrc = 0;
  std::uint64_t size = 0;  // bytes of the whole body
  std::size_t sliceBytes = kSliceBytes;  // as the file's format cut it
};
// The body of note `id` from the first slice its row holds and, when the
// body is longer, the slices after it (kNoteCorrupt when a slice is
// missing, empty or fails its CRC, or the slices do not make the size).
Status ReadBody(DbRecord& db, NoteId id, const StoredBodyHead& head, std::vector<std::uint8_t>* body);
// Stores the slices of `body` after the first as those of note `id` (the
// row's own save writes the first). `before` is the body they hold now, or
// null when that is not known: only the slices that differ from it are
// written, and those past the new end go.
Status WriteSlices(DbRecord& db, NoteId id, std::span<const std::uint8_t> body,
                   const std::vector<std::uint8_t>* before);
Status DeleteSlices(DbRecord& db, NoteId id);

}  // namespace vorta::store
