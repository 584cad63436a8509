/*
 * Cuts a note body into numbered slices of kSliceBytes and keeps those from number 1 on as rows of
 * note_slices. Slice 0 travels apart from them: FirstSlice hands it out for storing, and ReadBody
 * takes it as an argument and appends the rows to it. WriteSlices compares the new body with the
 * previous one to touch only the rows that differ.
 */
#include "platform/store/note_slices.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/store/store_status.h"

namespace vorta::store {
namespace {

// Rounds up: 4000 bytes are 1 slice, 4001 are 2, and an empty body has none.
std::size_t SliceCount(std::size_t bytes) { return (bytes + kSliceBytes - 1) / kSliceBytes; }

// `n` times kSliceBytes must not pass the end of the body; the last slice is whatever remains.
std::span<const std::uint8_t> Slice(std::span<const std::uint8_t> body, std::size_t n) {
  const std::size_t from = n * kSliceBytes;
  return body.subspan(from, std::min(kSliceBytes, body.size() - from));
}

// The slice as `before` holds it is the same bytes.
bool Unchanged(const std::vector<std::uint8_t>* before, std::size_t n, std::span<const std::uint8_t> slice) {
  // A slice past the old end has nothing to compare with and counts as changed.
  if (before == nullptr || n >= SliceCount(before->size())) return false;
  const auto old = Slice(*before, n);
  return old.size() == slice.size() && std::memcmp(old.data(), slice.data(), slice.size()) == 0;
}

// A slice as it may be stored `offset` bytes into a body.
bool SliceIntact(std::span<const std::uint8_t> slice, std::uint32_t crc, std::size_t offset) {
  // Every slice but the last is full, so a lost one shows as a gap.
  return offset % kSliceBytes == 0 && !slice.empty() && slice.size() <= kSliceBytes && crc == SliceCrc(slice);
}

// `exists` must tell whether the row is there, as it picks update or insert. Both statements name
// their parameters in the same order, so one set of binds serves both.
Status PutSlice(DbRecord& db, NoteId id, std::size_t n, std::span<const std::uint8_t> slice, bool exists) {
  Stmt q(db.conn, exists ? "UPDATE note_slices SET crc = ?, data = ? WHERE note_id = ? AND n = ?"
                         : "INSERT INTO note_slices(crc, data, note_id, n) VALUES (?, ?, ?, ?)");
  if (!q.ok()) return q.status();
  q.Int(1, SliceCrc(slice));
  q.Blob(2, slice.data(), slice.size());
  q.Int(3, id);
  q.Int(4, static_cast<std::int64_t>(n));
  return q.Run();
}

Status DeleteSlicesFrom(DbRecord& db, NoteId id, std::size_t first) {
  Stmt q(db.conn, "DELETE FROM note_slices WHERE note_id = ? AND n >= ?");
  if (!q.ok()) return q.status();
  q.Int(1, id);
  q.Int(2, static_cast<std::int64_t>(first));
  return q.Run();
}

}  // namespace

std::uint32_t SliceCrc(std::span<const std::uint8_t> slice) {
  return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), slice.data(), static_cast<uInt>(slice.size())));
}

std::span<const std::uint8_t> FirstSlice(std::span<const std::uint8_t> body) { return Slice(body, 0); }

Status ReadBody(DbRecord& db, NoteId id, std::span<const std::uint8_t> first, std::uint32_t firstCrc,
                std::vector<std::uint8_t>* body) {
  body->assign(first.begin(), first.end());
  if (!SliceIntact(first, firstCrc, 0)) return st::kNoteCorrupt;
  // A first slice that is not full is also the last, so the body is complete without a query.
  if (first.size() < kSliceBytes) return st::kOk;
  Stmt q(db.conn, "SELECT n, crc, data FROM note_slices WHERE note_id = ? ORDER BY n");
  if (!q.ok()) return q.status();
  q.Int(1, id);
  std::int64_t next = 1;
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) {
    const std::span<const std::uint8_t> slice(q.ColBlob(2), q.ColSize(2));
    // Numbers must run 1, 2, 3 without a gap, and each slice must start on a full-slice boundary.
    // After slices of 4000 and 1500 bytes the offset is 5500, so a further row is refused. On
    // failure `body` holds the part read so far.
    if (q.ColInt(0) != next++ || !SliceIntact(slice, static_cast<std::uint32_t>(q.ColInt(1)), body->size()))
      return st::kNoteCorrupt;
    body->insert(body->end(), slice.begin(), slice.end());
  }
  return rc == SQLITE_DONE ? st::kOk : q.status();
}

Status WriteSlices(DbRecord& db, NoteId id, std::span<const std::uint8_t> body,
                   const std::vector<std::uint8_t>* before) {
  std::size_t stored = 0;
  if (before != nullptr) {
    // With a known old body the rows below this count are taken to exist and are updated, the
    // others inserted. Without one, rows from 1 on are deleted first, so every slice is an insert.
    stored = SliceCount(before->size());
  } else if (Status s = DeleteSlicesFrom(db, id, 1); s != st::kOk) {
    return s;
  }
  const std::size_t count = SliceCount(body.size());
  for (std::size_t n = 1; n < count; ++n) {
    const auto slice = Slice(body, n);
    if (Unchanged(before, n, slice)) continue;
    if (Status s = PutSlice(db, id, n, slice, n < stored); s != st::kOk) return s;
  }
  // Going from 9000 to 4500 bytes means 3 slices become 2: slice 1 is rewritten if it changed, and
  // rows from 2 on are deleted.
  return stored > count ? DeleteSlicesFrom(db, id, count) : st::kOk;
}

Status DeleteSlices(DbRecord& db, NoteId id) { return DeleteSlicesFrom(db, id, 0); }

}  // namespace vorta::store
