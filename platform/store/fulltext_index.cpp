/*
 * Builds the searchable text of notes and stores it in the note_text table, under the note's id as
 * rowid. FtIndexNote replaces one entry, using FtDropNote and FtNoteText; FtEnsureIndex creates
 * the table when it is absent and runs FtIndexNote over the stored documents. FtIndexNote opens no
 * transaction of its own, so its caller supplies one.
 */
#include "platform/store/fulltext_index.h"

#include <vector>

#include "platform/ods/cd_file.h"
#include "platform/store/bytes.h"
#include "platform/store/db_schema.h"
#include "platform/store/item_text.h"
#include "platform/store/note.h"
#include "platform/store/note_store.h"

namespace vorta::store {

namespace {

bool IsDocument(const NoteRecord& note) {
  return (note.noteClass & ~note_class::kPrivate) == note_class::kDocument;
}

}  // namespace

std::string FtNoteText(NoteRecord& note) {
  std::string text;
  for (const Item& item : note.items) {
    // An item opened in memory has a value, so sealed() alone would let its text into the index;
    // the flag test keeps it out.
    if (item.sealed() || (item.flags & item_flag::kSeal) != 0 || item.name.empty() || item.name[0] == '$') continue;
    const std::span<const std::uint8_t> value = ValueBytes(item);
    if (value.size() < 2) continue;
    const std::uint16_t type = GetU16(value.data());
    std::string part;
    if (type == item_type::kText || type == item_type::kTextList) {
      if (!ValueText(value, ' ', false, &part)) continue;
    } else if (type == item_type::kComposite) {
      // Rich text that cannot be read adds nothing, not even the part collected so far, and the
      // other items still count.
      if (CdRecordsText(value, &part) != st::kOk) part.clear();
    } else {
      continue;
    }
    if (part.empty()) continue;
    // Keeps the last word of one item apart from the first of the next.
    if (!text.empty()) text += '\n';
    text += part;
  }
  return text;
}

Status FtDropNote(DbRecord& db, NoteId id) {
  Stmt q(db.conn, "DELETE FROM note_text WHERE rowid = ?");
  if (!q.ok()) return q.status();
  q.Int(1, id);
  return q.Run();
}

Status FtIndexNote(DbRecord& db, NoteId id, NoteRecord& note) {
  // The old entry goes first in every case, so a note that is no longer a document, or has lost
  // its text, leaves none behind.
  if (Status s = FtDropNote(db, id); s != st::kOk) return s;
  if (!IsDocument(note)) return st::kOk;
  const std::string text = FtNoteText(note);
  if (text.empty()) return st::kOk;
  Stmt q(db.conn, "INSERT INTO note_text(rowid, text) VALUES (?, ?)");
  if (!q.ok()) return q.status();
  q.Int(1, id);
  q.Text(2, text);
  return q.Run();
}

Status FtEnsureIndex(DbRecord& db) {
  {
    Stmt q(db.conn, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'note_text'");
    if (!q.ok()) return q.status();
    const int rc = q.Step();
    if (rc == SQLITE_ROW) return st::kOk;
    if (rc != SQLITE_DONE) return q.status();
  }
  // Creating and filling the table commit together: a table left half filled would pass the test
  // above as complete on the next call.
  Transaction txn(db.conn);
  if (txn.status() != st::kOk) return txn.status();
  if (Status s = db.conn.Exec(kFullTextSql); s != st::kOk) return s;
  std::vector<NoteId> ids;
  {
    Stmt q(db.conn, "SELECT id FROM notes WHERE (class & ~4096) = 1 ORDER BY id");
    if (!q.ok()) return q.status();
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) ids.push_back(static_cast<NoteId>(q.ColInt(0)));
    if (rc != SQLITE_DONE) return q.status();
  }
  for (NoteId id : ids) {
    NoteRecord note;
    if (LoadNote(db, id, nullptr, &note) != st::kOk) continue;  // a damaged note has no text to give
    const Status s = FtIndexNote(db, id, note);
    // This record is a local one, so its values are released here, before the status can end the
    // loop.
    FreeItems(note);
    if (s != st::kOk) return s;
  }
  return txn.Commit();
}

}  // namespace vorta::store
