#include "platform/store/core/note_store.h"

#include <array>
#include <map>

#include "platform/core/log.h"
#include "platform/store/base/bytes.h"
#include "platform/store/base/store_status.h"
#include "platform/store/core/db.h"
#include "platform/store/core/fulltext_index.h"
#include "platform/store/core/item_text.h"
#include "platform/store/core/note.h"
#include "platform/store/core/note_codec.h"
#include "platform/store/core/note_slices.h"
#include "platform/store/core/object_internal.h"
#include "platform/store/core/seal.h"
#include "platform/text/ascii_case.h"
#include "platform/time/timedate.h"

namespace vorta::store {
namespace {

// Note ids are multiples of 4; the special-note selectors stay free.
constexpr std::uint32_t kReservedFirst = 0x8000;
constexpr std::uint32_t kReservedEnd = 0x8100;
constexpr std::uint32_t kLastNoteId = 0x7FFFFFFC;

Status AllocateNoteId(DbRecord& db, NoteId* out) {
  Stmt q(db.conn, "SELECT next_note_id FROM header WHERE id = 1");
  if (!q.ok()) return q.status();
  if (q.Step() != SQLITE_ROW) return q.status() != st::kOk ? q.status() : st::kDbCorrupt;
  std::int64_t next = q.ColInt(0);
  if (next >= kReservedFirst && next < kReservedEnd) next = kReservedEnd;
  if (next <= 0 || next > kLastNoteId) return st::kNoteIdsExhausted;
  Stmt u(db.conn, "UPDATE header SET next_note_id = ? WHERE id = 1");
  if (!u.ok()) return u.status();
  u.Int(1, next + 4);
  if (Status s = u.Run(); s != st::kOk) return s;
  *out = static_cast<NoteId>(next);
  return st::kOk;
}

bool UnidTaken(DbRecord& db, const Unid& unid) {
  std::uint8_t b[16];
  PutUnid(b, unid);
  Stmt q(db.conn, "SELECT 1 FROM notes WHERE unid = ?");
  if (!q.ok()) return false;
  q.Blob(1, b, 16);
  return q.Step() == SQLITE_ROW;
}

// The first universal id of the "$REF" item, for the response index.
bool ParentOf(NoteRecord& note, std::uint8_t out[16]) {
  long i = FindItem(note, "$REF");
  if (i < 0) return false;
  auto v = ValueBytes(note.items[static_cast<std::size_t>(i)]);
  if (v.size() < 2 + 2 + 16 || GetU16(v.data()) != item_type::kNoteRefs || GetU16(v.data() + 2) == 0)
    return false;
  std::memcpy(out, v.data() + 4, 16);
  return true;
}

// What the file holds of a note: its body's tag and the columns the
// table's indexes hold.
struct StoredRow {
  bool found = false;
  std::int64_t tag = 0;  // of its body; 0 without a row
  std::string unid, parent;  // as stored; the parent empty when it is NULL
  std::int64_t noteClass = -1;
};

// The row of the note: its id (found by universal id when `id` is 0; left
// 0 when there is none) and what the row holds.
Status FindRow(DbRecord& db, const std::uint8_t unid[16], NoteId* id, StoredRow* row) {
  Stmt q(db.conn, *id == 0 ? "SELECT id, body_tag, unid, class, parent FROM notes WHERE unid = ?"
                           : "SELECT id, body_tag, unid, class, parent FROM notes WHERE id = ?");
  if (!q.ok()) return q.status();
  if (*id == 0)
    q.Blob(1, unid, 16);
  else
    q.Int(1, *id);
  const int rc = q.Step();
  if (rc == SQLITE_ROW) {
    *id = static_cast<NoteId>(q.ColInt(0));
    row->found = true;
    row->tag = q.ColInt(1);
    row->unid.assign(reinterpret_cast<const char*>(q.ColBlob(2)), q.ColSize(2));
    row->noteClass = q.ColInt(3);
    row->parent.assign(reinterpret_cast<const char*>(q.ColBlob(4)), q.ColSize(4));
  } else if (rc != SQLITE_DONE) {
    return q.status();
  }
  return st::kOk;
}

// A tag no earlier body of the row is likely to have carried; never 0.
std::int64_t NewTag() {
  std::int64_t tag = 0;
  while (tag == 0) RandomBytes(&tag, sizeof tag);
  return tag;
}

}  // namespace

bool StoredAsKnown(DbRecord& db, const NoteRecord& note) {
  if (note.storedTag == 0 || note.id == 0) return false;
  NoteId id = note.id;
  StoredRow row;
  return FindRow(db, nullptr, &id, &row) == st::kOk && row.tag == note.storedTag;
}

Status NewUnid(DbRecord& db, Unid* out) {
  // The note part is the creation time, raised by one hundredth while it is
  // taken (by this process or in the file). Another process may issue the
  // same time before either note is stored, so the file part is the file's
  // own mixed with a value drawn once per process.
  static std::map<std::string, TimeDate> lastIssued;
  static const std::array<std::uint8_t, 8> processPart = [] {
    std::array<std::uint8_t, 8> r;
    RandomBytes(r.data(), r.size());
    return r;
  }();
  TimeDate t = TimeNow();
  auto it = lastIssued.find(db.fullPath);
  if (it != lastIssued.end() && CompareTime(t, it->second) <= 0) t = NextHundredth(it->second);
  std::uint8_t filePart[8];
  for (std::size_t i = 0; i < 8; ++i) filePart[i] = db.filePart[i] ^ processPart[i];
  Unid u;
  u.w[0] = GetU32(filePart);
  u.w[1] = GetU32(filePart + 4);
  for (int tries = 0; tries < 1000000; ++tries) {
    u.w[2] = t.w[0];
    u.w[3] = t.w[1];
    if (!UnidTaken(db, u)) {
      lastIssued[db.fullPath] = t;
      *out = u;
      return st::kOk;
    }
    t = NextHundredth(t);
  }
  return st::kDbError;
}

namespace {

// A note's row and its whole body, as the file holds them.
struct NoteRow {
  NoteId id = 0;
  OriginatorId oid;
  std::uint16_t noteClass = 0;
  TimeDate modified;
  std::int64_t tag = 0;
};

// What a read of a note's row takes: the whole header, or, for the values
// of its items, its ids alone (the times' sizes checked, not their bytes).
enum class RowRead { kWhole, kIds };

// The row's own status: kOk when it was read, whatever its body's is.
Status ReadNoteRow(DbRecord& db, NoteId id, const Unid* unid, RowRead read, NoteRow* row,
                   std::vector<std::uint8_t>* body, Status* bodyStatus) {
  // Both read the same columns in the same places.
  static constexpr const char* kSql[2][2] = {
      {"SELECT id, unid, class, flags, sequence, sequence_time, modified, body_tag, first_crc, first_slice, "
       "body_size FROM notes WHERE id = ?",
       "SELECT id, unid, class, flags, sequence, sequence_time, modified, body_tag, first_crc, first_slice, "
       "body_size FROM notes WHERE unid = ?"},
      {"SELECT id, unid, class, flags, sequence, length(sequence_time), length(modified), body_tag, first_crc, "
       "first_slice, body_size FROM notes WHERE id = ?",
       "SELECT id, unid, class, flags, sequence, length(sequence_time), length(modified), body_tag, first_crc, "
       "first_slice, body_size FROM notes WHERE unid = ?"}};
  const bool whole = read == RowRead::kWhole;
  Stmt q(db.conn, kSql[whole ? 0 : 1][unid != nullptr ? 1 : 0]);
  if (!q.ok()) return q.status();
  std::uint8_t key[16];
  if (unid != nullptr) {
    PutUnid(key, *unid);
    q.Blob(1, key, 16);
  } else {
    q.Int(1, id);
  }
  int rc = q.Step();
  if (rc == SQLITE_DONE) return st::kNoteNotFound;
  if (rc != SQLITE_ROW) return q.status();
  const auto timeSize = [&](int column) {
    return whole ? static_cast<std::int64_t>(q.ColSize(column)) : q.ColInt(column);
  };
  if (q.ColSize(1) != 16 || timeSize(5) != 8 || timeSize(6) != 8) return st::kNoteCorrupt;
  row->id = static_cast<NoteId>(q.ColInt(0));
  row->oid.unid = GetUnid(q.ColBlob(1));
  row->noteClass = static_cast<std::uint16_t>(q.ColInt(2));
  row->oid.sequence = static_cast<std::uint32_t>(q.ColInt(4));
  if (whole) {
    row->oid.sequenceTime = GetTimeDate(q.ColBlob(5));
    row->modified = GetTimeDate(q.ColBlob(6));
  }
  row->tag = q.ColInt(7);
  const StoredBodyHead head{{q.ColBlob(9), q.ColSize(9)},
                            static_cast<std::uint32_t>(q.ColInt(8)),
                            static_cast<std::uint64_t>(q.ColInt(10))};
  *bodyStatus = ReadBody(db, row->id, head, body);
  return st::kOk;
}

void LogUndecoded(const DbRecord& db, NoteId id, Status s) {
  LogMessage(s, "Store: note %X of '%s' does not decode", id, db.netPath.c_str());
}

}  // namespace

Status LoadNote(DbRecord& db, NoteId id, const Unid* unid, NoteRecord* note) {
  NoteRow row;
  std::vector<std::uint8_t> body;
  Status s = st::kOk;
  if (const Status r = ReadNoteRow(db, id, unid, RowRead::kWhole, &row, &body, &s); r != st::kOk) return r;
  note->id = row.id;
  note->oid = row.oid;
  note->noteClass = row.noteClass;
  note->modified = row.modified;
  if (s == st::kOk) s = DecodeBody(body.data(), body.size(), note);
  note->storedTag = s == st::kOk ? row.tag : 0;
  if (s != st::kOk) {
    FreeItems(*note);
    LogUndecoded(db, note->id, s);
  }
  return s;
}

Status LoadNoteValues(DbRecord& db, NoteId id, const Unid* unid, std::span<const std::string_view> names,
                      std::vector<std::string>* values, Unid* unidOut) {
  NoteRow row;
  std::vector<std::uint8_t> body;
  Status s = st::kOk;
  if (const Status r = ReadNoteRow(db, id, unid, RowRead::kIds, &row, &body, &s); r != st::kOk) return r;
  values->assign(names.size(), std::string());
  struct Wanted {
    std::span<const std::string_view> names;
    std::vector<std::string>* values;
    std::vector<bool> found;
  } wanted{names, values, std::vector<bool>(names.size())};
  if (s == st::kOk)
    s = WalkBody(
        body.data(), body.size(),
        [](const BodyEntry& e, void* context) -> Status {
          auto& w = *static_cast<Wanted*>(context);
          if (e.sealed) return st::kOk;
          // As the item calls would find it: a value too long for an item
          // fails the read as it fails the note's open.
          if (e.bytes.size() - 2 > kMaxItemValue - 2) return st::kTooLarge;
          for (std::size_t k = 0; k < w.names.size(); ++k) {
            if (w.found[k] || !AsciiEqualNoCase(e.name, w.names[k])) continue;
            w.found[k] = true;
            (*w.values)[k].assign(reinterpret_cast<const char*>(e.bytes.data()), e.bytes.size());
          }
          return st::kOk;
        },
        &wanted, nullptr);
  if (s != st::kOk) {
    values->clear();
    LogUndecoded(db, row.id, s);
    return s;
  }
  if (unidOut != nullptr) *unidOut = row.oid.unid;
  return st::kOk;
}

Status StoreNote(DbRecord& db, NoteRecord& note, bool bumpSequence) {
  Digest master;
  const Digest* key = nullptr;
  bool sealedClear = false;
  // A seal flag says which items the note's encryption covers: on a note
  // not marked for encryption it waits, and the item is stored as it is.
  if (note.encrypt)
    for (const Item& it : note.items)
      if (!it.sealed() && (it.flags & item_flag::kSeal) != 0) sealedClear = true;
  if (sealedClear) {
    if (Status s = SealMasterKey(&master); s != st::kOk) return s;
    key = &master;
  }

  OriginatorId oid = note.oid;
  TimeDate modified = note.modified;
  if (bumpSequence) {
    TimeDate now = TimeNow();
    if (CompareTime(now, oid.sequenceTime) <= 0) now = NextHundredth(oid.sequenceTime);
    ++oid.sequence;
    oid.sequenceTime = now;
    modified = now;
  }
  std::string title, flags;
  const bool design = (note.noteClass & ~note_class::kPrivate) != note_class::kDocument;
  if (design) {
    title = NoteItemText(note, "$TITLE", '|');
    flags = NoteItemText(note, "$Flags", ';');
  }
  std::uint8_t unid[16], seqTime[8], mod[8], parent[16];
  PutUnid(unid, oid.unid);
  PutTimeDate(seqTime, oid.sequenceTime);
  PutTimeDate(mod, modified);
  const bool hasParent = ParentOf(note, parent);

  // Old versions of an encrypted note leave no readable bytes behind.
  struct SecureDelete {
    Connection& c;
    bool on;
    ~SecureDelete() {
      if (on) c.Exec("PRAGMA secure_delete = OFF");
    }
  } secure{db.conn, note.encrypt && db.conn.Exec("PRAGMA secure_delete = ON") == st::kOk};
  Transaction txn(db.conn);
  if (txn.status() != st::kOk) return txn.status();
  NoteId id = note.id;
  StoredRow row;
  if (Status s = FindRow(db, unid, &id, &row); s != st::kOk) return s;
  // Another writer (a process, or another handle of this one) stored the
  // note since this record read it: writing it now would drop that save.
  if (note.id != 0 && note.storedTag != 0 && row.found && row.tag != note.storedTag) return st::kNoteConflict;
  if (id == 0) {
    if (Status s = AllocateNoteId(db, &id); s != st::kOk) return s;
  }
  // The body goes into the file slice by slice as it is encoded; the row
  // takes its first slice after.
  SliceWriter body(db, id, row.found);
  if (Status s = EncodeBody(note, key, &SliceWriter::Take, &body); s != st::kOk) return s;
  if (Status s = body.Finish(); s != st::kOk) return s;
  const std::int64_t tag = NewTag();
  const std::span<const std::uint8_t> first = body.first();
  // The columns after the indexed ones, from parameter `at` on, and the id.
  auto bindRest = [&](Stmt& q, int at) {
    q.Int(at, note.encrypt ? 1 : 0);
    q.Int(at + 1, oid.sequence);
    q.Blob(at + 2, seqTime, 8);
    q.Blob(at + 3, mod, 8);
    if (design) {
      q.Blob(at + 4, title.data(), title.size());
      q.Blob(at + 5, flags.data(), flags.size());
    } else {
      q.Null(at + 4);
      q.Null(at + 5);
    }
    q.Int(at + 6, tag);
    q.Int(at + 7, SliceCrc(first));
    q.Blob(at + 8, first.data(), first.size());
    q.Int(at + 9, static_cast<std::int64_t>(body.size()));
    q.Int(at + 10, id);
  };
  // A row whose indexed columns stay as they are is updated without them,
  // so that its save leaves the indexes' pages untouched.
  const bool keysKept = row.found && row.unid == std::string_view(reinterpret_cast<const char*>(unid), 16) &&
                        row.noteClass == note.noteClass &&
                        row.parent == (hasParent ? std::string_view(reinterpret_cast<const char*>(parent), 16)
                                                 : std::string_view());
  if (keysKept) {
    Stmt q(db.conn,
           "UPDATE notes SET flags = ?, sequence = ?, sequence_time = ?, modified = ?, title = ?, design_flags = ?, "
           "body_tag = ?, first_crc = ?, first_slice = ?, body_size = ? WHERE id = ?");
    if (!q.ok()) return q.status();
    bindRest(q, 1);
    if (Status s = q.Run(); s != st::kOk) return s;
  } else {
    Stmt q(db.conn,
           row.found ? "UPDATE notes SET unid = ?, class = ?, parent = ?, flags = ?, sequence = ?, sequence_time = ?, "
                       "modified = ?, title = ?, design_flags = ?, body_tag = ?, first_crc = ?, first_slice = ?, "
                       "body_size = ? WHERE id = ?"
                     : "INSERT INTO notes(unid, class, parent, flags, sequence, sequence_time, modified, title, "
                       "design_flags, body_tag, first_crc, first_slice, body_size, id) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!q.ok()) return q.status();
    q.Blob(1, unid, 16);
    q.Int(2, note.noteClass);
    if (hasParent)
      q.Blob(3, parent, 16);
    else
      q.Null(3);
    bindRest(q, 4);
    if (Status s = q.Run(); s != st::kOk) return s;
  }
  std::set<std::uint32_t> objects = NoteObjects(note);
  if (Status s = SetObjectRefs(db, id, objects); s != st::kOk) return s;
  if (key != nullptr) {
    std::uint8_t attachKey[8];
    AttachmentKey(*key, attachKey);
    for (const Item& it : note.items) {
      if (it.sealed() || (it.flags & item_flag::kSeal) == 0) continue;
      std::uint32_t object = ObjectOfValue(ValueBytes(it));
      if (object == 0) continue;
      Status s = SealObject(db, object, attachKey);
      if (s != st::kOk && s != st::kObjectNotFound) return s;
    }
  }
  if ((note.noteClass & ~note_class::kPrivate) == note_class::kIcon) {
    Stmt q(db.conn,
           "INSERT OR REPLACE INTO special(selector, note_id) SELECT ?, ? WHERE NOT EXISTS "
           "(SELECT 1 FROM special s JOIN notes n ON n.id = s.note_id WHERE s.selector = ?)");
    if (!q.ok()) return q.status();
    q.Int(1, kSpecialIconNote);
    q.Int(2, id);
    q.Int(3, kSpecialIconNote);
    if (Status s = q.Run(); s != st::kOk) return s;
  }
  // A note new to the file with nothing the index reads has no entry to
  // make or drop.
  if (row.found || FtTakesText(note))
    if (Status s = FtMarkStale(db, id); s != st::kOk) return s;
  if (Status s = txn.Commit(); s != st::kOk) return s;
  note.id = id;
  note.oid = oid;
  note.modified = modified;
  note.storedTag = tag;
  return st::kOk;
}

}  // namespace vorta::store
