#include "platform/store/core/db_upgrade.h"

#include <zlib.h>

#include <initializer_list>
#include <vector>

#include "platform/store/base/bytes.h"
#include "platform/store/base/db_schema.h"
#include "platform/store/base/store_status.h"
#include "platform/store/core/note_codec.h"
#include "platform/store/core/note_slices.h"

namespace vorta::store {
namespace {

static_assert(kFormatVersion == 5, "an upgrade to each later format goes after these");

// Formats 2 to 4 cut bodies in slices of this size.
constexpr std::size_t kFormat4SliceBytes = 4000;

// The file's format is `format`, checked in the upgrade's transaction.
Status CheckFormat(DbRecord& db, int format) {
  Stmt q(db.conn, "SELECT format FROM header WHERE id = 1");
  if (!q.ok()) return q.status() == st::kDbError ? st::kDbCorrupt : q.status();
  return q.Step() == SQLITE_ROW && q.ColInt(0) == format ? st::kOk : st::kDbCorrupt;
}

Status Run(DbRecord& db, std::initializer_list<const char*> steps) {
  for (const char* step : steps)
    if (Status s = db.conn.Exec(step); s != st::kOk) return s;
  return st::kOk;
}

// The columns that hold a body's first slice in its note's row.
Status AddFirstSliceColumns(DbRecord& db) {
  return Run(db, {"ALTER TABLE notes ADD COLUMN first_crc INTEGER NOT NULL DEFAULT 0",
                  "ALTER TABLE notes ADD COLUMN first_slice BLOB NOT NULL DEFAULT x''"});
}

constexpr const char* kAddBodySize = "ALTER TABLE notes ADD COLUMN body_size INTEGER NOT NULL DEFAULT 0";

Status MarkCurrentFormat(DbRecord& db) {
  return Run(db, {"UPDATE header SET format = 5 WHERE id = 1", "PRAGMA user_version = 5"});
}

// Format 3 kept the slices after the first under (note, number) with an
// index of their own; they move to the table's own keys, and each note's
// row learns its body's size from the slices it has.
Status KeySlices(DbRecord& db) {
  return Run(db, {"ALTER TABLE note_slices RENAME TO note_slices_by_number", kSlicesSql,
                  "INSERT INTO note_slices(key, crc, data) "
                  "SELECT note_id * 4294967296 + n, crc, data FROM note_slices_by_number",
                  "DROP TABLE note_slices_by_number", kAddBodySize,
                  "UPDATE notes SET body_size = length(first_slice) + coalesce((SELECT sum(length(data)) "
                  "FROM note_slices WHERE key BETWEEN notes.id * 4294967296 AND notes.id * 4294967296 + 4294967295), 0)"});
}

// A format-1 body: version 1 first, its CRC-32 last; it becomes the same
// entries under the current version, without the CRC.
void ToCurrentBody(std::vector<std::uint8_t>& body) {
  if (body.size() < 8 + 4 || GetU16(body.data()) != 1) return;
  const std::size_t checked = body.size() - 4;
  if (GetU32(body.data() + checked) != crc32(crc32(0L, Z_NULL, 0), body.data(), static_cast<uInt>(checked)))
    return;
  body.resize(checked);
  PutU16(body.data(), kBodyVersion);
}

Status MoveBody(DbRecord& db, NoteId id, const std::vector<std::uint8_t>& body) {
  Stmt q(db.conn, "UPDATE notes SET first_crc = ?, first_slice = ?, body_size = ? WHERE id = ?");
  if (!q.ok()) return q.status();
  const auto first = FirstSlice(body);
  q.Int(1, SliceCrc(first));
  q.Blob(2, first.data(), first.size());
  q.Int(3, static_cast<std::int64_t>(body.size()));
  q.Int(4, id);
  if (Status s = q.Run(); s != st::kOk) return s;
  return WriteSlices(db, id, body);
}

Status MoveBodies(DbRecord& db) {
  Stmt q(db.conn, "SELECT id, body FROM notes");
  if (!q.ok()) return q.status();
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) {
    std::vector<std::uint8_t> body(q.ColBlob(1), q.ColBlob(1) + q.ColSize(1));
    ToCurrentBody(body);
    if (Status s = MoveBody(db, static_cast<NoteId>(q.ColInt(0)), body); s != st::kOk) return s;
  }
  return rc == SQLITE_DONE ? st::kOk : q.status();
}

// Format 4 cut bodies in smaller slices: each body of more than one is cut
// again. One that does not read whole stays as it is and still reads as
// corrupt, as its first slice no longer ends where a slice does.
Status RecutBody(DbRecord& db, NoteId id) {
  std::vector<std::uint8_t> body;
  {
    Stmt q(db.conn, "SELECT first_crc, first_slice, body_size FROM notes WHERE id = ?");
    if (!q.ok()) return q.status();
    q.Int(1, id);
    if (q.Step() != SQLITE_ROW) return q.status() != st::kOk ? q.status() : st::kDbCorrupt;
    const StoredBodyHead head{{q.ColBlob(1), q.ColSize(1)},
                              static_cast<std::uint32_t>(q.ColInt(0)),
                              static_cast<std::uint64_t>(q.ColInt(2)),
                              kFormat4SliceBytes};
    if (Status s = ReadBody(db, id, head, &body); s != st::kOk) return s == st::kNoteCorrupt ? st::kOk : s;
  }
  return MoveBody(db, id, body);
}

Status RecutBodies(DbRecord& db) {
  std::vector<NoteId> ids;
  {
    Stmt q(db.conn, "SELECT id FROM notes WHERE body_size > length(first_slice)");
    if (!q.ok()) return q.status();
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) ids.push_back(static_cast<NoteId>(q.ColInt(0)));
    if (rc != SQLITE_DONE) return q.status();
  }
  for (const NoteId id : ids)
    if (Status s = RecutBody(db, id); s != st::kOk) return s;
  return st::kOk;
}

// Format 1: each body whole in its row.
Status FromFormat1(DbRecord& db) {
  if (Status s = db.conn.Exec(kSlicesSql); s != st::kOk) return s;
  if (Status s = AddFirstSliceColumns(db); s != st::kOk) return s;
  if (Status s = db.conn.Exec(kAddBodySize); s != st::kOk) return s;
  if (Status s = MoveBodies(db); s != st::kOk) return s;
  return Run(db, {"ALTER TABLE notes DROP COLUMN body",
                  "ALTER TABLE notes ADD COLUMN body_tag INTEGER NOT NULL DEFAULT 0"});
}

// Format 3: slices under (note, number).
Status FromFormat3(DbRecord& db) {
  if (Status s = KeySlices(db); s != st::kOk) return s;
  return RecutBodies(db);
}

// Format 2: every slice apart from the row, the first too.
Status FromFormat2(DbRecord& db) {
  if (Status s = AddFirstSliceColumns(db); s != st::kOk) return s;
  // A note without its first slice keeps an empty one, and reads as corrupt
  // as it did.
  if (Status s = Run(db, {"UPDATE notes SET "
                          "first_crc = coalesce((SELECT crc FROM note_slices WHERE note_id = notes.id AND n = 0), 0), "
                          "first_slice = coalesce((SELECT data FROM note_slices WHERE note_id = notes.id AND n = 0), "
                          "x'')",
                          "DELETE FROM note_slices WHERE n = 0"});
      s != st::kOk)
    return s;
  return FromFormat3(db);
}

}  // namespace

Status UpgradeFromFormat(DbRecord& db, int format) {
  Transaction txn(db.conn);
  if (txn.status() != st::kOk) return txn.status();
  if (Status s = CheckFormat(db, format); s != st::kOk) return s;
  Status s = format == 1 ? FromFormat1(db) : format == 2 ? FromFormat2(db) : format == 3 ? FromFormat3(db)
            : format == 4 ? RecutBodies(db) : st::kDbCorrupt;
  if (s == st::kOk) s = MarkCurrentFormat(db);
  return s == st::kOk ? txn.Commit() : s;
}

}  // namespace vorta::store
