// Database objects: the data of attachments and other large values.
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/store/base/store_status.h"
#include "platform/store/core/db.h"
#include "platform/store/core/object_internal.h"

namespace vorta {

namespace store {
namespace {

// Holds one SQLite incremental blob handle on the data of a single row of objects, so that parts
// of a large value can be read or overwritten without loading all of it. The constructor cannot
// return a failure, so callers check status() before the first Read or Write.
class Blob {
 public:
  Blob(DbRecord& db, std::uint32_t id, bool write) : db_(db) {
    // The open below goes straight to SQLite and not through a Stmt, so the connection is told
    // here first whether a read or a write is coming.
    write ? db.conn.BeforeWrite() : db.conn.BeforeRead();
    rc_ = sqlite3_blob_open(db.conn.get(), "main", "objects", "data", id, write ? 1 : 0, &b_);
  }
  ~Blob() {
    if (b_ != nullptr) sqlite3_blob_close(b_);
  }
  Status status() const {
    if (rc_ == SQLITE_OK) return st::kOk;
    // The mask drops SQLite's extended codes. A row that does not exist makes the blob open fail
    // with plain SQLITE_ERROR, so that code is taken as a missing object.
    if ((rc_ & 0xFF) == SQLITE_ERROR) return st::kObjectNotFound;
    return SqlStatus(db_.conn.get(), rc_, "object");
  }
  Status Read(std::uint8_t* out, std::uint32_t n, std::uint32_t offset) {
    int rc = sqlite3_blob_read(b_, out, static_cast<int>(n), static_cast<int>(offset));
    return rc == SQLITE_OK ? st::kOk : SqlStatus(db_.conn.get(), rc, "object read");
  }
  // A blob handle cannot change the length of a value: a write past its end fails and stores
  // nothing.
  Status Write(const std::uint8_t* data, std::uint32_t n, std::uint32_t offset) {
    int rc = sqlite3_blob_write(b_, data, static_cast<int>(n), static_cast<int>(offset));
    return rc == SQLITE_OK ? st::kOk : SqlStatus(db_.conn.get(), rc, "object write");
  }

 private:
  DbRecord& db_;
  sqlite3_blob* b_ = nullptr;
  int rc_;
};

std::uint32_t MaxObjectSize(DbRecord& db) {
  // A new limit of -1 changes nothing and only returns the one in force on this connection.
  int limit = sqlite3_limit(db.conn.get(), SQLITE_LIMIT_LENGTH, -1);
  return limit <= 0 ? 0 : static_cast<std::uint32_t>(limit);
}

Status CheckRange(const ObjectInfo& info, std::uint32_t offset, std::uint32_t length) {
  // The sum is made in 64 bits. In 32 bits, offset 4294967295 with length 2 would wrap to 1 and
  // pass. An offset equal to the size passes with length 0.
  if (static_cast<std::uint64_t>(offset) + length > info.size) return st::kObjectRange;
  return st::kOk;
}

}  // namespace

Status GetObjectInfo(DbRecord& db, std::uint32_t id, ObjectInfo* out) {
  Stmt q(db.conn, "SELECT size, type, sealed FROM objects WHERE id = ?");
  if (!q.ok()) return q.status();
  q.Int(1, id);
  int rc = q.Step();
  if (rc == SQLITE_DONE) return st::kObjectNotFound;
  if (rc != SQLITE_ROW) return q.status();
  *out = ObjectInfo{};
  out->size = static_cast<std::uint32_t>(q.ColInt(0));
  out->type = static_cast<std::uint16_t>(q.ColInt(1));
  if (!q.ColNull(2)) {
    // A NULL column means a clear object. Any other value must have exactly the seal's size,
    // because the copy below takes that many bytes.
    if (q.ColSize(2) != kObjectSealSize) return st::kDbCorrupt;
    out->sealed = true;
    std::memcpy(out->seal, q.ColBlob(2), kObjectSealSize);
  }
  return st::kOk;
}

// Gives the bytes as stored, so those of a sealed object come back still enciphered; callers check
// the seal themselves.
Status ReadObjectRaw(DbRecord& db, std::uint32_t id, std::uint32_t offset, std::uint32_t length,
                     std::uint8_t* out) {
  // Returns before the row is looked up, so a length of 0 succeeds even for an id that does not
  // exist.
  if (length == 0) return st::kOk;
  Blob b(db, id, false);
  if (Status s = b.status(); s != st::kOk) return s;
  return b.Read(out, length, offset);
}

// Passes the first `length` bytes to fn in order, in one reused buffer, so fn must copy what it
// wants to keep. The blob stays open meanwhile: if fn changes this object's row, the handle
// expires and the next read fails.
Status ReadObjectPieces(DbRecord& db, std::uint32_t id, std::uint32_t length, std::uint32_t piece,
                        ObjectPieceFn fn, void* state) {
  if (length == 0) return st::kOk;
  if (piece == 0 || fn == nullptr) return st::kBadArgument;
  Blob b(db, id, false);
  if (Status s = b.status(); s != st::kOk) return s;
  std::vector<std::uint8_t> buffer(std::min(piece, length));
  for (std::uint32_t at = 0; at < length;) {
    // The last piece may be shorter: length 10 with piece 4 gives 4, 4 and 2.
    const std::uint32_t n = std::min(piece, length - at);
    if (Status s = b.Read(buffer.data(), n, at); s != st::kOk) return s;
    if (Status s = fn(buffer.data(), n, state); s != st::kOk) return s;
    at += n;
  }
  return st::kOk;
}

Status WriteObjectRaw(DbRecord& db, std::uint32_t id, std::uint32_t offset,
                      const std::uint8_t* data, std::uint32_t length) {
  if (length == 0) return st::kOk;
  Blob b(db, id, true);
  if (Status s = b.status(); s != st::kOk) return s;
  return b.Write(data, length, offset);
}

Status CreateObject(DbRecord& db, std::uint16_t type, const std::vector<std::uint8_t>& data,
                    const std::uint8_t* seal, std::uint32_t* id) {
  if (data.size() > MaxObjectSize(db)) return st::kTooLarge;
  Stmt q(db.conn, "INSERT INTO objects(type, size, sealed, data) VALUES (?, ?, ?, ?)");
  if (!q.ok()) return q.status();
  q.Int(1, type);
  q.Int(2, static_cast<std::int64_t>(data.size()));
  if (seal != nullptr)
    q.Blob(3, seal, kObjectSealSize);
  else
    q.Null(3);
  q.Blob(4, data.data(), data.size());
  if (Status s = q.Run(); s != st::kOk) return s;
  // SQLite keeps this value per connection, so it is read before another insert can replace it.
  std::int64_t row = sqlite3_last_insert_rowid(db.conn.get());
  // Row ids have 64 bits and object ids 32; a larger one, cut short, would name another object.
  if (row <= 0 || row > 0xFFFFFFFFll) return st::kDbError;
  *id = static_cast<std::uint32_t>(row);
  return st::kOk;
}

Status SealObject(DbRecord& db, std::uint32_t id, const std::uint8_t key[8]) {
  ObjectInfo info;
  if (Status s = GetObjectInfo(db, id, &info); s != st::kOk) return s;
  // Enciphering a second time would replace the stored seal, and the first one, needed to get the
  // clear data back, would be lost.
  if (info.sealed) return st::kOk;
  std::vector<std::uint8_t> data(info.size);
  if (Status s = ReadObjectRaw(db, id, 0, info.size, data.data()); s != st::kOk) return s;
  std::uint8_t seal[kObjectSealSize];
  NewObjectSeal(key, seal);
  ObjectCipher(key, seal, 0, data);
  // Seal and data change in one statement, so neither is ever stored without the other. The size
  // column is left alone, as the length stays the same.
  Stmt q(db.conn, "UPDATE objects SET sealed = ?, data = ? WHERE id = ?");
  if (!q.ok()) return q.status();
  q.Blob(1, seal, kObjectSealSize);
  q.Blob(2, data.data(), data.size());
  q.Int(3, id);
  return q.Run();
}

// Brings the note's references to the given set by difference: with 3 and 5 stored and 5 and 8
// given, 3 is dropped, 5 is untouched and 8 is added. It opens no transaction of its own, so only
// one held by the caller makes the steps atomic.
Status SetObjectRefs(DbRecord& db, NoteId note, const std::set<std::uint32_t>& objects) {
  std::set<std::uint32_t> old;
  {
    Stmt q(db.conn, "SELECT object_id FROM object_refs WHERE note_id = ?");
    if (!q.ok()) return q.status();
    q.Int(1, note);
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) old.insert(static_cast<std::uint32_t>(q.ColInt(0)));
    if (rc != SQLITE_DONE) return q.status();
  }
  for (std::uint32_t id : old) {
    if (objects.count(id) != 0) continue;
    Stmt del(db.conn, "DELETE FROM object_refs WHERE object_id = ? AND note_id = ?");
    if (!del.ok()) return del.status();
    del.Int(1, id);
    del.Int(2, note);
    if (Status s = del.Run(); s != st::kOk) return s;
    // The object goes only when no note refers to it any more. This note's reference has to be
    // deleted first, or it would itself keep the object.
    Stmt free(db.conn,
              "DELETE FROM objects WHERE id = ? AND NOT EXISTS "
              "(SELECT 1 FROM object_refs WHERE object_id = ?)");
    if (!free.ok()) return free.status();
    free.Int(1, id);
    free.Int(2, id);
    if (Status s = free.Run(); s != st::kOk) return s;
  }
  for (std::uint32_t id : objects) {
    if (old.count(id) != 0) continue;
    // Selecting from objects means that an id without a row adds nothing and raises no error, so
    // no reference to a missing object is made.
    Stmt ins(db.conn,
             "INSERT OR IGNORE INTO object_refs(object_id, note_id) "
             "SELECT id, ? FROM objects WHERE id = ?");
    if (!ins.ok()) return ins.status();
    ins.Int(1, note);
    ins.Int(2, id);
    if (Status s = ins.Run(); s != st::kOk) return s;
  }
  return st::kOk;
}

}  // namespace store

Status DbObjectAlloc(DbHandle db, std::uint32_t size, std::uint16_t objectType, std::uint32_t* objectId) {
  if (objectId == nullptr) return st::kBadArgument;
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  if (size > store::MaxObjectSize(*rec)) return st::kTooLarge;
  // The full length is set here, filled with zeros, because later blob writes cannot extend it.
  store::Stmt q(rec->conn, "INSERT INTO objects(type, size, sealed, data) VALUES (?, ?, NULL, zeroblob(?))");
  if (!q.ok()) return q.status();
  q.Int(1, objectType);
  q.Int(2, size);
  q.Int(3, size);
  if (s = q.Run(); s != st::kOk) return s;
  std::int64_t row = sqlite3_last_insert_rowid(rec->conn.get());
  if (row <= 0 || row > 0xFFFFFFFFll) return st::kDbError;
  *objectId = static_cast<std::uint32_t>(row);
  return st::kOk;
}

Status DbObjectWrite(DbHandle db, std::uint32_t objectId, std::uint32_t offset, const void* data,
                     std::uint32_t length) {
  if (data == nullptr && length != 0) return st::kBadArgument;
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  store::ObjectInfo info;
  if (s = store::GetObjectInfo(*rec, objectId, &info); s != st::kOk) return s;
  // Clear bytes written into enciphered data would be garbled when the object is deciphered.
  if (info.sealed) return st::kObjectSealed;
  if (s = store::CheckRange(info, offset, length); s != st::kOk) return s;
  return store::WriteObjectRaw(*rec, objectId, offset, static_cast<const std::uint8_t*>(data), length);
}

Status DbObjectRead(DbHandle db, std::uint32_t objectId, std::uint32_t offset, std::uint32_t length,
                    MemHandle* out) {
  if (out == nullptr) return st::kBadArgument;
  *out = 0;
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  store::ObjectInfo info;
  if (s = store::GetObjectInfo(*rec, objectId, &info); s != st::kOk) return s;
  if (info.sealed) return st::kObjectSealed;
  if (length == 0xFFFFFFFFu) {
    // Checked before the subtraction, which would wrap for an offset past the end. With size 250
    // and offset 100, the length becomes 150.
    if (offset > info.size) return st::kObjectRange;
    length = info.size - offset;
  }
  if (s = store::CheckRange(info, offset, length); s != st::kOk) return s;
  MemOwner mem;
  if (s = MemAlloc(kMemTypeDefault, length, mem.out()); s != st::kOk) return s;
  {
    // The block ends the lock before the handle is released to the caller.
    MemLockGuard lock(mem.get());
    if (s = store::ReadObjectRaw(*rec, objectId, offset, length, lock.as<std::uint8_t>()); s != st::kOk)
      return s;
  }
  *out = mem.release();
  return st::kOk;
}

// The type is ignored, and a sealed object gives its size too, though DbObjectRead refuses it.
Status DbObjectSize(DbHandle db, std::uint32_t objectId, std::uint16_t /*objectType*/,
                    std::uint32_t* size) {
  if (size == nullptr) return st::kBadArgument;
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  store::ObjectInfo info;
  if (s = store::GetObjectInfo(*rec, objectId, &info); s != st::kOk) return s;
  *size = info.size;
  return st::kOk;
}

// Deletes the object even while notes refer to it, and their references with it, in one
// transaction.
Status DbObjectFree(DbHandle db, std::uint32_t objectId) {
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  store::Transaction txn(rec->conn);
  if (txn.status() != st::kOk) return txn.status();
  store::Stmt q(rec->conn, "DELETE FROM objects WHERE id = ?");
  if (!q.ok()) return q.status();
  q.Int(1, objectId);
  if (s = q.Run(); s != st::kOk) return s;
  // Counts the rows of the latest delete, so it must come before the one on object_refs.
  if (sqlite3_changes(rec->conn.get()) == 0) return st::kObjectNotFound;
  store::Stmt refs(rec->conn, "DELETE FROM object_refs WHERE object_id = ?");
  if (!refs.ok()) return refs.status();
  refs.Int(1, objectId);
  if (s = refs.Run(); s != st::kOk) return s;
  return txn.Commit();
}

}  // namespace vorta
