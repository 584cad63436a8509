/*
 * These functions make set-up changes to a database or an open note by reaching into the store's
 * own records instead of its public calls. Each turns a handle into its record first and hands
 * back the lookup's status when there is none. The two database functions then run one SQL
 * statement on that record's connection, while the note function changes only the record in
 * memory.
 */
#include "tests/support/store_fixtures.h"

#include "platform/store/base/store_status.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note_codec.h"
#include "platform/store/core/store_internal.h"

namespace vorta {

Status DbSetTitle(DbHandle db, std::string_view title) {
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  store::Stmt q(rec->conn, "UPDATE header SET title = ? WHERE id = 1");
  if (!q.ok()) return q.status();
  q.Text(1, title);
  return q.Run();
}

Status DbSetSpecialNote(DbHandle db, std::uint32_t selector, NoteId id) {
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  if (selector == kSpecialDesignCollection) return st::kBadArgument;
  // Id 0 stands for no note, so the selector's row is deleted rather than kept with a zero; the
  // note it named is not touched.
  if (id == 0) {
    store::Stmt q(rec->conn, "DELETE FROM special WHERE selector = ?");
    if (!q.ok()) return q.status();
    q.Int(1, selector);
    return q.Run();
  }
  store::Stmt q(rec->conn, "INSERT OR REPLACE INTO special(selector, note_id) VALUES (?, ?)");
  if (!q.ok()) return q.status();
  q.Int(1, selector);
  q.Int(2, id);
  return q.Run();
}

Status NoteSetEncryption(NoteHandle note, bool encrypt) {
  Status s;
  store::NoteRecord* rec = store::FindNote(note, &s);
  if (rec == nullptr) return s;
  // The whole list is checked before anything changes, so a refusal leaves the mark and the item
  // flags as they were.
  if (!encrypt)
    for (const store::Item& it : rec->items)
      if (it.sealed()) return st::kNoteSealed;
  rec->encrypt = encrypt;
  // Attachments are sealed exactly when their note is; every other item
  // keeps the flag its writer gave it.
  for (store::Item& it : rec->items) {
    // Items already sealed, and values that refer to no object, keep their flags.
    if (it.sealed() || store::ObjectOfValue(ValueBytes(it)) == 0) continue;
    it.flags = encrypt ? static_cast<std::uint16_t>(it.flags | item_flag::kSeal)
                       : static_cast<std::uint16_t>(it.flags & ~item_flag::kSeal);
  }
  return st::kOk;
}

}  // namespace vorta
