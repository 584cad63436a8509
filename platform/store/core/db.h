// platform/store/core/:
// Databases, notes and items, which call each other and so stay one
// folder: databases opened, created and closed, earlier file formats brought
// up to date, database objects; notes opened, created, copied, stored in one
// transaction and deleted, their items in memory, their body in its stored
// form and in slices, sealed items and objects under the seal cipher, and
// the full-text index kept current on save and delete. The tables of open
// databases and notes (store_internal.h, store_seams.h), the note-items hook
// and the stamps of note changes are process-wide: made on first use, they
// stay until the process ends, and a handle is never given out twice.
//
// Databases of the store.
//
// A database is one SQLite file. Paths are relative to the data directory
// (platform/core/settings.h), or absolute; "Server!!path" names a database of
// a server, whose root directory is the setting "Server.<name>" (a server
// without that setting is unknown). A handle opened on the data directory
// itself ("" or ".") stands for the directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/ids.h"
#include "platform/core/memory.h"
#include "platform/core/status.h"

namespace vorta {

// Special-note selectors (also accepted as note ids by NoteOpen).
constexpr std::uint32_t kSpecialDefaultForm = 0x8004;
constexpr std::uint32_t kSpecialDefaultView = 0x8008;
constexpr std::uint32_t kSpecialIconNote = 0x8010;
constexpr std::uint32_t kSpecialDesignCollection = 0xFFFF0020;

// Create a new, empty database file (fails when it exists).
Status DbCreate(std::string_view path, std::string_view title = {});
Status DbOpen(std::string_view path, DbHandle* out);
// A second, independent handle to the same database.
Status DbReopen(DbHandle db, DbHandle* out);
Status DbClose(DbHandle db);
// Whether the file the handle opened is still the one at its path (one look
// at the file system, no resolution of a name): a caller that resolved the
// name once goes on with the handle while this holds.
bool DbFileUnchanged(DbHandle db);

// "server!!file" into out (a null or empty server gives the file alone).
Status DbBuildNetPath(const char* server, const char* file, char* out, std::size_t cap);
// Splits "server!!file"; the server part is empty for a local path.
Status DbParseNetPath(const char* full, char* server, std::size_t serverCap, char* file,
                      std::size_t fileCap);

// The path as the platform names it (relative to the data directory for
// local files, "server!!path" for server files); an empty text for none.
Status DbPath(DbHandle db, char* out, std::size_t cap);
// The same expanded to a full file-system path.
Status DbFullPath(DbHandle db, char* out, std::size_t cap);
Status DbReplicaId(DbHandle db, ReplicaId* out);
Status DbGetId(DbHandle db, DbId* out);
Status DbTitle(DbHandle db, char* out, std::size_t cap);
// Finds a database under the directory handle by replica id: path out.
Status DbFindByReplicaId(DbHandle directory, const ReplicaId& id, char* out, std::size_t cap);

// Special notes by selector; 546 when the database has none of that kind.
Status DbSpecialNote(DbHandle db, std::uint32_t selector, NoteId* out);

// Database objects: the data of attachments and other large values.
Status DbObjectAlloc(DbHandle db, std::uint32_t size, std::uint16_t objectType, std::uint32_t* objectId);
Status DbObjectWrite(DbHandle db, std::uint32_t objectId, std::uint32_t offset, const void* data,
                     std::uint32_t length);
// offset 0 and length 0xFFFFFFFF read the whole object.
Status DbObjectRead(DbHandle db, std::uint32_t objectId, std::uint32_t offset, std::uint32_t length,
                    MemHandle* out);
Status DbObjectSize(DbHandle db, std::uint32_t objectId, std::uint16_t objectType, std::uint32_t* size);
Status DbObjectFree(DbHandle db, std::uint32_t objectId);

// Walks the notes whose class has a bit of classMask, in note-id order.
// No statement is open while `fn` runs, so it may open, update, delete or
// walk notes itself. A non-zero status from `fn` ends the walk and is
// returned.
using DbNoteScanFn = Status (*)(NoteId id, const OriginatorId& originator, std::uint16_t noteClass,
                                void* context);
Status DbScanNotes(DbHandle db, std::uint16_t classMask, DbNoteScanFn fn, void* context);
// The same walk with the notes' universal ids alone, read from the indexes
// of the notes' universal ids and classes, not from the notes' rows: for a
// caller that needs to know no more of a note than which it is.
using DbNoteUnidScanFn = Status (*)(NoteId id, const Unid& unid, std::uint16_t noteClass, void* context);
Status DbScanNoteUnids(DbHandle db, std::uint16_t classMask, DbNoteUnidScanFn fn, void* context);
// What that walk offers, listed in note-id order into `out`, for a caller
// that walks the notes itself.
struct DbNoteUnid {
  NoteId id = 0;
  std::uint16_t noteClass = 0;
  Unid unid;
};
Status DbListNoteUnids(DbHandle db, std::uint16_t classMask, std::vector<DbNoteUnid>* out);
// Walks the responses: each note with a "$REF" and the first universal id
// it names, in note-id order, under the same rules as DbScanNotes.
using DbParentScanFn = Status (*)(NoteId id, const Unid& parent, void* context);
Status DbScanParents(DbHandle db, DbParentScanFn fn, void* context);

// Closes every open handle and note (the end of a host run, and between tests).
void DbCloseAll();

// Read scopes: while one is held on a handle, its reads share one read
// transaction, so a loop over many notes does not take and give back the
// file's locks for each of them. The reads see the file as it was when
// the first of them ran, and changes made through other handles show once
// the scope ends. A write through the handle ends that transaction first,
// so it is stored as without the scope, and the next read starts another.
// Scopes nest; closing the handle ends them.
Status DbHoldReads(DbHandle db);
Status DbReleaseReads(DbHandle db);

// A read scope on one database at a time, ended when it goes.
class DbReadScope {
 public:
  DbReadScope() = default;
  explicit DbReadScope(DbHandle db) { Hold(db); }
  DbReadScope(const DbReadScope&) = delete;
  DbReadScope& operator=(const DbReadScope&) = delete;
  ~DbReadScope() { Hold(0); }
  // Moves the scope to `db` (0: none).
  void Hold(DbHandle db) {
    if (db == db_) return;
    if (db_ != 0) DbReleaseReads(db_);
    db_ = db != 0 && DbHoldReads(db) == 0 ? db : 0;
  }

 private:
  DbHandle db_ = 0;
};

}  // namespace vorta
