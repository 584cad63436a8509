#include "platform/store/core/note_slices.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>

#include "platform/store/base/store_status.h"

namespace vorta::store {
namespace {

std::size_t SliceCount(std::size_t bytes) { return (bytes + kSliceBytes - 1) / kSliceBytes; }

// The row of slice `n` of note `id`: a note's slices are one run of the
// table's own keys, read and written without a second index.
std::int64_t SliceKey(NoteId id, std::size_t n) {
  return static_cast<std::int64_t>((std::uint64_t{id} << 32) | n);
}
std::int64_t LastSliceKey(NoteId id) { return SliceKey(id, 0xFFFFFFFFu); }

std::span<const std::uint8_t> Slice(std::span<const std::uint8_t> body, std::size_t n) {
  const std::size_t from = n * kSliceBytes;
  return body.subspan(from, std::min(kSliceBytes, body.size() - from));
}

// The slice as `before` holds it is the same bytes.
bool Unchanged(const std::vector<std::uint8_t>* before, std::size_t n, std::span<const std::uint8_t> slice) {
  if (before == nullptr || n >= SliceCount(before->size())) return false;
  const auto old = Slice(*before, n);
  return old.size() == slice.size() && std::memcmp(old.data(), slice.data(), slice.size()) == 0;
}

// A slice as it may be stored `offset` bytes into a body cut in slices of
// `sliceBytes`.
bool SliceIntact(std::span<const std::uint8_t> slice, std::uint32_t crc, std::size_t offset, std::size_t sliceBytes) {
  // Every slice but the last is full, so a lost one shows as a gap.
  return offset % sliceBytes == 0 && !slice.empty() && slice.size() <= sliceBytes && crc == SliceCrc(slice);
}

Status PutSlice(DbRecord& db, NoteId id, std::size_t n, std::span<const std::uint8_t> slice, bool exists) {
  Stmt q(db.conn, exists ? "UPDATE note_slices SET crc = ?, data = ? WHERE key = ?"
                         : "INSERT INTO note_slices(crc, data, key) VALUES (?, ?, ?)");
  if (!q.ok()) return q.status();
  q.Int(1, SliceCrc(slice));
  q.Blob(2, slice.data(), slice.size());
  q.Int(3, SliceKey(id, n));
  return q.Run();
}

Status DeleteSlicesFrom(DbRecord& db, NoteId id, std::size_t first) {
  Stmt q(db.conn, "DELETE FROM note_slices WHERE key BETWEEN ? AND ?");
  if (!q.ok()) return q.status();
  q.Int(1, SliceKey(id, first));
  q.Int(2, LastSliceKey(id));
  return q.Run();
}

// The bytes the file holds, which no body of it can exceed.
Status FileBytes(DbRecord& db, std::uint64_t* bytes) {
  Stmt q(db.conn, "SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()");
  if (!q.ok()) return q.status();
  if (q.Step() != SQLITE_ROW) return q.status() != st::kOk ? q.status() : st::kDbCorrupt;
  *bytes = static_cast<std::uint64_t>(q.ColInt(0));
  return st::kOk;
}

}  // namespace

// zlib's CRC-32, computed with the processor's carry-less multiply where it
// has one: every read of a note checks each of its bytes.
std::uint32_t SliceCrc(std::span<const std::uint8_t> slice) {
  return libdeflate_crc32(0, slice.data(), slice.size());
}

std::span<const std::uint8_t> FirstSlice(std::span<const std::uint8_t> body) { return Slice(body, 0); }

Status ReadBody(DbRecord& db, NoteId id, const StoredBodyHead& head, std::vector<std::uint8_t>* body) {
  body->assign(head.first.begin(), head.first.end());
  if (!SliceIntact(head.first, head.firstCrc, 0, head.sliceBytes) || head.size < head.first.size())
    return st::kNoteCorrupt;
  if (head.size > head.first.size()) {
    std::uint64_t fileBytes = 0;
    if (Status s = FileBytes(db, &fileBytes); s != st::kOk) return s;
    if (head.size > fileBytes) return st::kNoteCorrupt;
    body->reserve(head.size);
    Stmt q(db.conn, "SELECT key, crc, data FROM note_slices WHERE key BETWEEN ? AND ? ORDER BY key");
    if (!q.ok()) return q.status();
    q.Int(1, SliceKey(id, 1));
    q.Int(2, LastSliceKey(id));
    std::size_t next = 1;
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
      const std::span<const std::uint8_t> slice(q.ColBlob(2), q.ColSize(2));
      if (q.ColInt(0) != SliceKey(id, next++) || body->size() + slice.size() > head.size ||
          !SliceIntact(slice, static_cast<std::uint32_t>(q.ColInt(1)), body->size(), head.sliceBytes))
        return st::kNoteCorrupt;
      body->insert(body->end(), slice.begin(), slice.end());
    }
    if (rc != SQLITE_DONE) return q.status();
  }
  // A lost last slice leaves every other one intact: the size tells.
  return body->size() == head.size ? st::kOk : st::kNoteCorrupt;
}

Status WriteSlices(DbRecord& db, NoteId id, std::span<const std::uint8_t> body,
                   const std::vector<std::uint8_t>* before) {
  std::size_t stored = 0;
  if (before != nullptr) {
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
  return stored > count ? DeleteSlicesFrom(db, id, count) : st::kOk;
}

Status DeleteSlices(DbRecord& db, NoteId id) { return DeleteSlicesFrom(db, id, 0); }

}  // namespace vorta::store
