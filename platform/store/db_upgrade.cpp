/*
 * Rewrites a format-1 database in place as format 2. Inside one transaction it confirms the
 * format, runs the slices SQL, passes each stored body through ToCurrentBody to WriteSlices, and
 * then changes the notes table and the recorded version. The order matters, because the bodies are
 * read from a column that a later step drops.
 */
#include "platform/store/db_upgrade.h"

#include <zlib.h>

#include <vector>

#include "platform/store/bytes.h"
#include "platform/store/db_schema.h"
#include "platform/store/note_codec.h"
#include "platform/store/note_slices.h"
#include "platform/store/store_status.h"

namespace vorta::store {
namespace {

// A format-1 body: version 1 first, its CRC-32 last; it becomes the same
// entries under the current version, without the CRC.
void ToCurrentBody(std::vector<std::uint8_t>& body) {
  if (body.size() < 8 + 4 || GetU16(body.data()) != 1) return;
  const std::size_t checked = body.size() - 4;
  // The sum covers all but the last four bytes: in a 100-byte body, bytes 0 to 95 are summed and
  // compared with the word at 96. The version word lies in that range, so it may change only after
  // the check.
  if (GetU32(body.data() + checked) != crc32(crc32(0L, Z_NULL, 0), body.data(), static_cast<uInt>(checked)))
    return;
  body.resize(checked);
  PutU16(body.data(), kBodyVersion);
}

Status MoveBodies(DbRecord& db) {
  Stmt q(db.conn, "SELECT id, body FROM notes");
  if (!q.ok()) return q.status();
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) {
    std::vector<std::uint8_t> body(q.ColBlob(1), q.ColBlob(1) + q.ColSize(1));
    ToCurrentBody(body);
    if (Status s = WriteSlices(db, static_cast<NoteId>(q.ColInt(0)), body, nullptr); s != st::kOk) return s;
  }
  return rc == SQLITE_DONE ? st::kOk : q.status();
}

}  // namespace

Status UpgradeFromFormat1(DbRecord& db) {
  Transaction txn(db.conn);
  if (txn.status() != st::kOk) return txn.status();
  {
    // Read inside the transaction, so the format tested is the one the steps below change.
    Stmt q(db.conn, "SELECT format FROM header WHERE id = 1");
    if (!q.ok()) return q.status() == st::kDbError ? st::kDbCorrupt : q.status();
    if (q.Step() != SQLITE_ROW || q.ColInt(0) != 1) return st::kDbCorrupt;
  }
  if (Status s = db.conn.Exec(kSlicesSql); s != st::kOk) return s;
  if (Status s = MoveBodies(db); s != st::kOk) return s;
  static_assert(kFormatVersion == 2, "an upgrade to each later format goes after this one");
  // The body column can go only now that MoveBodies has copied it. The new format is recorded
  // twice, in the header row and in user_version.
  for (const char* step : {"ALTER TABLE notes DROP COLUMN body",
                           "ALTER TABLE notes ADD COLUMN body_tag INTEGER NOT NULL DEFAULT 0",
                           "UPDATE header SET format = 2 WHERE id = 1", "PRAGMA user_version = 2"})
    if (Status s = db.conn.Exec(step); s != st::kOk) return s;
  return txn.Commit();
}

}  // namespace vorta::store
