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
#include "host/records/record_file.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "host/records/record_file_impl.h"
#include "host/records/record_file_maker.h"
#include "host/records/record_key.h"
#include "host/records/record_store_impl.h"

namespace cinetrove::host {

using namespace record_file_detail;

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
    return {err::kOther, "holds another kind of record"};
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
  keep_commits(m.db, m.read_only);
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
  std::optional<Transaction> t;
  if (int rc = m.begin_write(t); rc != SQLITE_OK) return done(write_result(m, layout_, rc));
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
  if (rc = m.finish_write(t, rc == SQLITE_DONE ? SQLITE_OK : rc); rc != SQLITE_OK) {
    return done(write_result(m, layout_, rc));
  }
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
  std::optional<Transaction> t;
  if (int rc = m.begin_write(t); rc != SQLITE_OK) return done(write_result(m, layout_, rc));
  Stmt& up = m.prepared(m.update, m.schema.update_record());
  if (!up.ok()) return done(write_result(m, layout_, up.rc()));
  up.bind(1, m.pointer).bind(2, rec).bind(3, memo);
  bind_keys(up, layout_, m.schema, rec, m.pointer);
  int rc = up.step();
  up.reset();
  if (rc != SQLITE_DONE) return done(write_result(m, layout_, m.finish_write(t, rc)));
  if (m.db.changes() == 0) return done({err::kNoRecord, "the record is no longer in the file"});
  if (rc = m.finish_write(t, SQLITE_OK); rc != SQLITE_OK) return done(write_result(m, layout_, rc));
  m.cursor.invalidate();
  return done(Status::ok());
}

Status RecordFile::del() {
  Impl& m = *impl_;
  if (Status s = writable(m); !s.good()) return done(s);
  if (m.pointer <= 0) return done({err::kNoRecord, "no record has been read to delete"});
  if (Status s = store_.fault("delete", name()); !s.good()) return done(s);
  std::optional<Transaction> t;
  if (int rc = m.begin_write(t); rc != SQLITE_OK) return done(write_result(m, layout_, rc));
  Stmt& er = m.prepared(m.erase, "DELETE FROM records WHERE no = ?1");
  if (!er.ok()) return done(write_result(m, layout_, er.rc()));
  er.bind(1, m.pointer);
  int rc = er.step();
  er.reset();
  if (rc != SQLITE_DONE) return done(write_result(m, layout_, m.finish_write(t, rc)));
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
    if (rc != SQLITE_DONE) return done(write_result(m, layout_, m.finish_write(t, rc)));
  }
  if (rc = m.finish_write(t, SQLITE_OK); rc != SQLITE_OK) return done(write_result(m, layout_, rc));
  m.pointer = 0;
  if (m.count_cache > 0) --m.count_cache;
  m.cursor.invalidate();
  return done(Status::ok());
}

// ------------------------------------------------------------------ batches

Status RecordFile::begin_batch() {
  Impl& m = *impl_;
  if (Status s = writable(m); !s.good()) return done(s);
  if (m.batch) return done({err::kOther, "a batch is already open"});
  m.end_read();
  m.batch.emplace(m.db);
  if (int rc = m.batch->begin_rc(); rc != SQLITE_OK) {
    m.batch.reset();
    return done(write_result(m, layout_, rc));
  }
  m.batch_failed = false;
  return done(Status::ok());
}

Status RecordFile::commit_batch() {
  Impl& m = *impl_;
  if (!m.batch) return done({err::kOther, "no batch is open"});
  const bool failed = m.batch_failed || m.db.autocommit();
  const int rc = failed ? SQLITE_ABORT : m.batch->commit();
  if (rc != SQLITE_OK) {
    rollback_batch();
    if (failed) return done({err::kOther, "the batch was undone after a write failed"});
    return done(write_result(m, layout_, rc));
  }
  m.batch.reset();
  m.cursor.invalidate();
  return done(Status::ok());
}

void RecordFile::rollback_batch() {
  Impl& m = *impl_;
  if (!m.batch) return;
  m.batch.reset();  // rolls back what is still open
  m.batch_failed = false;
  m.pointer = 0;
  m.count_cache = -1;
  m.cursor.invalidate();
}

bool RecordFile::in_batch() const { return impl_->batch.has_value(); }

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
