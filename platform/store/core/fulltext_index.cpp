#include "platform/store/core/fulltext_index.h"

#include <vector>

#include "platform/ods/cd_file.h"
#include "platform/store/base/bytes.h"
#include "platform/store/base/db_schema.h"
#include "platform/store/core/item_text.h"
#include "platform/store/core/note.h"
#include "platform/store/core/note_store.h"
#include "platform/text/xlate.h"

namespace vorta::store {

namespace {

bool IsDocument(const NoteRecord& note) {
  return (note.noteClass & ~note_class::kPrivate) == note_class::kDocument;
}

// The data type of an item whose text the index takes: clear text and
// rich-text items; 0 for "$" items, sealed items and the others.
std::uint16_t IndexedType(const Item& item) {
  if (item.sealed() || (item.flags & item_flag::kSeal) != 0 || item.name.empty() || item.name[0] == '$') return 0;
  const std::span<const std::uint8_t> value = ValueBytes(item);
  if (value.size() < 2) return 0;
  const std::uint16_t type = GetU16(value.data());
  return type == item_type::kText || type == item_type::kTextList || type == item_type::kComposite ? type : 0;
}

// The indexed text of a note, its indexed items' text in note order, in
// UTF-8.
std::string FtNoteText(NoteRecord& note) {
  std::string text;
  for (const Item& item : note.items) {
    const std::uint16_t type = IndexedType(item);
    if (type == 0) continue;
    const std::span<const std::uint8_t> value = ValueBytes(item);
    std::string part;
    if (type == item_type::kComposite) {
      if (CdRecordsText(value, &part) != st::kOk) part.clear();
    } else if (!ValueText(value, ' ', false, &part)) {
      continue;
    }
    if (part.empty()) continue;
    if (!text.empty()) text += '\n';
    // The engine reads UTF-8: in the platform's set no word beyond ASCII
    // would be found.
    text += FromPlatform(part);
  }
  return text;
}

Status DropEntry(DbRecord& db, NoteId id) {
  Stmt q(db.conn, "DELETE FROM note_text WHERE rowid = ?");
  if (!q.ok()) return q.status();
  q.Int(1, id);
  return q.Run();
}

// The note's entry made again from the stored note; a note gone, damaged or
// no document has none.
Status IndexStoredNote(DbRecord& db, NoteId id) {
  if (Status s = DropEntry(db, id); s != st::kOk) return s;
  NoteRecord note;
  if (LoadNote(db, id, nullptr, &note) != st::kOk) return st::kOk;
  const std::string text = IsDocument(note) ? FtNoteText(note) : std::string();
  FreeItems(note);
  if (text.empty()) return st::kOk;
  Stmt insert(db.conn, "INSERT INTO note_text(rowid, text) VALUES (?, ?)");
  if (!insert.ok()) return insert.status();
  insert.Int(1, id);
  insert.Text(2, text);
  return insert.Run();
}

// Which of the index's two tables the file holds.
Status IndexTables(DbRecord& db, bool* index, bool* stale) {
  Stmt q(db.conn, "SELECT name FROM sqlite_master WHERE name IN ('note_text', 'note_text_stale')");
  if (!q.ok()) return q.status();
  *index = *stale = false;
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) (q.ColText(0) == "note_text" ? *index : *stale) = true;
  return rc == SQLITE_DONE ? st::kOk : q.status();
}

}  // namespace

Status FtEnsureIndex(DbRecord& db) {
  bool index = false, stale = false;
  if (Status s = IndexTables(db, &index, &stale); s != st::kOk || (index && stale)) return s;
  Transaction txn(db.conn);
  if (txn.status() != st::kOk) return txn.status();
  if (Status s = index ? st::kOk : db.conn.Exec(kFullTextSql); s != st::kOk) return s;
  if (Status s = stale ? st::kOk : db.conn.Exec(kFullTextStaleSql); s != st::kOk) return s;
  // A file whose saves kept its index current has nothing stale; one
  // without an index has every document to take in.
  if (!index) {
    const Status s =
        db.conn.Exec("INSERT OR IGNORE INTO note_text_stale(id) SELECT id FROM notes WHERE (class & ~4096) = 1");
    if (s != st::kOk) return s;
  }
  return txn.Commit();
}

bool FtTakesText(const NoteRecord& note) {
  if (!IsDocument(note)) return false;
  for (const Item& item : note.items)
    if (IndexedType(item) != 0) return true;
  return false;
}

Status FtMarkStale(DbRecord& db, NoteId id) {
  Stmt q(db.conn, "INSERT OR IGNORE INTO note_text_stale(id) VALUES (?)");
  if (!q.ok()) return q.status();
  q.Int(1, id);
  return q.Run();
}

Status FtRefreshStale(DbRecord& db) {
  std::vector<NoteId> ids;
  {
    Stmt q(db.conn, "SELECT id FROM note_text_stale ORDER BY id");
    if (!q.ok()) return q.status();
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) ids.push_back(static_cast<NoteId>(q.ColInt(0)));
    if (rc != SQLITE_DONE) return q.status();
  }
  if (ids.empty()) return st::kOk;
  Transaction txn(db.conn);
  if (txn.status() != st::kOk) return txn.status();
  for (NoteId id : ids)
    if (Status s = IndexStoredNote(db, id); s != st::kOk) return s;
  if (Status s = db.conn.Exec("DELETE FROM note_text_stale"); s != st::kOk) return s;
  return txn.Commit();
}

}  // namespace vorta::store
