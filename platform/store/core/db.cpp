// Databases: the handle table, create, open, close, paths, header values
// and special notes.
#include "platform/store/core/db.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/os/os_file.h"
#include "platform/store/base/bytes.h"
#include "platform/store/base/db_path.h"
#include "platform/store/base/db_schema.h"
#include "platform/store/base/handle_table.h"
#include "platform/store/base/store_status.h"
#include "platform/store/core/db_upgrade.h"
#include "platform/store/core/fulltext_index.h"
#include "platform/store/core/store_internal.h"
#include "platform/store/core/store_seams.h"

namespace vorta {
namespace fs = std::filesystem;

namespace store {

HandleTable<DbRecord>& OpenDatabases() {
  static HandleTable<DbRecord> t(kDbHandleFirst, kNoteHandleFirst - 1);
  return t;
}

}  // namespace store

namespace {

DbHandle Register(std::unique_ptr<store::DbRecord> rec) {
  return store::OpenDatabases().Add(std::move(rec), &store::DbRecord::handle);
}

// Reads and checks the header row; the connection is open.
Status LoadHeader(store::DbRecord& rec) {
  Status s;
  {
    store::Stmt q(rec.conn, "PRAGMA application_id");
    if (!q.ok()) return q.status() == st::kDbError ? st::kDbCorrupt : q.status();
    if (q.Step() != SQLITE_ROW) return st::kDbCorrupt;
    if (q.ColInt(0) != store::kApplicationId) return st::kDbCorrupt;
  }
  std::int64_t version = 0;
  {
    // The file's own version mark must agree with the format read below.
    store::Stmt q(rec.conn, "PRAGMA user_version");
    if (!q.ok()) return q.status() == st::kDbError ? st::kDbCorrupt : q.status();
    if (q.Step() != SQLITE_ROW) return st::kDbCorrupt;
    version = q.ColInt(0);
  }
  if (version > store::kFormatVersion) return st::kNotSupported;
  if (version < 1) return st::kDbCorrupt;
  if (version < store::kFormatVersion && (s = store::UpgradeFromFormat(rec, static_cast<int>(version))) != st::kOk)
    return s;
  store::Stmt q(rec.conn, "SELECT format, replica, dbid, file_part FROM header WHERE id = 1");
  if (!q.ok()) return q.status() == st::kDbError ? st::kDbCorrupt : q.status();
  int rc = q.Step();
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? st::kDbCorrupt : q.status();
  if (q.ColInt(0) != store::kFormatVersion) {
    s = q.ColInt(0) > store::kFormatVersion ? st::kNotSupported : st::kDbCorrupt;
    return s;
  }
  if (q.ColSize(1) != 8 || q.ColSize(2) != 8 || q.ColSize(3) != 8) return st::kDbCorrupt;
  rec.replica.w[0] = store::GetU32(q.ColBlob(1));
  rec.replica.w[1] = store::GetU32(q.ColBlob(1) + 4);
  rec.dbid.w[0] = store::GetU32(q.ColBlob(2));
  rec.dbid.w[1] = store::GetU32(q.ColBlob(2) + 4);
  std::memcpy(rec.filePart, q.ColBlob(3), 8);
  return st::kOk;
}

// The file and its folder (where the engine keeps the file's log) can both
// be written.
bool Writable(const std::string& full) {
  const std::string folder = fs::path(full).parent_path().string();
  return ::access(full.c_str(), W_OK) == 0 && ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

// The file as a URI naming it (the characters a URI gives a meaning of
// its own escaped), with the parameter given.
std::string FileUri(const std::string& full, const char* parameter) {
  std::string uri = "file:";
  for (const char c : full) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0 || std::strchr("/-._~", c) != nullptr) {
      uri += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", u);
      uri += escaped;
    }
  }
  return uri + "?" + parameter;
}

// A connection for reads alone. Where the log of the file was not left
// beside it and cannot be made (a read-only folder), the file is read as
// it lies: nobody can change it there while the folder stays so.
Status OpenForReads(store::Connection& conn, const std::string& full) {
  Status s = conn.Open(full, SQLITE_OPEN_READONLY);
  if (s == st::kOk && conn.Exec("SELECT count(*) FROM sqlite_schema") != st::kOk)
    s = conn.Open(FileUri(full, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  if (s == st::kOk) conn.RefuseWrites(st::kDbReadOnly);
  return s;
}

Status OpenResolved(const store::ResolvedPath& rp, DbHandle* out) {
  auto rec = std::make_unique<store::DbRecord>();
  rec->netPath = rp.net;
  rec->fullPath = rp.full;
  rec->server = rp.server;
  if (rp.directory) {
    rec->directory = true;
    *out = Register(std::move(rec));
    return st::kOk;
  }
  if (!rp.exists) return st::kDbNotFound;
  // The engine alone reads the file: a descriptor of the file opened and
  // closed beside its connections would drop the locks they hold on it
  // (the system keeps such locks per process), and another process could
  // then write into the file or take its log away while this one uses it.
  // A file or folder that cannot be written is opened for reads (the log
  // beside the file could not be made), and a save is told why it fails.
  const bool writable = Writable(rp.full);
  Status s = writable ? rec->conn.Open(rp.full, SQLITE_OPEN_READWRITE) : OpenForReads(rec->conn, rp.full);
  if (s != st::kOk) return s;
  store::FileIdentity(rp.full, &rec->fileDevice, &rec->fileInode);
  if (s = LoadHeader(*rec); s == st::kOk) s = rec->conn.Exec("PRAGMA synchronous = NORMAL");
  if (s != st::kOk) {
    LogMessage(s, "Store: cannot open '%s'", rp.net.c_str());
    return s;
  }
  if (s = writable ? store::FtEnsureIndex(*rec) : st::kOk; s != st::kOk) {
    LogMessage(s, "Store: cannot make the full-text index of '%s'", rp.net.c_str());
    return s;
  }
  *out = Register(std::move(rec));
  return st::kOk;
}

}  // namespace

namespace store {

DbRecord* FindDbOrDirectory(DbHandle h, Status* status) { return store::OpenDatabases().Find(h, status); }

DbRecord* FindDb(DbHandle h, Status* status) {
  DbRecord* r = FindDbOrDirectory(h, status);
  if (r != nullptr && r->directory) {
    *status = st::kDbIsDirectory;
    return nullptr;
  }
  return r;
}

Status CopyOut(std::string_view text, char* out, std::size_t cap) {
  if (out == nullptr || cap == 0) return st::kBadArgument;
  if (text.size() >= cap) {
    out[0] = '\0';
    return st::kBufferTooSmall;
  }
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return st::kOk;
}

}  // namespace store

namespace {

// A free name beside `full` for the file being built (never a database's
// name: it ends in ".creating").
std::string BuildName(const std::string& full) {
  std::uint8_t r[6];
  store::RandomBytes(r, sizeof r);
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%02x%02x%02x%02x%02x%02x.creating", r[0], r[1], r[2], r[3], r[4], r[5]);
  return full + suffix;
}

void RemoveBuild(const std::string& file) {
  std::error_code ec;
  for (const char* tail : {"", "-wal", "-shm", "-journal"}) fs::remove(file + tail, ec);
}

}  // namespace

Status DbCreate(std::string_view path, std::string_view title) {
  store::ResolvedPath rp;
  if (path.empty()) return st::kBadPath;
  if (Status s = store::ResolvePath(path, &rp); s != st::kOk) return s;
  if (rp.exists) return st::kDbExists;
  std::error_code ec;
  fs::create_directories(fs::path(rp.full).parent_path(), ec);
  if (ec) return OsErrnoStatus(ec.value());

  // The file is built whole under a name of its own and linked into place
  // when its last connection has closed: another process opening the path
  // meanwhile finds no file or the whole database, and of two processes
  // creating it at once one links and the other finds it there.
  const std::string building = BuildName(rp.full);
  // Statements live inside `build`, so they are finalised before the
  // connection closes.
  store::Connection conn;
  auto build = [&]() -> Status {
    Status s = conn.Open(building, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (s != st::kOk) return s;
    // The slices of a body are cut to fill pages of this size.
    if (s = conn.Exec("PRAGMA page_size = 4096"); s != st::kOk) return s;
    if (s = conn.Exec("PRAGMA journal_mode = WAL"); s != st::kOk) return s;
    store::Transaction txn(conn);
    if (txn.status() != st::kOk) return txn.status();
    if (s = conn.Exec(store::kSchemaSql); s != st::kOk) return s;
    if (s = conn.Exec(store::kSlicesSql); s != st::kOk) return s;
    if (s = conn.Exec(store::kFullTextSql); s != st::kOk) return s;
    if (s = conn.Exec(store::kFullTextStaleSql); s != st::kOk) return s;
    char pragma[64];
    std::snprintf(pragma, sizeof pragma, "PRAGMA application_id = %d", store::kApplicationId);
    if (s = conn.Exec(pragma); s != st::kOk) return s;
    std::snprintf(pragma, sizeof pragma, "PRAGMA user_version = %d", store::kFormatVersion);
    if (s = conn.Exec(pragma); s != st::kOk) return s;

    std::uint8_t replica[8], dbid[8], filePart[8];
    store::RandomBytes(replica, 8);
    // The first words 0x0E00-0x0E03 name the well-known databases.
    if (store::GetU32(replica) >= 0x0E00 && store::GetU32(replica) <= 0x0E03) replica[3] |= 0x10;
    store::RandomBytes(dbid, 8);
    store::RandomBytes(filePart, 8);
    store::Stmt ins(conn,
             "INSERT INTO header(id, format, replica, dbid, file_part, title, next_note_id) "
             "VALUES (1, ?, ?, ?, ?, ?, 4)");
    if (!ins.ok()) return ins.status();
    ins.Int(1, store::kFormatVersion);
    ins.Blob(2, replica, 8);
    ins.Blob(3, dbid, 8);
    ins.Blob(4, filePart, 8);
    ins.Text(5, title);
    if (s = ins.Run(); s != st::kOk) return s;
    if (s = txn.Commit(); s != st::kOk) return s;
    // The log's pages go into the file now, where a failure is seen: a log
    // left behind would not go along with the link.
    return conn.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
  };
  Status s = build();
  conn.Close();
  if (s == st::kOk && ::link(building.c_str(), rp.full.c_str()) != 0)
    s = errno == EEXIST ? st::kDbExists : OsErrnoStatus(errno);
  RemoveBuild(building);
  if (s != st::kOk) LogMessage(s, "Store: cannot create '%s'", rp.net.c_str());
  return s;
}

Status DbOpen(std::string_view path, DbHandle* out) {
  if (out == nullptr) return st::kBadArgument;
  *out = 0;
  store::ResolvedPath rp;
  if (Status s = store::ResolvePath(path, &rp); s != st::kOk) return s;
  return OpenResolved(rp, out);
}

Status DbReopen(DbHandle db, DbHandle* out) {
  if (out == nullptr) return st::kBadArgument;
  *out = 0;
  Status s;
  store::DbRecord* rec = store::FindDbOrDirectory(db, &s);
  if (rec == nullptr) return s;
  store::ResolvedPath rp;
  rp.server = rec->server;
  rp.net = rec->netPath;
  rp.full = rec->fullPath;
  std::error_code ec;
  rp.exists = fs::exists(rp.full, ec);
  rp.directory = rec->directory;
  return OpenResolved(rp, out);
}

Status DbClose(DbHandle db) { return store::OpenDatabases().Remove(db) ? st::kOk : st::kBadHandle; }

bool DbFileUnchanged(DbHandle db) {
  Status s;
  const store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return false;
  std::uint64_t device = 0, inode = 0;
  store::FileIdentity(rec->fullPath, &device, &inode);
  return inode != 0 && device == rec->fileDevice && inode == rec->fileInode;
}

Status DbBuildNetPath(const char* server, const char* file, char* out, std::size_t cap) {
  if (file == nullptr || out == nullptr) return st::kBadArgument;
  std::string full;
  if (server != nullptr && *server != '\0') full = std::string(server) + "!!";
  full += file;
  return store::CopyOut(full, out, cap);
}

Status DbParseNetPath(const char* full, char* server, std::size_t serverCap, char* file,
                      std::size_t fileCap) {
  if (full == nullptr) return st::kBadArgument;
  std::string_view f(full);
  std::string_view srv, path = f;
  if (std::size_t bang = f.find("!!"); bang != std::string_view::npos) {
    srv = f.substr(0, bang);
    path = f.substr(bang + 2);
  }
  Status s = st::kOk;
  if (server != nullptr) s = store::CopyOut(srv, server, serverCap);
  if (s == st::kOk && file != nullptr) s = store::CopyOut(path, file, fileCap);
  return s;
}

namespace {

Status PathOf(DbHandle db, std::string store::DbRecord::*which, char* out, std::size_t cap) {
  Status s;
  store::DbRecord* rec = store::FindDbOrDirectory(db, &s);
  if (rec == nullptr) {
    if (out != nullptr && cap > 0) out[0] = '\0';
    return s;
  }
  return store::CopyOut((*rec).*which, out, cap);
}

}  // namespace

Status DbPath(DbHandle db, char* out, std::size_t cap) {
  return PathOf(db, &store::DbRecord::netPath, out, cap);
}

Status DbFullPath(DbHandle db, char* out, std::size_t cap) {
  return PathOf(db, &store::DbRecord::fullPath, out, cap);
}

Status DbReplicaId(DbHandle db, ReplicaId* out) {
  if (out == nullptr) return st::kBadArgument;
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  *out = rec->replica;
  return st::kOk;
}

Status DbGetId(DbHandle db, DbId* out) {
  if (out == nullptr) return st::kBadArgument;
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  *out = rec->dbid;
  return st::kOk;
}

Status DbTitle(DbHandle db, char* out, std::size_t cap) {
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  store::Stmt q(rec->conn, "SELECT title FROM header WHERE id = 1");
  if (!q.ok()) return q.status();
  if (q.Step() != SQLITE_ROW) return q.status() != st::kOk ? q.status() : st::kDbCorrupt;
  return store::CopyOut(q.ColText(0), out, cap);
}

Status DbFindByReplicaId(DbHandle directory, const ReplicaId& id, char* out, std::size_t cap) {
  Status s;
  store::DbRecord* dir = store::FindDbOrDirectory(directory, &s);
  if (dir == nullptr) return s;
  if (!dir->directory) return st::kBadArgument;
  std::error_code ec;
  std::string found;
  for (fs::recursive_directory_iterator it(dir->fullPath, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string path = it->path().string();
    store::Connection conn;
    if (conn.Open(path, SQLITE_OPEN_READONLY) != st::kOk) continue;
    store::Stmt q(conn, "SELECT replica FROM header WHERE id = 1");
    if (!q.ok() || q.Step() != SQLITE_ROW || q.ColSize(0) != 8) continue;
    if (store::GetU32(q.ColBlob(0)) == id.w[0] && store::GetU32(q.ColBlob(0) + 4) == id.w[1]) {
      std::string rel = path.substr(dir->fullPath.size() + 1);
      std::string base = dir->netPath;
      if (!dir->server.empty())
        found = dir->server + "!!" + (base.size() > dir->server.size() + 2
                                          ? base.substr(dir->server.size() + 2) + "/" + rel
                                          : rel);
      else
        found = base.empty() ? rel : base + "/" + rel;
      break;
    }
  }
  if (found.empty()) return st::kDbNotFound;
  return store::CopyOut(found, out, cap);
}

Status DbSpecialNote(DbHandle db, std::uint32_t selector, NoteId* out) {
  if (out == nullptr) return st::kBadArgument;
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  if (selector == kSpecialDesignCollection) {
    *out = kSpecialDesignCollection;
    return st::kOk;
  }
  store::Stmt q(rec->conn,
         "SELECT s.note_id FROM special s JOIN notes n ON n.id = s.note_id WHERE s.selector = ?");
  if (!q.ok()) return q.status();
  q.Int(1, selector);
  int rc = q.Step();
  if (rc == SQLITE_DONE) return st::kItemNotFound;
  if (rc != SQLITE_ROW) return q.status();
  *out = static_cast<NoteId>(q.ColInt(0));
  return st::kOk;
}

void DbCloseAll() {
  store::CloseAllNotes();
  store::OpenDatabases().all().clear();
}

Status DbHoldReads(DbHandle db) {
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  rec->conn.HoldReads();
  return st::kOk;
}

Status DbReleaseReads(DbHandle db) {
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  rec->conn.ReleaseReads();
  return st::kOk;
}

}  // namespace vorta
