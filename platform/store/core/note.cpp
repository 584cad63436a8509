// Notes: the handle table, open, create, copy, update, delete, header
// members and decryption in memory.
#include "platform/store/core/note.h"
#include "platform/store/core/fulltext_index.h"

#include <cstring>
#include <vector>

#include "platform/core/call_out.h"
#include "platform/store/base/bytes.h"
#include "platform/store/base/sqlite_util.h"
#include "platform/view/id_table.h"
#include "platform/store/core/db.h"
#include "platform/store/base/handle_table.h"
#include "platform/store/core/note_codec.h"
#include "platform/store/core/note_slices.h"
#include "platform/store/core/note_store.h"
#include "platform/store/core/object_internal.h"
#include "platform/store/core/seal.h"
#include "platform/store/core/store_internal.h"
#include "platform/store/core/store_seams.h"
#include "platform/store/base/store_status.h"

namespace vorta {

namespace store {

HandleTable<NoteRecord>& OpenNotes() {
  static HandleTable<NoteRecord> t(kNoteHandleFirst, kNoteHandleLast);
  return t;
}

}  // namespace store

namespace {

// A null unid means the id picks the note; otherwise the unid does and the special ids are not
// looked at. Once out is cleared, a failure leaves it at 0.
Status OpenLoaded(DbHandle db, NoteId id, const Unid* unid, std::uint32_t flags, NoteHandle* out) {
  if (out == nullptr) return st::kBadArgument;
  *out = 0;
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  if (unid == nullptr) {
    if (id == kSpecialDefaultForm || id == kSpecialDefaultView || id == kSpecialIconNote) {
      // A special id stands for a role in the database, and DbSpecialNote writes the real note id
      // over it. Its kItemNotFound becomes kNoteNotFound, so that an unfilled role reads like any
      // other missing note.
      if (s = DbSpecialNote(db, id, &id); s != st::kOk)
        return s == st::kItemNotFound ? st::kNoteNotFound : s;
    }
    if (id == 0) return st::kNoteNotFound;
  }
  // The record is registered before loading because LoadNote fills it in place; a failed load has
  // to drop it again, or the handle would stay in the table.
  store::NoteRecord* note = store::NewNoteRecord(db);
  note->openFlags = flags;
  if (s = store::LoadNote(*rec, id, unid, note); s != st::kOk) {
    store::DropNoteRecord(note->handle);
    return s;
  }
  *out = note->handle;
  return st::kOk;
}

}  // namespace

namespace store {

NoteRecord* FindNote(NoteHandle h, Status* status) { return store::OpenNotes().Find(h, status); }

namespace {

NoteItemsHook& ItemsHook() {
  static NoteItemsHook hook = nullptr;
  return hook;
}

}  // namespace

NoteRecord* FindNoteItems(NoteHandle h, Status* status) {
  // The hook may itself call item functions, which come back here; the flag keeps it from being
  // called inside itself, separately for each thread.
  thread_local bool inHook = false;
  if (NoteItemsHook hook = ItemsHook(); hook != nullptr && !inHook) {
    inHook = true;
    CallOut(hook, h);
    inHook = false;
  }
  // The lookup comes after the hook, so the caller gets the note as the hook left it, or an error
  // status if the hook closed it.
  return FindNote(h, status);
}

void StampNoteChange(NoteRecord& note) {
  // One counter serves all notes, so stamps rise across notes and not within each, starting at 1.
  static std::uint64_t counter = 0;
  note.changeStamp = ++counter;
}

NoteRecord* NewNoteRecord(DbHandle db) {
  auto rec = std::make_unique<NoteRecord>();
  rec->db = db;
  // The pointer is taken before the move. The record itself stays where it is on the heap, so the
  // pointer is good until DropNoteRecord or CloseAllNotes.
  NoteRecord* raw = rec.get();
  store::OpenNotes().Add(std::move(rec), &NoteRecord::handle);
  return raw;
}

void DropNoteRecord(NoteHandle h) {
  Status s;
  if (NoteRecord* rec = store::OpenNotes().Find(h, &s); rec != nullptr) FreeItems(*rec);
  store::OpenNotes().Remove(h);
}

void CloseAllNotes() {
  for (auto& [h, rec] : store::OpenNotes().all()) FreeItems(*rec);
  store::OpenNotes().all().clear();
}

}  // namespace store

Status NoteCreate(DbHandle db, NoteHandle* out) {
  if (out == nullptr) return st::kBadArgument;
  *out = 0;
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  Unid unid;
  // The universal id is made first, so that a failure leaves no record behind. The new note is in
  // memory only until NoteUpdate stores it.
  if (s = store::NewUnid(*rec, &unid); s != st::kOk) return s;
  store::NoteRecord* note = store::NewNoteRecord(db);
  note->oid.unid = unid;
  note->noteClass = note_class::kDocument;
  *out = note->handle;
  return st::kOk;
}

Status NoteOpen(DbHandle db, NoteId id, std::uint32_t flags, NoteHandle* out) {
  return OpenLoaded(db, id, nullptr, flags, out);
}

Status NoteOpenByUnid(DbHandle db, const Unid& unid, std::uint32_t flags, NoteHandle* out) {
  return OpenLoaded(db, 0, &unid, flags, out);
}

Status NoteItemValues(DbHandle db, NoteId id, const Unid& unid, std::span<const std::string_view> names,
                      std::vector<std::string>* values) {
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  if (id != 0) {
    // Note ids are the file's own: a replica elsewhere may hold another
    // document under the same id.
    Unid found;
    // The id counts only if the note found there has the wanted unid. A miss, an error or another
    // document all fall through to the lookup by unid, whose status is the one returned.
    if (store::LoadNoteValues(*rec, id, nullptr, names, values, &found) == st::kOk && found == unid) return st::kOk;
  }
  return store::LoadNoteValues(*rec, 0, &unid, names, values, nullptr);
}

Status NoteIdFromUnid(DbHandle db, const Unid& unid, NoteId* out) {
  if (out == nullptr) return st::kBadArgument;
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  std::uint8_t key[16];
  store::PutUnid(key, unid);
  store::Stmt q(rec->conn, "SELECT id FROM notes WHERE unid = ?");
  if (!q.ok()) return q.status();
  q.Blob(1, key, 16);
  int rc = q.Step();
  // No row and a failed query are told apart, so a database error is not taken for a missing note.
  if (rc == SQLITE_DONE) return st::kNoteNotFound;
  if (rc != SQLITE_ROW) return q.status();
  *out = static_cast<NoteId>(q.ColInt(0));
  return st::kOk;
}

Status UnidFromNoteId(DbHandle db, NoteId id, Unid* out) {
  if (out == nullptr) return st::kBadArgument;
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  store::Stmt q(rec->conn, "SELECT unid FROM notes WHERE id = ?");
  if (!q.ok()) return q.status();
  q.Int(1, id);
  int rc = q.Step();
  if (rc == SQLITE_DONE) return st::kNoteNotFound;
  if (rc != SQLITE_ROW) return q.status();
  // A universal id is 16 bytes, so a stored blob of another size is refused before it is read.
  if (q.ColSize(0) != 16) return st::kNoteCorrupt;
  *out = store::GetUnid(q.ColBlob(0));
  return st::kOk;
}

Status NoteCopy(NoteHandle note, NoteHandle* out) {
  if (out == nullptr) return st::kBadArgument;
  *out = 0;
  Status s;
  store::NoteRecord* src = store::FindNoteItems(note, &s);
  if (src == nullptr) return s;
  store::NoteRecord* copy = store::NewNoteRecord(src->db);
  // The copy keeps the note id and originator id and so still stands for the same stored note;
  // NoteNewIdentity turns it into a separate one.
  copy->id = src->id;
  copy->oid = src->oid;
  copy->noteClass = src->noteClass;
  copy->modified = src->modified;
  copy->encrypt = src->encrypt;
  copy->decrypted = src->decrypted;
  for (const store::Item& it : src->items) {
    // A sealed item has no open value to duplicate, so the item is taken over whole, envelope
    // included.
    if (it.sealed()) {
      copy->items.push_back(it);
      continue;
    }
    // Each open value gets memory of its own, so editing or closing one note leaves the other's
    // values alone.
    auto bytes = ValueBytes(it);
    MemHandle h = 0;
    if (s = MemFromBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &h); s != st::kOk) {
      store::DropNoteRecord(copy->handle);
      return s;
    }
    store::AdoptValue(*copy, SIZE_MAX, it.name, it.flags, h, static_cast<std::uint32_t>(bytes.size()));
  }
  *out = copy->handle;
  return st::kOk;
}

Status NoteNewIdentity(NoteHandle note) {
  Status s;
  store::NoteRecord* rec = store::FindNote(note, &s);
  if (rec == nullptr) return s;
  store::DbRecord* db = store::FindDb(rec->db, &s);
  if (db == nullptr) return s;
  Unid unid;
  // The new universal id is obtained before anything changes, so a failure leaves the old
  // identity. Items, class and database stay as they are.
  if (s = store::NewUnid(*db, &unid); s != st::kOk) return s;
  rec->id = 0;
  rec->oid = OriginatorId{};
  rec->oid.unid = unid;
  rec->modified = TimeDate{};
  return st::kOk;
}

Status NoteCopyToDb(DbHandle source, NoteId id, DbHandle target, NoteId* newId) {
  Status s;
  store::DbRecord* from = store::FindDb(source, &s);
  if (from == nullptr) return s;
  store::DbRecord* to = store::FindDb(target, &s);
  if (to == nullptr) return s;
  // The record belongs to the target from the start, though it is loaded from the source. The
  // guard below drops it on every return, success included.
  store::NoteRecord* note = store::NewNoteRecord(target);
  struct Drop {
    NoteHandle h;
    ~Drop() { store::DropNoteRecord(h); }
  } drop{note->handle};
  if (s = store::LoadNote(*from, id, nullptr, note); s != st::kOk) return s;
  // Note ids belong to one file, so the source's id must not be used in the target. The universal
  // id is not touched here.
  note->id = 0;
  // Attachment objects go along; a sealed "$FILE" item must be opened to
  // point it at the new object.
  bool needOpen = false;
  for (const store::Item& it : note->items) needOpen |= it.sealed() && it.objectRef != 0;
  // Only a sealed item that refers to an object forces the note open; other sealed notes go on
  // without this step and its key.
  if (needOpen) {
    std::uint8_t key[8];
    if (s = NoteDecrypt(note->handle, 0, key); s != st::kOk) return s;
  }
  for (store::Item& it : note->items) {
    auto bytes = ValueBytes(it);
    std::uint32_t object = store::ObjectOfValue(bytes);
    if (object == 0) continue;
    store::ObjectInfo info;
    if (s = GetObjectInfo(*from, object, &info); s != st::kOk) return s;
    std::vector<std::uint8_t> data(info.size);
    if (s = ReadObjectRaw(*from, object, 0, info.size, data.data()); s != st::kOk) return s;
    std::uint32_t copied = 0;
    if (s = store::CreateObject(*to, info.type, data, info.sealed ? info.seal : nullptr, &copied);
        s != st::kOk)
      return s;
    // The object number lies at offset 4 of the value. The bytes are those of the loaded copy, so
    // the source note keeps its own number.
    store::PutU32(bytes.data() + 4, copied);
  }
  if (s = store::StoreNote(*to, *note, false); s != st::kOk) return s;
  if (newId != nullptr) *newId = note->id;
  return st::kOk;
}

Status NoteUpdate(NoteHandle note, std::uint16_t /*flags*/) {
  Status s;
  // Going through FindNoteItems runs the items hook first, so what it changes is part of what is
  // stored.
  store::NoteRecord* rec = store::FindNoteItems(note, &s);
  if (rec == nullptr) return s;
  store::DbRecord* db = store::FindDb(rec->db, &s);
  if (db == nullptr) return s;
  return store::StoreNote(*db, *rec, true);
}

bool NoteMatchesStored(NoteHandle note) {
  Status s;
  store::NoteRecord* rec = store::FindNote(note, &s);
  store::DbRecord* db = rec != nullptr ? store::FindDb(rec->db, &s) : nullptr;
  return db != nullptr && store::StoredAsKnown(*db, *rec);
}

Status NoteDelete(DbHandle db, NoteId id, std::uint16_t /*flags*/) {
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  // One transaction covers the note's row, slices, object references, index mark and special
  // roles; Commit is reached only when each step went well.
  store::Transaction txn(rec->conn);
  if (txn.status() != st::kOk) return txn.status();
  {
    store::Stmt q(rec->conn, "DELETE FROM notes WHERE id = ?");
    if (!q.ok()) return q.status();
    q.Int(1, id);
    if (s = q.Run(); s != st::kOk) return s;
  }
  // SQLite counts the rows of the latest change, so this must be read before the next statement
  // replaces the count.
  if (sqlite3_changes(rec->conn.get()) == 0) return st::kNoteNotFound;
  if (s = store::DeleteSlices(*rec, id); s != st::kOk) return s;
  if (s = store::SetObjectRefs(*rec, id, {}); s != st::kOk) return s;
  if (s = store::FtMarkStale(*rec, id); s != st::kOk) return s;
  {
    // A note without a special role matches no row here, which is not an error, unlike in the
    // first delete.
    store::Stmt q(rec->conn, "DELETE FROM special WHERE note_id = ?");
    if (!q.ok()) return q.status();
    q.Int(1, id);
    if (s = q.Run(); s != st::kOk) return s;
  }
  return txn.Commit();
}

Status NoteClose(NoteHandle note) {
  Status s;
  // The items hook gets to run once more while the note is still open. Closing does not store the
  // note, so NoteUpdate has to come before it if changes are to last.
  if (store::FindNoteItems(note, &s) == nullptr) return s;
  store::DropNoteRecord(note);
  return st::kOk;
}

namespace {

// The notes whose "$REF" names this one, in note-id order, as a new id
// table the caller frees.
Status ResponseTableOf(const store::NoteRecord& note, MemHandle* out) {
  Status s;
  store::DbRecord* db = store::FindDb(note.db, &s);
  if (db == nullptr) return s;
  std::uint8_t unid[16];
  store::PutUnid(unid, note.oid.unid);
  std::vector<NoteId> ids;
  {
    // INDEXED BY makes the statement fail to prepare when the index is absent, instead of scanning
    // the table. IdTableFromAscending relies on the order by id.
    store::Stmt q(db->conn, "SELECT id FROM notes INDEXED BY notes_parent WHERE parent = ? ORDER BY id");
    if (!q.ok()) return q.status();
    q.Blob(1, unid, sizeof unid);
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) ids.push_back(static_cast<NoteId>(q.ColInt(0)));
    if (rc != SQLITE_DONE) return q.status();
  }
  return IdTableFromAscending(ids, out);
}

}  // namespace

// The caller's buffer must have room for the type of the member asked for, since no size is
// passed. An unknown member gives kBadArgument and writes nothing.
Status NoteGetHeader(NoteHandle note, NoteMember member, void* out) {
  if (out == nullptr) return st::kBadArgument;
  Status s;
  store::NoteRecord* rec = store::FindNote(note, &s);
  if (rec == nullptr) return s;
  // The creation time has no field of its own: it is read from the last two words of the universal
  // id.
  TimeDate created{{rec->oid.unid.w[2], rec->oid.unid.w[3]}};
  switch (member) {
    case NoteMember::Db:
      std::memcpy(out, &rec->db, sizeof rec->db);
      return st::kOk;
    case NoteMember::Id:
      std::memcpy(out, &rec->id, sizeof rec->id);
      return st::kOk;
    case NoteMember::Originator:
      std::memcpy(out, &rec->oid, sizeof rec->oid);
      return st::kOk;
    case NoteMember::Class:
      std::memcpy(out, &rec->noteClass, sizeof rec->noteClass);
      return st::kOk;
    case NoteMember::Modified:
      std::memcpy(out, &rec->modified, sizeof rec->modified);
      return st::kOk;
    case NoteMember::Created:
      std::memcpy(out, &created, sizeof created);
      return st::kOk;
    case NoteMember::ResponseTable: {
      // Only a note opened with kOpenResponseTable answers this. The table is built anew at each
      // call, and each one is the caller's to free.
      if ((rec->openFlags & kOpenResponseTable) == 0) return st::kNotSupported;
      MemHandle table = 0;
      if (Status r = ResponseTableOf(*rec, &table); r != st::kOk) return r;
      std::memcpy(out, &table, sizeof table);
      return st::kOk;
    }
  }
  return st::kBadArgument;
}

std::uint64_t NoteChangeStamp(NoteHandle note) {
  Status s;
  store::NoteRecord* rec = store::FindNote(note, &s);
  return rec != nullptr ? rec->changeStamp : 0;
}

NoteItemsHook SetNoteItemsHook(NoteItemsHook hook) {
  const NoteItemsHook old = store::ItemsHook();
  store::ItemsHook() = hook;
  // The former hook is handed back so that the caller can restore it later; setting null turns the
  // hook off.
  return old;
}

NoteId NoteGetId(NoteHandle note) {
  Status s;
  store::NoteRecord* rec = store::FindNote(note, &s);
  return rec == nullptr ? 0 : rec->id;
}

DbHandle NoteGetDb(NoteHandle note) {
  Status s;
  store::NoteRecord* rec = store::FindNote(note, &s);
  return rec == nullptr ? 0 : rec->db;
}

std::uint16_t NoteGetClass(NoteHandle note) {
  Status s;
  store::NoteRecord* rec = store::FindNote(note, &s);
  return rec == nullptr ? 0 : rec->noteClass;
}

Status NoteSetClass(NoteHandle note, std::uint16_t noteClass) {
  Status s;
  store::NoteRecord* rec = store::FindNote(note, &s);
  if (rec == nullptr) return s;
  rec->noteClass = noteClass;
  return st::kOk;
}

bool NoteIsEncrypted(NoteHandle note) {
  Status s;
  store::NoteRecord* rec = store::FindNote(note, &s);
  return rec != nullptr && rec->encrypt;
}

Status NoteDecrypt(NoteHandle note, std::uint16_t /*flags*/, std::uint8_t keyOut[8]) {
  Status s;
  store::NoteRecord* rec = store::FindNote(note, &s);
  if (rec == nullptr) return s;
  if (!rec->encrypt) return st::kNoteNotEncrypted;
  store::Digest master;
  if (s = store::SealMasterKey(&master); s != st::kOk) return s;
  // Open every envelope first, so a wrong key changes nothing.
  std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> opened;
  for (std::size_t i = 0; i < rec->items.size(); ++i) {
    const store::Item& it = rec->items[i];
    if (!it.sealed()) continue;
    std::vector<std::uint8_t> plain;
    if (s = store::OpenEnvelope(master, it.name, it.envelope, &plain); s != st::kOk) return s;
    if (plain.size() < 2) return st::kNoteCorrupt;
    opened.emplace_back(i, std::move(plain));
  }
  for (auto& [i, plain] : opened) {
    MemHandle h = 0;
    if (s = MemFromBytes(plain.data(), static_cast<std::uint32_t>(plain.size()), &h); s != st::kOk)
      return s;
    store::Item& it = rec->items[i];
    it.envelope.clear();
    it.objectRef = 0;
    // Name and flags are copied out because the erase below destroys the item they are read from.
    std::string name = it.name;
    std::uint16_t flags = it.flags;
    rec->items.erase(rec->items.begin() + static_cast<long>(i));
    // The value goes back in at the index just vacated. With A, sealed B, C, the erase leaves A, C
    // and adopting at 1 gives A, B, C again, so the indexes still waiting in opened hold.
    store::AdoptValue(*rec, i, name, flags, h, static_cast<std::uint32_t>(plain.size()));
  }
  // The encrypt mark stays set, so NoteIsEncrypted still answers true. A second call finds nothing
  // sealed and only derives the attachment key again.
  rec->decrypted = true;
  if (keyOut != nullptr) store::AttachmentKey(master, keyOut);
  return st::kOk;
}

}  // namespace vorta
