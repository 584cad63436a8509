/*
 * Runs one SQLite connection with its prepared statements and turns engine result codes into
 * status words. While a read scope is held, BeforeRead opens one shared transaction at the first
 * read, and BeforeWrite commits it before a write or when the last scope ends. A Transaction ends
 * it first too, because SQLite does not nest BEGIN. Failures in Open, Prepare and Exec pass
 * through SqlStatus, which logs them.
 */
#include "platform/store/base/sqlite_util.h"

#include "platform/core/log.h"
#include "platform/os/os_file.h"
#include "platform/store/base/store_status.h"

namespace vorta::store {

Status SqlStatus(sqlite3* db, int rc, const char* what) {
  Status s;
  // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, becomes 5,
  // SQLITE_BUSY.
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return st::kOk;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      s = st::kDbBusy;
      break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      s = st::kDbCorrupt;
      break;
    case SQLITE_TOOBIG:
      s = st::kTooLarge;
      break;
    case SQLITE_NOMEM:
      s = st::kNoMemory;
      break;
    case SQLITE_FULL:
      s = st::kOsNoSpace;
      break;
    case SQLITE_READONLY:
      // The file was moved away under the connection: not a matter of rights.
      s = rc == SQLITE_READONLY_DBMOVED ? st::kIoError : st::kDbReadOnly;
      break;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM: {
      // The system's reason, where the engine kept one.
      const int error = db == nullptr ? 0 : sqlite3_system_errno(db);
      s = error != 0 ? OsErrnoStatus(error) : st::kIoError;
      if (s == st::kOsFailed) s = st::kIoError;
      break;
    }
    default:
      s = st::kDbError;
      break;
  }
  const char* file = db == nullptr ? nullptr : sqlite3_db_filename(db, "main");
  LogMessage(s, "Store: '%s': %s: %s", file == nullptr ? "" : file, what == nullptr ? "" : what,
             db == nullptr ? sqlite3_errstr(rc) : sqlite3_errmsg(db));
  return s;
}

Status Connection::Open(const std::string& path, int flags) {
  Close();
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                           nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a connection even when the open fails, so its message is read
    // before Close releases it.
    Status s = SqlStatus(db_, rc, "open");
    Close();
    return s;
  }
  sqlite3_busy_timeout(db_, 5000);
  return st::kOk;
}

void Connection::Close() {
  // Open calls Close first, so a refusal set before Open is lost; call RefuseWrites after it.
  writeRefusal_ = st::kOk;
  readScopes_ = 0;
  readOpen_ = false;
  for (auto& [sql, s] : cache_) sqlite3_finalize(s);
  cache_.clear();
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

sqlite3_stmt* Connection::Prepare(const char* sql, Status* status) {
  *status = st::kOk;
  if (db_ == nullptr) {
    *status = st::kBadHandle;
    return nullptr;
  }
  // The key is the pointer, not the text, so pass a literal or other SQL whose address and content
  // stay fixed. Two live Stmt objects on one literal would share a statement, and the first to end
  // would reset it for both.
  if (auto it = cache_.find(sql); it != cache_.end()) return it->second;
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  if (rc != SQLITE_OK) {
    *status = SqlStatus(db_, rc, sql);
    return nullptr;
  }
  cache_[sql] = s;
  return s;
}

Status Connection::Exec(const char* sql) {
  if (db_ == nullptr) return st::kBadHandle;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? st::kOk : SqlStatus(db_, rc, sql);
}

void Connection::HoldReads() { ++readScopes_; }

void Connection::ReleaseReads() {
  // Close zeroes the count, so a release that comes after it must not take the count below zero.
  if (readScopes_ == 0) return;
  if (--readScopes_ == 0) BeforeWrite();
}

void Connection::BeforeRead() {
  // Inside a write transaction the reads are already in one.
  if (readScopes_ == 0 || readOpen_ || db_ == nullptr || sqlite3_get_autocommit(db_) == 0) return;
  // If BEGIN fails, readOpen_ stays false: the read runs by itself and the next one tries again.
  readOpen_ = Exec("BEGIN") == st::kOk;
}

void Connection::BeforeWrite() {
  if (!readOpen_) return;
  readOpen_ = false;
  // It read only: a commit that fails loses nothing by a rollback.
  if (Exec("COMMIT") != st::kOk) Exec("ROLLBACK");
}

Transaction::Transaction(Connection& c) : c_(c) {
  if (status_ = c_.WriteRefusal(); status_ != st::kOk) return;
  c_.BeforeWrite();
  // IMMEDIATE takes the write lock now, so a busy database shows up here and not halfway through
  // the writes.
  status_ = c_.Exec("BEGIN IMMEDIATE");
  open_ = status_ == st::kOk;
}

Transaction::~Transaction() {
  if (open_) c_.Exec("ROLLBACK");
}

Status Transaction::Commit() {
  if (!open_) return status_ == st::kOk ? st::kBadArgument : status_;
  Status s = c_.Exec("COMMIT");
  // A failed COMMIT leaves open_ set, so the destructor still rolls back.
  if (s == st::kOk) open_ = false;
  return s;
}

}  // namespace vorta::store
