#include "host/records/sqlite_db.h"

#include <climits>

namespace cinetrove::host {

namespace {

// Waiting for another program's reader to let go of the file before a
// commit, or for a writer to finish before a read.
constexpr int kBusyWaitMs = 5000;

// SQLite's own words follow only where they fit the stop box.
std::string with_detail(std::string text, std::string_view detail) {
  return fitting(std::move(text), detail);
}

}  // namespace

bool is_damage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Status status_from_sqlite(int rc, std::string_view detail, DbContext context) {
  const int primary = rc & 0xff;
  switch (primary) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return Status::ok();
    case SQLITE_NOTADB:
      // A wrong owner identifier, a plain SQLite file and a text file all
      // look alike to the cipher: the first page does not authenticate.
      // Texts here stay short: the stop box shows at most 46 characters,
      // the disk name and ": " included.
      return {err::kOther, std::string(kNotUnderThisKey)};
    case SQLITE_CORRUPT:
      if (context == DbContext::kKeyRead) {
        return {err::kRebuildKeys, "keys damaged: rebuild them"};
      }
      return {err::kOther, "the file is damaged"};
    case SQLITE_CONSTRAINT:
      if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
        return {err::kDuplicate, "creates a duplicate key"};
      }
      return {err::kOther, with_detail("record refused", detail)};
    case SQLITE_FULL:
      return {err::kOther, "disk full: nothing was stored"};
    case SQLITE_READONLY:
      return {err::kOther, "the file is read-only"};
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return {err::kOther, "no permission to use the file"};
    case SQLITE_CANTOPEN:
      return {err::kOther, with_detail("cannot be opened", detail)};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {err::kOther, "in use by another program"};
    case SQLITE_IOERR:
      return {err::kOther, with_detail(context == DbContext::kWrite ? "disk error writing"
                                                                    : "disk error reading",
                                       detail)};
    case SQLITE_NOMEM:
      return {err::kOther, "not enough memory"};
    default:
      return {err::kOther, with_detail("record file error " + std::to_string(rc), detail)};
  }
}

void Db::Closer::operator()(sqlite3* db) const {
  // Every statement is owned by a Stmt that is gone by now; close_v2 also
  // copes with any left over.
  sqlite3_close_v2(db);
}

Status Db::open(const std::string& path, bool read_only, bool create, std::string_view raw_key) {
  close();
  sqlite3* raw = nullptr;
  int flags = read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  if (create) flags |= SQLITE_OPEN_CREATE;
  flags |= SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    Status s = status_from_sqlite(rc, raw ? sqlite3_errmsg(raw) : "", DbContext::kOpen);
    close();
    return s;
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyWaitMs);
  // The key and the page size must be set before anything reads the file.
  // cipher_page_size: 4096 measured about twice as fast as the 1 KiB default
  // on full reads and keeps a film record with its memo on one page.
  // The key goes in through sqlite3_key, not as the text of a statement,
  // so that no copy of it is left in a statement's memory.
  rc = sqlite3_key(raw, raw_key.data(), static_cast<int>(raw_key.size()));
  if (rc == SQLITE_OK) rc = exec("PRAGMA cipher_page_size = 4096");
  if (rc != SQLITE_OK) {
    Status s = status_from_sqlite(rc, errmsg(), DbContext::kOpen);
    close();
    return s;
  }
  return Status::ok();
}

void Db::close() { db_.reset(); }

int Db::rekey(std::string_view raw_key) {
  // Like the key, the new key goes in through the call, not a statement.
  const int rc = sqlite3_rekey(db_.get(), raw_key.data(), static_cast<int>(raw_key.size()));
  close();
  return rc;
}

int Db::exec(const char* sql) { return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr); }

std::string Db::errmsg() const { return db_ ? sqlite3_errmsg(db_.get()) : "file not open"; }

std::int64_t Db::changes() const { return db_ ? sqlite3_changes(db_.get()) : 0; }

Stmt::Stmt(const Db& db, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  rc_ = sqlite3_prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  stmt_.reset(raw);
  if (rc_ == SQLITE_OK && !raw) rc_ = SQLITE_MISUSE;
}

Stmt& Stmt::bind(int i, std::int64_t v) {
  sqlite3_bind_int64(stmt_.get(), i, v);
  return *this;
}

Stmt& Stmt::bind(int i, std::span<const char> blob) {
  // A zero-length blob must still be a blob, not NULL.
  static const char kEmpty = 0;
  const void* data = blob.empty() ? static_cast<const void*>(&kEmpty) : blob.data();
  sqlite3_bind_blob(stmt_.get(), i, data, static_cast<int>(blob.size()), SQLITE_TRANSIENT);
  return *this;
}

Stmt& Stmt::bind_null(int i) {
  sqlite3_bind_null(stmt_.get(), i);
  return *this;
}

Stmt& Stmt::bind_text(int i, std::string_view text) {
  sqlite3_bind_text(stmt_.get(), i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

int Stmt::step() {
  rc_ = sqlite3_step(stmt_.get());
  return rc_;
}

void Stmt::reset() {
  sqlite3_reset(stmt_.get());
  sqlite3_clear_bindings(stmt_.get());
}

std::int64_t Stmt::int64(int col) const { return sqlite3_column_int64(stmt_.get(), col); }

bool Stmt::is_null(int col) const { return sqlite3_column_type(stmt_.get(), col) == SQLITE_NULL; }

std::span<const char> Stmt::blob(int col) const {
  const void* p = sqlite3_column_blob(stmt_.get(), col);
  const int n = sqlite3_column_bytes(stmt_.get(), col);
  if (!p || n <= 0) return {};
  return {static_cast<const char*>(p), static_cast<std::size_t>(n)};
}

bool Db::autocommit() const { return !db_ || sqlite3_get_autocommit(db_.get()) != 0; }

Transaction::Transaction(Db& db)
    : db_(db), begin_rc_(db.exec("BEGIN IMMEDIATE")), open_(begin_rc_ == SQLITE_OK) {}

Transaction::~Transaction() {
  if (open_) db_.exec("ROLLBACK");
}

int Transaction::commit() {
  if (!open_) return begin_rc_ == SQLITE_OK ? SQLITE_MISUSE : begin_rc_;
  int rc = db_.exec("COMMIT");
  if (rc == SQLITE_OK) open_ = false;
  return rc;
}

std::string Stmt::text(int col) const {
  const unsigned char* p = sqlite3_column_text(stmt_.get(), col);
  return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
}

}  // namespace cinetrove::host
