// Record files on SQLCipher: one enciphered database per file (see
// record_schema.h for its tables), opened read-write under an exclusive
// flock() so that no other program writes it meanwhile.
//
// Damaged keys. A key counts as damaged when
//  - its index (or, for a key built on demand, its table) is missing or
//    was made to another definition than the layout's, or
//  - SQLite reports the pages of its index corrupt while a record is read
//    through the key or written.
// An index whose entries merely disagree with the records, while every
// page is sound, is not looked for: only a full integrity check of every
// page sees it, far too slow for an open. Damage found while reading is
// remembered in the "-keys" companion, a file beside the database that can
// be seen even when the database's own pages cannot be trusted; open then
// reports 46 until build() has made the file afresh.
#include "host/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "host/disk_files.h"
#include "host/file_lock.h"
#include "host/key_cursor.h"
#include "host/record_file_maker.h"
#include "host/record_key.h"
#include "host/record_schema.h"
#include "host/record_store_impl.h"
#include "host/sqlite_db.h"

namespace cinetrove::host {

namespace {

Status not_open() { return {err::kOther, "file not open"}; }
Status in_use_read_only() { return {err::kOther, "file is in use by another program: opened read-only"}; }
Status in_use() { return {err::kOther, "file is in use by another program"}; }
Status rebuild_needed() { return {err::kRebuildKeys, "keys must be rebuilt"}; }
Status no_such_key() { return {err::kOther, "no such key in this file"}; }

// Read cache of a connection while a table keeps one (pages of 4 KiB), and
// SQLite's default.
constexpr int kBufferedCacheKiB = 8192;
constexpr int kDefaultCacheKiB = 2000;

}  // namespace

struct RecordFile::Impl {
  explicit Impl(const FileLayout& layout) : schema(layout), cursor(schema, layout) {}

  RecordSchema schema;
  Db db;  // declared before every statement that uses it
  FileLock lock;
  KeyCursor cursor;
  std::optional<Stmt> fetch, insert, update, erase, max_no, count, data_version;
  std::vector<Stmt> erase_index;  // per key built on demand
  std::map<int, Stmt> get_stmts;  // per key

  std::string path;
  bool open = false;
  bool read_only = false;
  bool needs_rebuild = false;
  bool reading = false;  // a read transaction is held, see begin_read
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
    if (open && !read_only && !reading && db.exec("BEGIN") == SQLITE_OK) reading = true;
  }
  void end_read() {
    if (reading) db.exec("COMMIT");
    reading = false;
  }

  void drop_statements() {
    end_read();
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

RecordFile::RecordFile(RecordStore& store, FileLayout layout, std::span<char> record, std::span<char> memo)
    : store_(store), layout_(std::move(layout)), record_(record), memo_(memo), impl_(std::make_unique<Impl>(layout_)) {}

RecordFile::~RecordFile() = default;

Status RecordFile::done(Status s) {
  last_ = s;
  return s;
}

std::string RecordFile::name() const { return dos_name(layout_.disk_name); }
bool RecordFile::is_open() const { return impl_->open; }
bool RecordFile::read_only() const { return impl_->open && impl_->read_only; }
std::int64_t RecordFile::pointer() const { return impl_->pointer; }

std::string RecordFile::key_value(int key) const {
  if (key < 0 || static_cast<std::size_t>(key) >= layout_.keys.size()) return {};
  return key_value_of(layout_.keys[static_cast<std::size_t>(key)], record_);
}

// ---------------------------------------------------------------- opening

namespace {

Status check_buffers(const FileLayout& layout, std::span<char> record, std::span<char> memo) {
  if (record.size() < layout.record_size) return {err::kOther, "the record buffer is smaller than the record"};
  if (memo.size() < layout.memo_size) return {err::kOther, "the memo buffer is smaller than the memo"};
  return Status::ok();
}

// Reads the file's description and compares it with the layout. A good
// Status, 46 when only the keys disagree, or a text.
Status check_file(Db& db, const FileLayout& layout, const RecordSchema& schema, const std::string& mark_path) {
  std::vector<RecordSchema::Object> found;
  {
    Stmt q(db, "SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name");
    if (!q.ok()) return status_from_sqlite(q.rc(), db.errmsg(), DbContext::kOpen);
    int rc;
    while ((rc = q.step()) == SQLITE_ROW) found.push_back({q.text(0), q.text(1), q.text(2)});
    if (rc != SQLITE_DONE) return status_from_sqlite(rc, db.errmsg(), DbContext::kOpen);
  }
  auto has_table = [&](std::string_view name) {
    return std::any_of(found.begin(), found.end(),
                       [&](const RecordSchema::Object& o) { return o.type == "table" && o.name == name; });
  };
  const Status foreign{err::kOther, "not a Cinetrove data file"};
  if (!has_table("meta") || !has_table("records")) return foreign;
  std::map<std::string, std::string> meta;
  {
    Stmt q(db, "SELECT name, value FROM meta");
    if (!q.ok()) return status_from_sqlite(q.rc(), db.errmsg(), DbContext::kOpen);
    int rc;
    while ((rc = q.step()) == SQLITE_ROW) meta[q.text(0)] = q.text(1);
    if (rc != SQLITE_DONE) return status_from_sqlite(rc, db.errmsg(), DbContext::kOpen);
  }
  if (meta[kMetaFormat] != RecordSchema::kFormat) return foreign;
  if (meta[kMetaRecordSize] != std::to_string(layout.record_size) ||
      meta[kMetaMemoSize] != std::to_string(layout.memo_size)) {
    return {err::kOther, "the file holds another kind of record (" + meta[kMetaRecordSize] + " bytes, memo " +
                             meta[kMetaMemoSize] + "; this file has " + std::to_string(layout.record_size) +
                             ", memo " + std::to_string(layout.memo_size) + ")"};
  }
  if (meta[kMetaKeys] != schema.keys_signature()) return rebuild_needed();
  if (found != schema.expected_objects()) return rebuild_needed();
  if (disk::exists(mark_path)) return rebuild_needed();
  return Status::ok();
}

}  // namespace

Status RecordFile::open() {
  Impl& m = *impl_;
  if (m.open) return done({err::kAlreadyOpen, "file already open"});
  if (Status s = check_buffers(layout_, record_, memo_); !s.good()) return done(s);
  m.path = store_.resolve(name());
  if (!disk::exists(m.path)) return done({err::kMissing, "file not found"});
  Status lock_error;
  switch (m.lock.take(m.path, false, lock_error)) {
    case FileLock::Result::kTaken:
      m.read_only = false;
      break;
    case FileLock::Result::kHeldElsewhere:
      // Another program writes the file: read it, write nothing.
      m.read_only = true;
      break;
    case FileLock::Result::kFailed:
      return done(lock_error);
  }
  const bool ro = m.read_only;
  if (Status s = m.db.open(m.path, ro, false, store_.impl().key.key_pragma()); !s.good()) {
    m.close_all();
    return done(s);
  }
  Status s = check_file(m.db, layout_, m.schema, m.mark_path());
  if (!s.good() && s.code != err::kRebuildKeys) {
    m.close_all();
    return done(s);
  }
  m.db.exec("PRAGMA synchronous = FULL");
  m.cursor.attach(&m.db);
  m.open = true;
  m.read_only = ro;
  m.needs_rebuild = !s.good();
  m.count_cache = -1;
  // With keys to rebuild the file stays open, so that build() can follow.
  return done(s);
}

Status RecordFile::close() {
  Impl& m = *impl_;
  if (!m.open) return done(not_open());
  m.close_all();
  return done(Status::ok());
}

// ------------------------------------------------------- making and moving

Status RecordFile::create() {
  Impl& m = *impl_;
  if (m.open) return done({err::kAlreadyOpen, "file already open"});
  if (Status s = check_buffers(layout_, record_, memo_); !s.good()) return done(s);
  if (Status s = store_.fault("create", name()); !s.good()) return done(s);
  m.path = store_.resolve(name());

  // An existing file is replaced only when no other program has it.
  FileLock old_lock;
  if (disk::exists(m.path)) {
    Status e;
    switch (old_lock.take(m.path, false, e)) {
      case FileLock::Result::kTaken:
        break;
      case FileLock::Result::kHeldElsewhere:
        return done(in_use());
      case FileLock::Result::kFailed:
        if (e.code != err::kMissing) return done(e);
        break;
    }
  }
  const std::string fresh = m.new_path();
  disk::remove_if_present(fresh);
  disk::remove_if_present(fresh + std::string(disk::kJournal));
  FileLock new_lock;
  Status e;
  if (new_lock.take(fresh, true, e) != FileLock::Result::kTaken) return done(e.good() ? in_use() : e);
  if (Status s = make_record_file(fresh, layout_, m.schema, store_.impl().key.key_pragma(), nullptr); !s.good()) {
    disk::remove_if_present(fresh);
    disk::remove_if_present(fresh + std::string(disk::kJournal));
    return done(s);
  }
  // The old file's journal and damage mark belong to the old contents.
  disk::remove_if_present(m.path + std::string(disk::kJournal));
  disk::remove_if_present(m.mark_path());
  if (::rename(fresh.c_str(), m.path.c_str()) != 0) {
    Status s{err::kOther, "cannot create the file: " + disk::errno_text(errno)};
    disk::remove_if_present(fresh);
    return done(s);
  }
  disk::sync_directory(store_.directory());
  old_lock.release();
  m.lock = std::move(new_lock);
  if (Status s = m.db.open(m.path, false, false, store_.impl().key.key_pragma()); !s.good()) {
    m.close_all();
    return done(s);
  }
  m.db.exec("PRAGMA synchronous = FULL");
  m.cursor.attach(&m.db);
  m.open = true;
  m.read_only = false;
  m.needs_rebuild = false;
  m.pointer = 0;
  m.count_cache = 0;
  m.count_version = -1;
  return done(Status::ok());
}

Status RecordFile::remove() {
  Impl& m = *impl_;
  if (m.open) return done({err::kOther, "the file is open: close it first"});
  if (Status s = store_.fault("remove", name()); !s.good()) return done(s);
  const std::string path = store_.resolve(name());
  if (!disk::exists(path)) return done({err::kMissing, "file not found"});
  FileLock lock;
  Status e;
  switch (lock.take(path, false, e)) {
    case FileLock::Result::kTaken:
      break;
    case FileLock::Result::kHeldElsewhere:
      return done(in_use());
    case FileLock::Result::kFailed:
      return done(e);
  }
  if (Status s = disk::remove_if_present(path); !s.good()) return done(s);
  for (const std::string& suffix : disk::companion_suffixes()) {
    if (Status s = disk::remove_if_present(path + suffix); !s.good()) return done(s);
  }
  disk::sync_directory(store_.directory());
  return done(Status::ok());
}

Status RecordFile::rename(std::string_view new_name) {
  Impl& m = *impl_;
  if (m.open) return done({err::kOther, "the file is open: close it first"});
  if (Status s = store_.fault("rename", name()); !s.good()) return done(s);
  const std::string from = store_.resolve(name());
  if (!disk::exists(from)) return done({err::kMissing, "file not found"});
  const std::string to_name = dos_name(new_name);
  if (disk::exists(store_.resolve(to_name))) return done({err::kOther, "a file named " + to_name + " already exists"});
  FileLock lock;
  Status e;
  switch (lock.take(from, false, e)) {
    case FileLock::Result::kTaken:
      break;
    case FileLock::Result::kHeldElsewhere:
      return done(in_use());
    case FileLock::Result::kFailed:
      return done(e);
  }
  // Moved away from its journal, a file interrupted in mid-change would
  // show the half-written change as done.
  if (disk::hot_journal(from)) {
    return done({err::kOther, "the file holds an interrupted change: open it once before renaming it"});
  }
  disk::remove_if_present(from + std::string(disk::kJournal));  // empty, if there
  const std::string to = store_.directory() + "/" + to_name;
  if (Status s = disk::rename_no_replace(from, to); !s.good()) return done(s);
  for (const std::string& suffix : disk::companion_suffixes()) {
    if (!disk::exists(from + suffix)) continue;
    if (Status s = disk::rename_no_replace(from + suffix, to + suffix); !s.good()) return done(s);
  }
  disk::sync_directory(store_.directory());
  return done(Status::ok());
}

// ----------------------------------------------------------- key building

namespace {

// Computes the values of one key built on demand afresh, in place: its
// small table is dropped and filled again. One transaction.
Status build_index_in_place(Db& db, const FileLayout& layout, const RecordSchema& schema, int key) {
  const KeyDef& def = layout.keys[static_cast<std::size_t>(key)];
  const std::string table = schema.source(key).table;
  Transaction t(db);
  if (t.begin_rc() != SQLITE_OK) return status_from_sqlite(t.begin_rc(), db.errmsg(), DbContext::kWrite);
  auto run = [&](const std::string& sql) {
    int rc = db.exec(sql.c_str());
    return rc == SQLITE_OK ? Status::ok() : status_from_sqlite(rc, db.errmsg(), DbContext::kWrite);
  };
  if (Status s = run("DROP TABLE " + table); !s.good()) return s;
  if (Status s = run(schema.create_index_table(key)); !s.good()) return s;
  {
    Stmt read(db, "SELECT no, rec FROM records ORDER BY no");
    Stmt insert(db, "INSERT INTO " + table + "(no, k) VALUES (?1, ?2)");
    if (!read.ok()) return status_from_sqlite(read.rc(), db.errmsg(), DbContext::kRead);
    if (!insert.ok()) return status_from_sqlite(insert.rc(), db.errmsg(), DbContext::kWrite);
    int rc;
    while ((rc = read.step()) == SQLITE_ROW) {
      const std::int64_t no = read.int64(0);
      auto v = stored_key(def, read.blob(1), no);
      if (!v) continue;
      insert.bind(1, no).bind(2, std::span<const char>(v->data(), v->size()));
      int wrc = insert.step();
      insert.reset();
      if (wrc != SQLITE_DONE) return status_from_sqlite(wrc, db.errmsg(), DbContext::kWrite);
    }
    if (rc != SQLITE_DONE) return status_from_sqlite(rc, db.errmsg(), DbContext::kRead);
  }
  if (Status s = run(schema.create_index_table_index(key)); !s.good()) return s;
  if (int rc = t.commit(); rc != SQLITE_OK) return status_from_sqlite(rc, db.errmsg(), DbContext::kWrite);
  return Status::ok();
}

}  // namespace

Status RecordFile::build() {
  Impl& m = *impl_;
  if (!m.open) {
    Status s = open();
    if (!s.good() && s.code != err::kRebuildKeys) return done(s);
  }
  if (m.read_only) return done(in_use_read_only());
  if (Status s = store_.fault("build", name()); !s.good()) return done(s);

  // The whole file is made afresh from its records, read by record number
  // alone: damaged index pages are never touched, and keys whose
  // definitions changed get their new columns and indexes.
  const std::string fresh = m.new_path();
  disk::remove_if_present(fresh);
  disk::remove_if_present(fresh + std::string(disk::kJournal));
  FileLock new_lock;
  Status e;
  if (new_lock.take(fresh, true, e) != FileLock::Result::kTaken) return done(e.good() ? in_use() : e);
  m.drop_statements();
  Status made = make_record_file(fresh, layout_, m.schema, store_.impl().key.key_pragma(), &m.db);
  if (made.good() && ::rename(fresh.c_str(), m.path.c_str()) != 0) {
    made = {err::kOther, "cannot replace the file: " + disk::errno_text(errno)};
  }
  if (!made.good()) {
    disk::remove_if_present(fresh);
    disk::remove_if_present(fresh + std::string(disk::kJournal));
    m.cursor.attach(&m.db);
    return done(made);
  }
  disk::sync_directory(store_.directory());
  disk::remove_if_present(m.mark_path());
  m.db.close();
  m.lock = std::move(new_lock);
  if (Status s = m.db.open(m.path, false, false, store_.impl().key.key_pragma()); !s.good()) {
    m.close_all();
    return done(s);
  }
  m.db.exec("PRAGMA synchronous = FULL");
  m.cursor.attach(&m.db);
  m.needs_rebuild = false;
  m.count_cache = -1;
  return done(Status::ok());
}

Status RecordFile::build(int key) {
  Impl& m = *impl_;
  if (key < 0 || static_cast<std::size_t>(key) >= layout_.keys.size()) return done(no_such_key());
  if (!layout_.keys[static_cast<std::size_t>(key)].on_demand) return build();
  if (!m.open) {
    Status s = open();
    if (!s.good() && s.code != err::kRebuildKeys) return done(s);
  }
  if (m.needs_rebuild) return build();
  if (m.read_only) return done(in_use_read_only());
  if (Status s = store_.fault("build", name()); !s.good()) return done(s);
  m.drop_statements();
  Status s = build_index_in_place(m.db, layout_, m.schema, key);
  m.cursor.attach(&m.db);
  // A key table that cannot be dropped or filled in place (damaged pages)
  // is made afresh with the whole file.
  if (!s.good()) return build();
  return done(s);
}

// ------------------------------------------------------------- sequences

namespace {

bool valid_key(const FileLayout& layout, int key) {
  return key == RecordFile::kRecordOrder || (key >= 0 && static_cast<std::size_t>(key) < layout.keys.size());
}

}  // namespace

Status RecordFile::set(int key) {
  Impl& m = *impl_;
  if (!m.open) return done(not_open());
  if (!valid_key(layout_, key)) return done(no_such_key());
  if (key != kRecordOrder && m.needs_rebuild) return done(rebuild_needed());
  m.cursor.start(key);
  return done(Status::ok());
}

Status RecordFile::set_at(int key) {
  Impl& m = *impl_;
  if (!m.open) return done(not_open());
  if (!valid_key(layout_, key)) return done(no_such_key());
  if (key == kRecordOrder) return set_at(key, m.pointer);
  if (m.needs_rebuild) return done(rebuild_needed());
  const KeyDef& def = layout_.keys[static_cast<std::size_t>(key)];
  const std::string v = key_value(key);
  // Duplicates are stored with their record number: every one of them lies
  // between the value and the value followed by the largest number.
  m.cursor.start_at(key, {v, 0, true}, {def.unique ? v : v + std::string(8, '\xff'), 0, true});
  return done(Status::ok());
}

Status RecordFile::set_at(int key, std::int64_t record_no) {
  Impl& m = *impl_;
  if (!m.open) return done(not_open());
  if (!valid_key(layout_, key)) return done(no_such_key());
  if (key == kRecordOrder) {
    m.cursor.start_at(key, {{}, record_no, true}, {{}, record_no, true});
    return done(Status::ok());
  }
  if (m.needs_rebuild) return done(rebuild_needed());
  const KeyDef& def = layout_.keys[static_cast<std::size_t>(key)];
  const std::string v = key_value(key);
  if (def.unique) {
    m.cursor.start_at(key, {v, 0, true}, {v, 0, true}, &v, record_no);
  } else {
    // No record has a number below 1.
    const std::string at = v + record_no_bytes(std::max<std::int64_t>(record_no, 0));
    m.cursor.start_at(key, {at, 0, true}, {at, 0, true});
  }
  return done(Status::ok());
}

namespace {

// Copies a stored record and memo into the buffers.
Status fill_buffers(std::span<const char> rec, std::span<const char> memo, const FileLayout& layout,
                    std::span<char> record_buf, std::span<char> memo_buf, std::int64_t no) {
  if (rec.size() != layout.record_size) {
    return {err::kOther, "the file is damaged: record " + std::to_string(no) + " has the wrong size"};
  }
  std::copy(rec.begin(), rec.end(), record_buf.begin());
  if (layout.memo_size > 0) {
    const std::size_t n = std::min(memo.size(), layout.memo_size);
    std::copy_n(memo.begin(), n, memo_buf.begin());
    std::fill(memo_buf.begin() + static_cast<std::ptrdiff_t>(n),
              memo_buf.begin() + static_cast<std::ptrdiff_t>(layout.memo_size), ' ');
  }
  return Status::ok();
}

}  // namespace

// Reads record n into the buffers; 33 when there is none.
static Status read_record(RecordFile::Impl& m, const FileLayout& layout, std::span<char> record,
                          std::span<char> memo, std::int64_t no) {
  Stmt& st = m.prepared(m.fetch, "SELECT rec, memo FROM records WHERE no = ?1");
  if (!st.ok()) return status_from_sqlite(st.rc(), m.db.errmsg(), DbContext::kRead);
  st.bind(1, no);
  const int rc = st.step();
  Status s;
  if (rc == SQLITE_ROW) {
    s = fill_buffers(st.blob(0), st.blob(1), layout, record, memo, no);
    if (s.good()) m.pointer = no;
  } else if (rc == SQLITE_DONE) {
    s = {err::kNoRecord, "no record number " + std::to_string(no)};
  } else {
    s = status_from_sqlite(rc, m.db.errmsg(), DbContext::kRead);
  }
  st.reset();
  return m.key_result(s);
}

static Status read_step(RecordFile::Impl& m, const FileLayout& layout, std::span<char> record,
                        std::span<char> memo, int dir) {
  if (!m.open) return not_open();
  if (m.cursor.key() != RecordFile::kRecordOrder && m.needs_rebuild) return rebuild_needed();
  m.begin_read();
  for (;;) {
    KeyCursor::Entry e;
    if (Status s = m.cursor.step(dir, e); !s.good()) return m.key_result(s);
    Status s = read_record(m, layout, record, memo, e.no);
    // A record another program deleted since its key was read: go past it.
    if (s.code == err::kNoRecord) continue;
    return s;
  }
}

Status RecordFile::next() { return done(read_step(*impl_, layout_, record_, memo_, +1)); }
Status RecordFile::previous() { return done(read_step(*impl_, layout_, record_, memo_, -1)); }

Status RecordFile::skip(std::int64_t n) {
  Impl& m = *impl_;
  if (!m.open) return done(not_open());
  if (m.cursor.key() != kRecordOrder && m.needs_rebuild) return done(rebuild_needed());
  const int dir = n < 0 ? -1 : +1;
  m.begin_read();
  for (std::int64_t i = 0; i < (n < 0 ? -n : n); ++i) {
    KeyCursor::Entry e;
    Status s = m.cursor.step(dir, e);
    if (s.code == err::kNoRecord) break;  // at the end: the sequence stays there
    if (!s.good()) return done(m.key_result(s));
  }
  return done(Status::ok());
}

bool RecordFile::eof() {
  Impl& m = *impl_;
  if (!m.open || (m.cursor.key() != kRecordOrder && m.needs_rebuild)) return true;
  m.begin_read();
  Status error;
  bool end = m.cursor.at_end(+1, error);
  if (!error.good()) last_ = m.key_result(error);
  return end;
}

bool RecordFile::bof() {
  Impl& m = *impl_;
  if (!m.open || (m.cursor.key() != kRecordOrder && m.needs_rebuild)) return true;
  m.begin_read();
  Status error;
  bool end = m.cursor.at_end(-1, error);
  if (!error.good()) last_ = m.key_result(error);
  return end;
}

// ---------------------------------------------------------------- reading

Status RecordFile::get(int key) {
  Impl& m = *impl_;
  if (!m.open) return done(not_open());
  if (key == kRecordOrder || !valid_key(layout_, key)) return done(no_such_key());
  if (m.needs_rebuild) return done(rebuild_needed());
  const KeyDef& def = layout_.keys[static_cast<std::size_t>(key)];
  if (def.exclude_blank && key_is_blank(def, record_)) return done({err::kNoRecord, "no record with that key"});
  const std::string v = key_value(key);
  m.begin_read();
  auto it = m.get_stmts.find(key);
  if (it == m.get_stmts.end()) {
    const KeySource src = m.schema.source(key);
    const std::string& c = src.column;
    std::string sql = "SELECT " + c + ", no FROM " + src.table + " WHERE " + c +
                      (def.unique ? " = ?1" : " >= ?1 ORDER BY " + c + " LIMIT 1");
    it = m.get_stmts.emplace(key, Stmt(m.db, sql)).first;
  }
  Stmt& st = it->second;
  if (!st.ok()) return done(m.key_result(status_from_sqlite(st.rc(), m.db.errmsg(), DbContext::kKeyRead)));
  st.bind(1, std::span<const char>(v.data(), v.size()));
  int rc = st.step();
  std::int64_t no = 0;
  if (rc == SQLITE_ROW) {
    auto k = st.blob(0);
    if (k.size() >= v.size() && std::equal(v.begin(), v.end(), k.begin())) no = st.int64(1);
  }
  std::string msg = m.db.errmsg();
  st.reset();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    return done(m.key_result(status_from_sqlite(rc, msg, DbContext::kKeyRead)));
  }
  if (no == 0) return done({err::kNoRecord, "no record with that key"});
  return done(read_record(m, layout_, record_, memo_, no));
}

Status RecordFile::get_no(std::int64_t n) {
  Impl& m = *impl_;
  if (!m.open) return done(not_open());
  m.begin_read();
  return done(read_record(m, layout_, record_, memo_, n));
}

std::int64_t RecordFile::records() {
  Impl& m = *impl_;
  if (!m.open) {
    last_ = not_open();
    return 0;
  }
  if (m.read_only) {
    // Another program may have written since: ask whether the file changed.
    Stmt& v = m.prepared(m.data_version, "PRAGMA data_version");
    std::int64_t version = -1;
    if (v.ok() && v.step() == SQLITE_ROW) version = v.int64(0);
    if (v.ok()) v.reset();
    if (version != m.count_version) m.count_cache = -1;
    m.count_version = version;
  }
  if (m.count_cache >= 0) return m.count_cache;
  m.begin_read();
  Stmt& st = m.prepared(m.count, "SELECT count(*) FROM records");
  if (!st.ok()) {
    last_ = status_from_sqlite(st.rc(), m.db.errmsg(), DbContext::kRead);
    return 0;
  }
  int rc = st.step();
  std::int64_t n = rc == SQLITE_ROW ? st.int64(0) : 0;
  if (rc != SQLITE_ROW) last_ = m.key_result(status_from_sqlite(rc, m.db.errmsg(), DbContext::kRead));
  st.reset();
  if (rc == SQLITE_ROW) m.count_cache = n;
  return n;
}

// ---------------------------------------------------------------- writing

namespace {

Status writable(const RecordFile::Impl& m) {
  if (!m.open) return not_open();
  if (m.read_only) return in_use_read_only();
  if (m.needs_rebuild) return rebuild_needed();
  return Status::ok();
}

// A write that met damaged pages: the keys are to be rebuilt. A refused
// duplicate names the key.
Status write_result(RecordFile::Impl& m, const FileLayout& layout, int rc) {
  if (is_damage(rc)) return m.key_result(rebuild_needed());
  const std::string msg = m.db.errmsg();
  Status s = status_from_sqlite(rc, msg, DbContext::kWrite);
  if (s.code == err::kDuplicate) {
    if (auto at = msg.find("records.k"); at != std::string::npos) {
      const std::size_t key = std::strtoul(msg.c_str() + at + 9, nullptr, 10);
      if (key < layout.keys.size()) s.text += " (" + layout.keys[key].name + ")";
    }
  }
  return s;
}

// Binds the kept key columns (from 4) of a record about to be stored.
void bind_keys(Stmt& st, const FileLayout& layout, const RecordSchema& schema, std::span<const char> rec,
               std::int64_t no) {
  int col = 4;
  for (int k : schema.kept_keys()) {
    if (auto v = stored_key(layout.keys[static_cast<std::size_t>(k)], rec, no)) {
      st.bind(col, std::span<const char>(v->data(), v->size()));
    } else {
      st.bind_null(col);
    }
    ++col;
  }
}

}  // namespace

Status RecordFile::add() {
  Impl& m = *impl_;
  if (Status s = writable(m); !s.good()) return done(s);
  if (Status s = store_.fault("add", name()); !s.good()) return done(s);
  const std::span<const char> rec(record_.data(), layout_.record_size);
  const std::span<const char> memo(memo_.data(), layout_.memo_size);
  m.end_read();
  Transaction t(m.db);
  if (t.begin_rc() != SQLITE_OK) return done(write_result(m, layout_, t.begin_rc()));
  Stmt& top = m.prepared(m.max_no, "SELECT coalesce(max(no), 0) + 1 FROM records");
  if (!top.ok()) return done(write_result(m, layout_, top.rc()));
  int rc = top.step();
  const std::int64_t no = top.int64(0);
  top.reset();
  if (rc != SQLITE_ROW) return done(write_result(m, layout_, rc));
  Stmt& ins = m.prepared(m.insert, m.schema.insert_record());
  if (!ins.ok()) return done(write_result(m, layout_, ins.rc()));
  ins.bind(1, no).bind(2, rec).bind(3, memo);
  bind_keys(ins, layout_, m.schema, rec, no);
  rc = ins.step();
  ins.reset();
  if (rc != SQLITE_DONE) return done(write_result(m, layout_, rc));
  if (rc = t.commit(); rc != SQLITE_OK) return done(write_result(m, layout_, rc));
  m.pointer = no;
  if (m.count_cache >= 0) ++m.count_cache;
  m.cursor.invalidate();
  return done(Status::ok());
}

Status RecordFile::put() {
  Impl& m = *impl_;
  if (Status s = writable(m); !s.good()) return done(s);
  if (m.pointer <= 0) return done({err::kNoRecord, "no record has been read to rewrite"});
  if (Status s = store_.fault("put", name()); !s.good()) return done(s);
  const std::span<const char> rec(record_.data(), layout_.record_size);
  const std::span<const char> memo(memo_.data(), layout_.memo_size);
  m.end_read();
  Transaction t(m.db);
  if (t.begin_rc() != SQLITE_OK) return done(write_result(m, layout_, t.begin_rc()));
  Stmt& up = m.prepared(m.update, m.schema.update_record());
  if (!up.ok()) return done(write_result(m, layout_, up.rc()));
  up.bind(1, m.pointer).bind(2, rec).bind(3, memo);
  bind_keys(up, layout_, m.schema, rec, m.pointer);
  int rc = up.step();
  up.reset();
  if (rc != SQLITE_DONE) return done(write_result(m, layout_, rc));
  if (m.db.changes() == 0) return done({err::kNoRecord, "the record is no longer in the file"});
  if (rc = t.commit(); rc != SQLITE_OK) return done(write_result(m, layout_, rc));
  m.cursor.invalidate();
  return done(Status::ok());
}

Status RecordFile::del() {
  Impl& m = *impl_;
  if (Status s = writable(m); !s.good()) return done(s);
  if (m.pointer <= 0) return done({err::kNoRecord, "no record has been read to delete"});
  if (Status s = store_.fault("delete", name()); !s.good()) return done(s);
  m.end_read();
  Transaction t(m.db);
  if (t.begin_rc() != SQLITE_OK) return done(write_result(m, layout_, t.begin_rc()));
  Stmt& er = m.prepared(m.erase, "DELETE FROM records WHERE no = ?1");
  if (!er.ok()) return done(write_result(m, layout_, er.rc()));
  er.bind(1, m.pointer);
  int rc = er.step();
  er.reset();
  if (rc != SQLITE_DONE) return done(write_result(m, layout_, rc));
  if (m.db.changes() == 0) return done({err::kNoRecord, "the record is no longer in the file"});
  if (m.erase_index.empty()) {
    for (int k : m.schema.on_demand_keys()) {
      m.erase_index.emplace_back(m.db, "DELETE FROM " + m.schema.source(k).table + " WHERE no = ?1");
    }
  }
  for (Stmt& ix : m.erase_index) {
    if (!ix.ok()) return done(write_result(m, layout_, ix.rc()));
    ix.bind(1, m.pointer);
    rc = ix.step();
    ix.reset();
    if (rc != SQLITE_DONE) return done(write_result(m, layout_, rc));
  }
  if (rc = t.commit(); rc != SQLITE_OK) return done(write_result(m, layout_, rc));
  m.pointer = 0;
  if (m.count_cache > 0) --m.count_cache;
  m.cursor.invalidate();
  return done(Status::ok());
}

// ------------------------------------------------------------------ cache

void RecordFile::buffer(int, double fraction) {
  Impl& m = *impl_;
  if (!m.open || fraction <= 0) return;
  m.db.exec(("PRAGMA cache_size = -" + std::to_string(kBufferedCacheKiB)).c_str());
}

void RecordFile::release() {
  Impl& m = *impl_;
  if (!m.open) return;
  m.db.exec(("PRAGMA cache_size = -" + std::to_string(kDefaultCacheKiB)).c_str());
}

}  // namespace cinetrove::host
