#include "platform/store/core/note_slices.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/store/base/store_status.h"

namespace vorta::store {
namespace {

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

SliceWriter::SliceWriter(DbRecord& db, NoteId id, bool stored) : db_(db), id_(id), stored_(stored) {
  slice_.reserve(kSliceBytes);
}

Status SliceWriter::Take(std::span<const std::uint8_t> bytes, void* writer) {
  return static_cast<SliceWriter*>(writer)->Put(bytes);
}

Status SliceWriter::Put(std::span<const std::uint8_t> bytes) {
  size_ += bytes.size();
  while (!bytes.empty()) {
    const std::size_t n = std::min(bytes.size(), kSliceBytes - slice_.size());
    slice_.insert(slice_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    bytes = bytes.subspan(n);
    if (slice_.size() == kSliceBytes)
      if (Status s = Flush(); s != st::kOk) return s;
  }
  return st::kOk;
}

// Whether the file holds the slice being filled as it is: where the note
// has slices, they are read in one walk beside the writing, so that a save
// of a note edited in one place writes one slice. The walk is at or before
// the slice being filled, and a slice written is behind it.
Status SliceWriter::Stored(bool* exists, bool* same) {
  *exists = *same = false;
  if (!stored_) return st::kOk;
  if (walk_ == nullptr) {
    walk_ = std::make_unique<Stmt>(db_.conn, "SELECT key, data FROM note_slices WHERE key BETWEEN ? AND ? ORDER BY key");
    if (!walk_->ok()) return walk_->status();
    walk_->Int(1, SliceKey(id_, number_));
    walk_->Int(2, LastSliceKey(id_));
    if (Status s = StepWalk(); s != st::kOk) return s;
  }
  const std::int64_t key = SliceKey(id_, number_);
  while (walkAt_ && walk_->ColInt(0) < key)
    if (Status s = StepWalk(); s != st::kOk) return s;
  *exists = walkAt_ && walk_->ColInt(0) == key;
  *same = *exists && walk_->ColSize(1) == slice_.size() &&
          std::memcmp(walk_->ColBlob(1), slice_.data(), slice_.size()) == 0;
  return st::kOk;
}

Status SliceWriter::StepWalk() {
  const int rc = walk_->Step();
  walkAt_ = rc == SQLITE_ROW;
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? st::kOk : walk_->status();
}

Status SliceWriter::Flush() {
  if (number_ == 0) {
    first_.swap(slice_);
    slice_.reserve(kSliceBytes);
    // Slices no row accounts for are not this note's: they go first.
    if (!stored_)
      if (Status s = DeleteSlicesFrom(db_, id_, 1); s != st::kOk) return s;
  } else {
    bool exists = false, same = false;
    if (Status s = Stored(&exists, &same); s != st::kOk) return s;
    if (!same)
      if (Status s = PutSlice(db_, id_, number_, slice_, exists); s != st::kOk) return s;
    slice_.clear();
  }
  ++number_;
  return st::kOk;
}

Status SliceWriter::Finish() {
  if (!slice_.empty() || number_ == 0)
    if (Status s = Flush(); s != st::kOk) return s;
  // The walk, where there is one, tells whether the file holds slices past
  // the new end; a note without a row lost its slices at the first.
  bool past = stored_;
  if (walk_ != nullptr) {
    while (walkAt_ && walk_->ColInt(0) < SliceKey(id_, number_))
      if (Status s = StepWalk(); s != st::kOk) return s;
    past = walkAt_;
    walk_.reset();
  }
  return past ? DeleteSlicesFrom(db_, id_, number_) : st::kOk;
}

Status WriteSlices(DbRecord& db, NoteId id, std::span<const std::uint8_t> body) {
  SliceWriter writer(db, id, false);
  if (Status s = writer.Put(body); s != st::kOk) return s;
  return writer.Finish();
}

Status DeleteSlices(DbRecord& db, NoteId id) { return DeleteSlicesFrom(db, id, 0); }

}  // namespace vorta::store
