// The inside of a RecordFile, shared by the files that carry out its
// operations (record_file.cpp: opening, sequences, reading and writing;
// record_file_disk.cpp: making, moving and rebuilding the file).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/records/disk_files.h"
#include "host/records/file_lock.h"
#include "host/records/key_cursor.h"
#include "host/records/record_file.h"
#include "host/records/record_schema.h"
#include "host/records/side_index.h"
#include "host/records/sqlite_db.h"

namespace cinetrove::host::record_file_detail {

inline Status not_open() { return {err::kOther, "file not open"}; }
inline Status in_use_read_only() { return {err::kOther, "read-only: in use elsewhere"}; }
inline Status in_use() { return {err::kOther, "in use by another program"}; }
inline Status rebuild_needed() { return {err::kRebuildKeys, "keys must be rebuilt"}; }
inline Status no_such_key() { return {err::kOther, "no such key in this file"}; }

// SQLite's default read cache of a connection (RecordFile::buffer gives a
// long run more).
inline constexpr int kDefaultCacheKiB = 2000;
// The page cache a batch writes with (KiB).
inline constexpr std::int64_t kBatchCacheKiB = 64 * 1024;

// A committed change must survive a crash: a rollback journal (in case a
// tool left the file in another mode) and a full flush at every commit.
inline void keep_commits(Db& db, bool read_only) {
  if (!read_only) db.exec("PRAGMA journal_mode = DELETE");
  db.exec("PRAGMA synchronous = FULL");
}

inline Status check_buffers(const FileLayout& layout, std::span<char> record,
                            std::span<char> memo) {
  if (record.size() < layout.record_size) return {err::kOther, "record buffer too small"};
  if (memo.size() < layout.memo_size) return {err::kOther, "memo buffer too small"};
  return Status::ok();
}

}  // namespace cinetrove::host::record_file_detail

namespace cinetrove::host {

// Opening a file that has a hot journal. The first read of the file plays
// the journal back into it, which is right for the file's own journal (a
// change interrupted by a crash) and ruinous for another's (a journal of
// another catalogue left beside a backup put back after that crash): its
// pages would be written over the file's. So the file and its journal are
// kept as they were ("-before", "-before-journal") until the rolled-back
// file is found sound; if it is not, the file as it was comes back and the
// journal is put aside as "-stray" (disk_files.h).
Status keep_before_rollback(Disk& disk, const std::string& path);
// The rolled-back file is sound: its description as its open found it
// (`described`: good or keys to rebuild), every page well-formed, and each
// key holding as many records as the records hold for it.
bool sound_after_rollback(Db& db, const FileLayout& layout, const RecordSchema& schema,
                          const Status& described);
// The rollback is kept: the copies go.
void drop_before(Disk& disk, const std::string& path);
// The rollback is undone: the file as it was is put back and its journal
// set aside; `stray` names where.
Status put_back_before(Disk& disk, const std::string& path, std::string& stray);

// A symbolic link that leads nowhere: an error naming where it leads.
Status dangling_link(const std::string& target);

struct RecordFile::Impl {
  explicit Impl(const FileLayout& layout) : schema(layout), cursor(schema, layout) {}
  ~Impl() { close_all(); }  // statements, then the connection, then the claim
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  RecordSchema schema;
  Db db;  // declared before every statement that uses it
  FileLock lock;
  KeyCursor cursor;
  std::optional<Stmt> fetch, insert, update, erase, max_no, count, data_version;
  std::vector<Stmt> erase_index;               // per key built on demand
  std::map<int, Stmt> get_stmts;               // per key
  std::optional<Stmt> side_old;                // a record's stored bytes, for its old terms
  std::optional<SideWriter> side;              // the side indexes' writes
  std::vector<std::optional<Stmt>> side_find;  // per side index: exact, prefix

  std::string path;
  std::string notice;  // what the last open has to tell the user
  bool open = false;
  bool read_only = false;
  bool needs_rebuild = false;
  bool reading = false;  // a read transaction is held, see begin_read
  // The transaction of a batch (begin_batch to commit_batch); while it is
  // open every write joins it and reads see what it wrote.
  std::optional<Transaction> batch;
  bool batch_failed = false;            // SQLite rolled the batch back by itself
  std::int64_t cache_before_batch = 0;  // the cache's room (KiB) when the batch began
  std::int64_t pointer = 0;
  std::int64_t count_cache = -1;
  std::int64_t count_version = -1;

  // A file no other program can write keeps one read transaction open
  // from its first read to its next write: the enciphered first page hides
  // the file's change counter from SQLite, so each new transaction would
  // throw the whole page cache away (measured: random reads twice as slow).
  // Another program's readers are not held up by it. A file opened
  // read-only takes no such hold, as its writer would then wait on it.
  void begin_read() {
    if (open && !read_only && !reading && !batch && db.exec("BEGIN") == SQLITE_OK) reading = true;
  }
  void end_read() {
    if (reading) db.exec("COMMIT");
    reading = false;
  }

  // A write's own transaction, or none when it joins the open batch.
  // Returns the SQLite code of beginning it.
  int begin_write(std::optional<Transaction>& own) {
    end_read();
    if (batch) return batch_failed ? SQLITE_ABORT : SQLITE_OK;
    own.emplace(db);
    return own->begin_rc();
  }
  // Commits a write's own transaction; inside a batch notes whether SQLite
  // rolled the whole batch back after a failure.
  int finish_write(std::optional<Transaction>& own, int rc) {
    if (batch) {
      if (db.autocommit()) batch_failed = true;
      return rc;
    }
    if (rc != SQLITE_OK) return rc;
    return own->commit();
  }

  // Writes the side-index terms a batch has gathered, all of them, or
  // (no > 0) only when some may be record no's. A failure dooms the batch:
  // the terms it held are gone. A batch already doomed (SQLite may have
  // rolled it back) writes nothing more: its terms are dropped.
  int flush_side(std::int64_t no = 0) {
    if (!side || !side->pending() || (no > 0 && !side->holds(no))) return SQLITE_OK;
    if (!batch || batch_failed || db.autocommit()) {
      side->drop();
      return SQLITE_OK;
    }
    const int rc = side->flush();
    if (rc != SQLITE_OK) batch_failed = true;
    return rc;
  }

  void drop_statements() {
    end_read();
    batch.reset();
    batch_failed = false;
    cursor.attach(nullptr);
    fetch.reset();
    insert.reset();
    update.reset();
    erase.reset();
    max_no.reset();
    count.reset();
    data_version.reset();
    erase_index.clear();
    get_stmts.clear();
    side_old.reset();
    side.reset();
    side_find.clear();
  }

  void close_all() {
    drop_statements();
    db.close();
    lock.release();
    open = false;
    read_only = false;
    needs_rebuild = false;
    count_cache = -1;
  }

  Stmt& prepared(std::optional<Stmt>& slot, const std::string& sql) {
    if (!slot || !slot->ok()) slot.emplace(db, sql);
    return *slot;
  }

  std::string mark_path() const { return path + std::string(disk::kKeysMark); }
  std::string new_path() const { return path + std::string(disk::kNew); }

  // Remembers that the keys are damaged, for this run and the next open.
  void mark_damaged() {
    needs_rebuild = true;
    int fd = ::open(mark_path().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
      static constexpr char kText[] = "keys damaged: rebuild them\n";
      ssize_t w = ::write(fd, kText, sizeof kText - 1);
      (void)w;
      fsync(fd);
      ::close(fd);
    }
  }

  // A key read or write that met damage marks the file. After a failed
  // read SQLite wants the transaction ended before it reads again.
  Status key_result(Status s) {
    if (!s.good() && s.code != err::kNoRecord) end_read();
    if (s.code == err::kRebuildKeys) mark_damaged();
    return s;
  }
};

}  // namespace cinetrove::host
