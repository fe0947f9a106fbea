// SQLite handles for the record files: a connection, a prepared statement
// and a transaction, each owning its resource, and the one place where
// SQLite result codes become the system's Status.
//
// Nothing here throws. A statement that failed to prepare is empty (ok()
// false) and its error is kept in the connection's last Status.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "host/status.h"

namespace cinetrove::host {

// The page size of every record file (set at each open, see Db::open).
inline constexpr long long kPageSize = 4096;

// What a failing SQLite call was doing, so that its result code can be told
// to the user in the system's words.
enum class DbContext {
  kOpen,     // opening the file and reading its description
  kRead,     // reading records
  kKeyRead,  // reading through a key (damage there means the key is damaged)
  kWrite,    // storing records
};

// The text of a file whose first page does not authenticate under the key
// it was opened with: another owner's file, or no data file at all.
inline constexpr std::string_view kNotUnderThisKey = "wrong owner, or not a data file";

// Turns an SQLite result code into a Status ("rc" may be an extended code).
// A good code gives a good Status.
Status status_from_sqlite(int rc, std::string_view detail, DbContext context);

// True for the result codes that mean the file's pages are damaged.
bool is_damage(int rc);

class Stmt;

class Db {
 public:
  Db() = default;
  // Opens an existing file (create = false) or makes it (create = true);
  // read_only opens without write access. The key and the page size are set
  // before the first access, as enciphered files need.
  Status open(const std::string& path, bool read_only, bool create, std::string_view raw_key);
  void close();
  bool is_open() const { return db_ != nullptr; }
  // Re-enciphers every page under raw_key in one transaction of its own
  // (SQLCipher's rekey): a crash leaves the file under one key or the
  // other, the journal holding the pages as they were. Returns the SQLite
  // code. Whatever it returns, the connection is closed after it: after a
  // rekey that failed, the connection's reading and writing keys need not
  // agree any more, and only a fresh open is sure to use one key.
  int rekey(std::string_view raw_key);
  sqlite3* handle() const { return db_.get(); }

  // Runs statements without results; returns the raw SQLite code.
  int exec(const char* sql);
  std::string errmsg() const;
  std::int64_t changes() const;
  // True when no transaction is open (SQLite rolls a transaction back by
  // itself after some failures, such as a full disk).
  bool autocommit() const;

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  std::unique_ptr<sqlite3, Closer> db_;
};

class Stmt {
 public:
  Stmt() = default;
  // Prepares sql; on failure ok() is false and rc() holds the code.
  Stmt(const Db& db, std::string_view sql);
  bool ok() const { return stmt_ != nullptr; }
  int rc() const { return rc_; }

  Stmt& bind(int i, std::int64_t v);
  Stmt& bind(int i, std::span<const char> blob);  // an empty span binds an empty blob
  Stmt& bind_null(int i);
  Stmt& bind_text(int i, std::string_view text);

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step();
  void reset();

  std::int64_t int64(int col) const;
  bool is_null(int col) const;
  std::span<const char> blob(int col) const;  // valid until the next step/reset
  std::string text(int col) const;

 private:
  struct Finalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
  };
  std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
  int rc_ = SQLITE_OK;
};

// BEGIN IMMEDIATE on construction; rolls back in the destructor unless
// commit() succeeded.
class Transaction {
 public:
  explicit Transaction(Db& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  int begin_rc() const { return begin_rc_; }
  int commit();

 private:
  Db& db_;
  int begin_rc_;
  bool open_;
};

}  // namespace cinetrove::host
