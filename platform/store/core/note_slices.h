// A note's body as the file keeps it: consecutive slices of the encoded
// bytes, each row with its CRC-32, so that a save rewrites only the slices
// whose bytes changed (platform/store/FORMAT.md).
#pragma once

#include <cstdint>
#include <memory>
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
// A body stored as it is encoded, a slice at a time, with no whole copy of
// it: the first slice is kept for the note's row (whose own save writes
// it), and each one after it is written as the slice of its number. Where
// the file may hold slices of the note, each is read back first and
// written only when its bytes differ; Finish drops those past the new end.
class SliceWriter {
 public:
  // `stored`: the note has a row in the file, and so may have slices.
  SliceWriter(DbRecord& db, NoteId id, bool stored);
  SliceWriter(const SliceWriter&) = delete;
  SliceWriter& operator=(const SliceWriter&) = delete;
  Status Put(std::span<const std::uint8_t> bytes);
  // As a BodyPiecesFn, `writer` the SliceWriter.
  static Status Take(std::span<const std::uint8_t> bytes, void* writer);
  // Stores the last slice and drops the note's slices past it.
  Status Finish();
  std::span<const std::uint8_t> first() const { return first_; }
  std::uint64_t size() const { return size_; }

 private:
  Status Flush();
  Status Stored(bool* exists, bool* same);
  Status StepWalk();
  DbRecord& db_;
  NoteId id_;
  bool stored_;
  std::unique_ptr<Stmt> walk_;  // over the slices the file holds
  bool walkAt_ = false;         // the walk stands on a slice
  std::vector<std::uint8_t> first_, slice_;
  std::size_t number_ = 0;  // of the slice being filled
  std::uint64_t size_ = 0;
};
// Stores the slices of a whole `body` after the first as those of note
// `id` (the row's own save writes the first), in place of any it had.
Status WriteSlices(DbRecord& db, NoteId id, std::span<const std::uint8_t> body);
Status DeleteSlices(DbRecord& db, NoteId id);

}  // namespace vorta::store
