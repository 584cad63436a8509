// Thin RAII over SQLite: prepared statements cached per connection,
// transactions that roll back unless committed, and status mapping.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/status.h"

namespace vorta::store {

// Maps an SQLite result code to a layer status (logging the engine's text).
Status SqlStatus(sqlite3* db, int rc, const char* what);

class Connection {
 public:
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Close(); }

  // flags: SQLITE_OPEN_* (the URI and no-mutex flags are added).
  Status Open(const std::string& path, int flags);
  void Close();
  sqlite3* get() const { return db_; }
  // A cached statement for a fixed SQL text (reset and unbound).
  sqlite3_stmt* Prepare(const char* sql, Status* status);
  Status Exec(const char* sql);

  // Read scopes (they nest): while one is held, reads share one read
  // transaction instead of taking the file's locks for each statement. A
  // write ends that transaction first, so it commits as it would without
  // the scope, and the next read starts another.
  void HoldReads();
  void ReleaseReads();
  // Called before a read or a write runs: starts or ends the held
  // transaction.
  void BeforeStatement(sqlite3_stmt* s) {
    if (readScopes_ > 0) sqlite3_stmt_readonly(s) != 0 ? BeforeRead() : BeforeWrite();
  }
  void BeforeRead();
  void BeforeWrite();
  // A connection opened for reads alone: every transaction fails with
  // `why` before it asks the engine.
  void RefuseWrites(Status why) { writeRefusal_ = why; }
  Status WriteRefusal() const { return writeRefusal_; }

 private:
  sqlite3* db_ = nullptr;
  Status writeRefusal_ = st::kOk;
  std::map<const char*, sqlite3_stmt*> cache_;
  int readScopes_ = 0;
  bool readOpen_ = false;  // the scopes' read transaction is open
};

// A statement taken from the cache; reset when it goes out of scope.
class Stmt {
 public:
  Stmt(Connection& c, const char* sql) : db_(c.get()), s_(c.Prepare(sql, &status_)) {
    if (s_ != nullptr) c.BeforeStatement(s_);
  }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() {
    if (s_ != nullptr) {
      sqlite3_reset(s_);
      sqlite3_clear_bindings(s_);
    }
  }
  bool ok() const { return s_ != nullptr; }
  Status status() const { return status_; }

  void Int(int i, std::int64_t v) { sqlite3_bind_int64(s_, i, v); }
  void Text(int i, std::string_view v) {
    // An empty view may have no data; bind "" so it is never NULL.
    sqlite3_bind_text(s_, i, v.empty() ? "" : v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
  }
  // The bytes must outlive the step.
  void Blob(int i, const void* p, std::size_t n) {
    sqlite3_bind_blob64(s_, i, n == 0 ? "" : p, n, SQLITE_STATIC);
  }
  void Null(int i) { sqlite3_bind_null(s_, i); }

  // SQLITE_ROW, SQLITE_DONE, or an error code (mapped into status()).
  int Step() {
    int rc = sqlite3_step(s_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) status_ = SqlStatus(db_, rc, sqlite3_sql(s_));
    return rc;
  }
  // Steps a statement that returns no row.
  Status Run() { return Step() == SQLITE_DONE ? st::kOk : status_; }

  std::int64_t ColInt(int i) const { return sqlite3_column_int64(s_, i); }
  const std::uint8_t* ColBlob(int i) const {
    return static_cast<const std::uint8_t*>(sqlite3_column_blob(s_, i));
  }
  std::size_t ColSize(int i) const { return static_cast<std::size_t>(sqlite3_column_bytes(s_, i)); }
  bool ColNull(int i) const { return sqlite3_column_type(s_, i) == SQLITE_NULL; }
  std::string_view ColText(int i) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
    return p == nullptr ? std::string_view() : std::string_view(p, ColSize(i));
  }
  sqlite3_stmt* raw() const { return s_; }

 private:
  sqlite3* db_;
  Status status_ = st::kOk;
  sqlite3_stmt* s_;
};

// BEGIN IMMEDIATE ... COMMIT; rolls back when not committed.
class Transaction {
 public:
  explicit Transaction(Connection& c);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();
  Status status() const { return status_; }
  Status Commit();

 private:
  Connection& c_;
  Status status_;
  bool open_ = false;
};

}  // namespace vorta::store
