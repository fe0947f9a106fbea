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
#include <map>

#include "host/records/record_file_impl.h"
#include "host/records/record_file_maker.h"
#include "host/records/record_key.h"
#include "host/records/record_store_impl.h"

namespace cinetrove::host {

using namespace record_file_detail;

RecordFile::RecordFile(RecordStore& store, FileLayout layout, std::span<char> record,
                       std::span<char> memo)
    : store_(store),
      layout_(std::move(layout)),
      record_(record),
      memo_(memo),
      impl_(std::make_unique<Impl>(layout_)) {}

RecordFile::~RecordFile() = default;

Status RecordFile::done(Status s) {
  last_ = s;
  return s;
}

std::string RecordFile::name() const { return dos_name(layout_.disk_name); }
bool RecordFile::is_open() const { return impl_->open; }
bool RecordFile::read_only() const { return impl_->open && impl_->read_only; }
std::int64_t RecordFile::pointer() const { return impl_->pointer; }
const std::string& RecordFile::notice() const { return impl_->notice; }

std::string RecordFile::key_value(int key) const {
  if (key < 0 || static_cast<std::size_t>(key) >= layout_.keys.size()) return {};
  return key_value_of(layout_.keys[static_cast<std::size_t>(key)], record_);
}

// ---------------------------------------------------------------- opening

namespace {

// Reads the file's description and compares it with the layout. A good
// Status, 46 when only the keys disagree, or a text.
Status check_file(Db& db, const FileLayout& layout, const RecordSchema& schema,
                  const std::string& mark_path) {
  std::vector<RecordSchema::Object> found;
  {
    Stmt q(
        db,
        "SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name");
    if (!q.ok()) return status_from_sqlite(q.rc(), db.errmsg(), DbContext::kOpen);
    int rc;
    while ((rc = q.step()) == SQLITE_ROW) found.push_back({q.text(0), q.text(1), q.text(2)});
    if (rc != SQLITE_DONE) return status_from_sqlite(rc, db.errmsg(), DbContext::kOpen);
  }
  auto has_table = [&](std::string_view name) {
    return std::any_of(found.begin(), found.end(), [&](const RecordSchema::Object& o) {
      return o.type == "table" && o.name == name;
    });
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

// Every record file is whole pages: one that is not was cut short (a copy
// broken off, a full disk), whatever the cipher makes of its first page.
// Below one page it may as well be some other file.
Status cut_short(const std::string& path, Status s) {
  const long long size = disk::file_size(path);
  if (size > 0 && size < kPageSize) return {err::kOther, "truncated, or not a data file"};
  if (size > 0 && size % kPageSize != 0) return {err::kOther, "damaged or truncated"};
  return s;
}

}  // namespace

Status RecordFile::open() {
  Impl& m = *impl_;
  m.notice.clear();
  if (m.open) return done({err::kAlreadyOpen, "file already open"});
  if (Status s = check_buffers(layout_, record_, memo_); !s.good()) return done(s);
  m.path = store_.resolve(name());
  // Missing means no entry of the name at all: only then may it be made.
  if (!disk::exists(m.path)) return done({err::kMissing, "file not found"});
  if (std::string target; disk::dangling_link(m.path, target)) return done(dangling_link(target));
  Status lock_error;
  switch (m.lock.take(store_.disk(), m.path, false, lock_error)) {
    case FileLock::Result::kTaken:
      m.read_only = false;
      break;
    case FileLock::Result::kHeldElsewhere:
      // Another program writes the file: read it, write nothing.
      m.read_only = true;
      break;
    case FileLock::Result::kFailed:
      if (lock_error.code == err::kMissing) lock_error.code = err::kOther;
      return done(lock_error);
  }
  const bool ro = m.read_only;
  // A journal with data beside a file that no other program holds is left
  // by a crash: the first read below rolls it back.
  const bool rolling_back = !ro && disk::hot_journal(m.path);
  if (rolling_back) {
    if (Status s = keep_before_rollback(store_.disk(), m.path); !s.good()) {
      m.close_all();
      return done(s);
    }
  }
  // The file is opened under the owner's key, else under the delivered
  // default's (RecordStore::set_default_owner); `under` is the one it
  // opened under. A hot journal is played back by the first read whatever
  // the key (its pages go back as they were written), so a rekey that was
  // cut short is undone by the first attempt and the file then opens under
  // the default.
  const OwnerKey& own = store_.impl().key;
  const OwnerKey* under = &own;
  auto open_and_check = [&](const OwnerKey& key) {
    Status s = m.db.open(m.path, ro, false, key.raw_key());
    if (s.good()) s = check_file(m.db, layout_, m.schema, m.mark_path());
    return s;
  };
  auto opened = [](const Status& s) { return s.good() || s.code == err::kRebuildKeys; };
  auto open_either = [&] {
    under = &own;
    Status s = open_and_check(own);
    if (s.text != kNotUnderThisKey) return s;
    const OwnerKey* fallback = store_.impl().fallback();
    if (!fallback) return s;
    m.db.close();
    Status t = open_and_check(*fallback);
    if (t.text == kNotUnderThisKey) return s;
    under = fallback;
    return t;
  };
  Status s = open_either();
  if (rolling_back) {
    if (opened(s) && sound_after_rollback(m.db, layout_, m.schema, s)) {
      drop_before(store_.disk(), m.path);
    } else {
      m.db.close();
      std::string stray;
      if (Status p = put_back_before(store_.disk(), m.path, stray); !p.good()) {
        m.close_all();
        return done(p);
      }
      m.notice = "Stray journal of " + name() + " set aside as " + stray;
      s = open_either();
    }
  }
  if (opened(s) && under != &own && !ro) s = reencipher();
  if (!opened(s)) {
    m.close_all();
    return done(cut_short(m.path, s));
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

// The file opened under the delivered default's key: every page is
// enciphered afresh under the owner's key, in one transaction, and the file
// opened again (under the owner's key when that worked, else as before).
// The result is what the new open finds.
Status RecordFile::reencipher() {
  Impl& m = *impl_;
  const OwnerKey& own = store_.impl().key;
  int rc = SQLITE_OK;
  Status why = store_.fault("rekey", name());
  if (why.good()) {
    rc = m.db.rekey(own.raw_key());
    if (rc != SQLITE_OK) why = status_from_sqlite(rc, "", DbContext::kWrite);
  }
  m.db.close();
  Status s = m.db.open(m.path, false, false, own.raw_key());
  if (s.good()) s = check_file(m.db, layout_, m.schema, m.mark_path());
  if (s.good() || s.code == err::kRebuildKeys) {
    store_.count_reenciphered();
    if (store_.tell_reenciphered())
      m.notice = m.notice.empty() ? std::string(kReencipheredNotice)
                                  : m.notice + ". " + std::string(kReencipheredNotice);
    return s;
  }
  if (s.text != kNotUnderThisKey) return s;
  // Still under the default's key (the rekey failed and was rolled back):
  // the file is used as it is, and the next open tries again.
  m.db.close();
  const OwnerKey* fallback = store_.impl().fallback();
  s = m.db.open(m.path, false, false, fallback->raw_key());
  if (s.good()) s = check_file(m.db, layout_, m.schema, m.mark_path());
  if (s.good() || s.code == err::kRebuildKeys) {
    m.notice = name() + " stays under the delivered identifier: " +
               (why.good() ? std::string("cannot re-encipher it") : why.text);
    return s;
  }
  return s;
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
  return key == RecordFile::kRecordOrder ||
         (key >= 0 && static_cast<std::size_t>(key) < layout.keys.size());
}

}  // namespace

// The one guard of every operation on an open file: the file is open, the
// key exists, a read through a key needs sound keys, and a write needs the
// file writable with sound keys.
Status RecordFile::usable(int key, Use use) const {
  const Impl& m = *impl_;
  if (!m.open) return not_open();
  if (!valid_key(layout_, key)) return no_such_key();
  if (use == Use::kWrite && m.read_only) return in_use_read_only();
  if ((key != kRecordOrder || use == Use::kWrite) && m.needs_rebuild) return rebuild_needed();
  return Status::ok();
}

Status RecordFile::set(int key) {
  if (Status s = usable(key, Use::kRead); !s.good()) return done(s);
  impl_->cursor.start(key);
  return done(Status::ok());
}

Status RecordFile::set_at(int key) {
  if (key == kRecordOrder) return set_at(key, impl_->pointer);
  if (Status s = usable(key, Use::kRead); !s.good()) return done(s);
  const KeyDef& def = layout_.keys[static_cast<std::size_t>(key)];
  const std::string v = key_value(key);
  // Duplicates are stored with their record number: every one of them lies
  // between the value and the value followed by the largest number.
  impl_->cursor.start_at(key, {v, 0, true}, {def.unique ? v : v + std::string(8, '\xff'), 0, true});
  return done(Status::ok());
}

Status RecordFile::set_at(int key, std::int64_t record_no) {
  Impl& m = *impl_;
  if (Status s = usable(key, Use::kRead); !s.good()) return done(s);
  if (key == kRecordOrder) {
    m.cursor.start_at(key, {{}, record_no, true}, {{}, record_no, true});
    return done(Status::ok());
  }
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
    return {err::kOther, fitting("the file is damaged", "record " + std::to_string(no))};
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

Status RecordFile::step(int dir) {
  Impl& m = *impl_;
  if (Status s = usable(m.cursor.key(), Use::kRead); !s.good()) return done(s);
  m.begin_read();
  for (;;) {
    KeyCursor::Entry e;
    if (Status s = m.cursor.step(dir, e); !s.good()) return done(m.key_result(s));
    Status s = read_record(m, layout_, record_, memo_, e.no);
    // A record another program deleted since its key was read: go past it.
    if (s.code == err::kNoRecord) continue;
    return done(s);
  }
}

Status RecordFile::next() { return step(+1); }
Status RecordFile::previous() { return step(-1); }

Status RecordFile::skip(std::int64_t n) {
  Impl& m = *impl_;
  if (Status s = usable(m.cursor.key(), Use::kRead); !s.good()) return done(s);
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

// Damage is never the end of the file: when the look ahead fails (or the
// keys are known damaged) the answer is "not at the end", so that the
// next() or previous() that follows reports the error. A closed file has
// nothing to read.
bool RecordFile::at_end(int dir) {
  Impl& m = *impl_;
  if (!m.open) return true;
  if (Status s = usable(m.cursor.key(), Use::kRead); !s.good()) {
    last_ = s;
    return false;
  }
  m.begin_read();
  Status error;
  const bool end = m.cursor.at_end(dir, error);
  if (error.good()) return end;
  last_ = m.key_result(error);
  return false;
}

bool RecordFile::eof() { return at_end(+1); }
bool RecordFile::bof() { return at_end(-1); }

// ---------------------------------------------------------------- reading

Status RecordFile::get(int key) {
  Impl& m = *impl_;
  if (!m.open) return done(not_open());
  if (key == kRecordOrder) return done(no_such_key());
  if (Status s = usable(key, Use::kRead); !s.good()) return done(s);
  const KeyDef& def = layout_.keys[static_cast<std::size_t>(key)];
  if (def.exclude_blank && key_is_blank(def, record_))
    return done({err::kNoRecord, "no record with that key"});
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
  if (!st.ok())
    return done(m.key_result(status_from_sqlite(st.rc(), m.db.errmsg(), DbContext::kKeyRead)));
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
  if (Status s = usable(kRecordOrder, Use::kRead); !s.good()) return done(s);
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
  if (rc != SQLITE_ROW)
    last_ = m.key_result(status_from_sqlite(rc, m.db.errmsg(), DbContext::kRead));
  st.reset();
  if (rc == SQLITE_ROW) m.count_cache = n;
  return n;
}

// ---------------------------------------------------------------- writing

namespace {

// Binds the kept key columns (from 4) of a record about to be stored.
void bind_keys(Stmt& st, const FileLayout& layout, const RecordSchema& schema,
               std::span<const char> rec, std::int64_t no) {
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

// The body of a write gives this when the record it was to change is gone.
constexpr int kRecordGone = -1;
// The side indexes' terms of a record being written, and those of the
// record as stored before a rewrite or a delete. SQLite codes.
// Inside a batch the terms are gathered and written in term order (at the
// latest at the commit); a write of its own writes them at once.
int side_add(RecordFile::Impl& m, const FileLayout& layout, std::int64_t no,
             std::span<const char> rec, std::span<const char> memo) {
  if (layout.side_indexes.empty()) return SQLITE_OK;
  if (!m.side) m.side.emplace(m.db, layout.side_indexes);
  if (!m.batch) return m.side->add(no, rec, memo);
  // A full run written on the way that fails takes earlier records' terms
  // with it: the batch cannot be kept.
  const int rc = m.side->gather(no, rec, memo);
  if (rc != SQLITE_OK) m.batch_failed = true;
  return rc;
}

int side_drop(RecordFile::Impl& m, const FileLayout& layout, std::int64_t no) {
  if (layout.side_indexes.empty()) return SQLITE_OK;
  // The record's terms may still wait in the batch's run: written first,
  // they are found and removed like any others.
  if (int rc = m.flush_side(no); rc != SQLITE_OK) return rc;
  Stmt& old = m.prepared(m.side_old, "SELECT rec, memo FROM records WHERE no = ?1");
  if (!old.ok()) return old.rc();
  old.bind(1, no);
  int rc = old.step();
  if (rc == SQLITE_ROW) {
    const auto rec = old.blob(0), memo = old.blob(1);
    const std::string r(rec.begin(), rec.end()), mm(memo.begin(), memo.end());
    old.reset();
    if (!m.side) m.side.emplace(m.db, layout.side_indexes);
    return m.side->remove(no, r, mm);
  }
  old.reset();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

// Which unique key of the record being stored as number `no` another
// record already holds: asked of the keys' own columns, so that no text of
// SQLite's needs reading. -1 when none does (or the question fails).
int RecordFile::duplicated_key(std::int64_t no) {
  Impl& m = *impl_;
  const std::span<const char> rec(record_.data(), layout_.record_size);
  for (int k : m.schema.kept_keys()) {
    const KeyDef& def = layout_.keys[static_cast<std::size_t>(k)];
    if (!def.unique) continue;
    const auto v = stored_key(def, rec, no);
    if (!v) continue;
    const std::string c = m.schema.source(k).column;
    Stmt q(m.db, "SELECT 1 FROM records WHERE " + c + " = ?1 AND no != ?2 LIMIT 1");
    if (!q.ok()) return -1;
    q.bind(1, std::span<const char>(v->data(), v->size())).bind(2, no);
    if (q.step() == SQLITE_ROW) return k;
  }
  return -1;
}

// One write of the record last read (or a new one): the guards every
// writer shares, the fault hook, its own transaction or the open batch,
// the statements that `body` runs, and the outcome in the system's words.
// A write that met damaged pages marks the keys for a rebuild; a refused
// duplicate names its key.
Status RecordFile::write(std::string_view op, std::int64_t no, const std::function<int()>& body) {
  Impl& m = *impl_;
  if (Status s = usable(kRecordOrder, Use::kWrite); !s.good()) return done(s);
  if (op != "add" && m.pointer <= 0) return done({err::kNoRecord, "no record has been read"});
  if (Status s = store_.fault(op, name()); !s.good()) return done(s);
  std::optional<Transaction> own;
  int rc = m.begin_write(own);
  if (rc == SQLITE_OK) rc = body();
  if (rc == kRecordGone) return done({err::kNoRecord, "the record is no longer there"});
  rc = m.finish_write(own, rc);
  if (rc == SQLITE_OK) {
    m.cursor.invalidate();
    return done(Status::ok());
  }
  if (is_damage(rc)) return done(m.key_result(rebuild_needed()));
  Status s = status_from_sqlite(rc, m.db.errmsg(), DbContext::kWrite);
  if (s.code == err::kDuplicate) {
    if (const int key = duplicated_key(no); key >= 0)
      s.text += " (" + layout_.keys[static_cast<std::size_t>(key)].name + ")";
  }
  return done(s);
}

Status RecordFile::add() {
  Impl& m = *impl_;
  std::int64_t no = 0;
  const Status s = write("add", 0, [&] {
    Stmt& top = m.prepared(m.max_no, "SELECT coalesce(max(no), 0) + 1 FROM records");
    if (!top.ok()) return top.rc();
    int rc = top.step();
    no = top.int64(0);
    top.reset();
    if (rc != SQLITE_ROW) return rc;
    Stmt& ins = m.prepared(m.insert, m.schema.insert_record());
    if (!ins.ok()) return ins.rc();
    const std::span<const char> rec(record_.data(), layout_.record_size);
    ins.bind(1, no).bind(2, rec).bind(3, std::span<const char>(memo_.data(), layout_.memo_size));
    bind_keys(ins, layout_, m.schema, rec, no);
    rc = ins.step();
    ins.reset();
    if (rc != SQLITE_DONE) return rc;
    return side_add(m, layout_, no, rec, std::span<const char>(memo_.data(), layout_.memo_size));
  });
  if (s.good()) {
    m.pointer = no;
    if (m.count_cache >= 0) ++m.count_cache;
  }
  return s;
}

Status RecordFile::put() {
  Impl& m = *impl_;
  return write("put", m.pointer, [&] {
    if (int rc = side_drop(m, layout_, m.pointer); rc != SQLITE_OK) return rc;
    Stmt& up = m.prepared(m.update, m.schema.update_record());
    if (!up.ok()) return up.rc();
    const std::span<const char> rec(record_.data(), layout_.record_size);
    up.bind(1, m.pointer)
        .bind(2, rec)
        .bind(3, std::span<const char>(memo_.data(), layout_.memo_size));
    bind_keys(up, layout_, m.schema, rec, m.pointer);
    const int rc = up.step();
    up.reset();
    if (rc != SQLITE_DONE) return rc;
    if (m.db.changes() == 0) return kRecordGone;
    return side_add(m, layout_, m.pointer, rec,
                    std::span<const char>(memo_.data(), layout_.memo_size));
  });
}

Status RecordFile::del() {
  Impl& m = *impl_;
  const Status s = write("delete", m.pointer, [&] {
    if (int rc = side_drop(m, layout_, m.pointer); rc != SQLITE_OK) return rc;
    Stmt& er = m.prepared(m.erase, "DELETE FROM records WHERE no = ?1");
    if (!er.ok()) return er.rc();
    er.bind(1, m.pointer);
    int rc = er.step();
    er.reset();
    if (rc != SQLITE_DONE) return rc;
    if (m.db.changes() == 0) return kRecordGone;
    if (m.erase_index.empty()) {
      for (int k : m.schema.on_demand_keys()) {
        m.erase_index.emplace_back(m.db,
                                   "DELETE FROM " + m.schema.source(k).table + " WHERE no = ?1");
      }
    }
    for (Stmt& ix : m.erase_index) {
      if (!ix.ok()) return ix.rc();
      ix.bind(1, m.pointer);
      rc = ix.step();
      ix.reset();
      if (rc != SQLITE_DONE) return rc;
    }
    return SQLITE_OK;
  });
  if (s.good()) {
    m.pointer = 0;
    if (m.count_cache > 0) --m.count_cache;
  }
  return s;
}

// ------------------------------------------------------------------ batches

namespace {

void restore_cache_after_batch(RecordFile::Impl& m) {
  if (m.cache_before_batch > 0 && m.cache_before_batch < kBatchCacheKiB) {
    m.db.exec(("PRAGMA cache_size = -" + std::to_string(m.cache_before_batch)).c_str());
  }
  m.cache_before_batch = 0;
}

}  // namespace

namespace {

// Beginning or committing a batch: damaged pages mark the keys.
Status batch_result(RecordFile::Impl& m, int rc) {
  if (is_damage(rc)) return m.key_result(rebuild_needed());
  return status_from_sqlite(rc, m.db.errmsg(), DbContext::kWrite);
}

}  // namespace

Status RecordFile::begin_batch() {
  Impl& m = *impl_;
  if (Status s = usable(kRecordOrder, Use::kWrite); !s.good()) return done(s);
  if (m.batch) return done({err::kOther, "a batch is already open"});
  m.end_read();
  m.batch.emplace(m.db);
  if (int rc = m.batch->begin_rc(); rc != SQLITE_OK) {
    m.batch.reset();
    return done(batch_result(m, rc));
  }
  m.batch_failed = false;
  // A batch writes its keys and side-index terms all over the file: a
  // larger cache keeps those pages until the commit instead of spilling
  // them to the file again and again.
  m.cache_before_batch = read_cache_kib();
  if (m.cache_before_batch < kBatchCacheKiB) {
    m.db.exec(("PRAGMA cache_size = -" + std::to_string(kBatchCacheKiB)).c_str());
  }
  return done(Status::ok());
}

Status RecordFile::commit_batch() {
  Impl& m = *impl_;
  if (!m.batch) return done({err::kOther, "no batch is open"});
  const bool failed = m.batch_failed || m.db.autocommit();
  // The terms still gathered go in before the commit, in the same
  // transaction; when they cannot, the batch is undone with the reason.
  int rc = failed ? SQLITE_ABORT : m.flush_side();
  if (rc == SQLITE_OK) rc = m.batch->commit();
  if (rc != SQLITE_OK) {
    rollback_batch();
    if (failed) return done({err::kOther, "a write failed: batch undone"});
    return done(batch_result(m, rc));
  }
  m.batch.reset();
  if (m.side) m.side->release();
  restore_cache_after_batch(m);
  m.cursor.invalidate();
  return done(Status::ok());
}

void RecordFile::rollback_batch() {
  Impl& m = *impl_;
  if (!m.batch) return;
  m.batch.reset();  // rolls back what is still open
  if (m.side) m.side->release();
  restore_cache_after_batch(m);
  m.batch_failed = false;
  m.pointer = 0;
  m.count_cache = -1;
  m.cursor.invalidate();
}

bool RecordFile::in_batch() const { return impl_->batch.has_value(); }

// ------------------------------------------------------------------ cache

void RecordFile::buffer(int key, double fraction) {
  Impl& m = *impl_;
  if (!m.open || key == kRecordOrder || !valid_key(layout_, key) || !(fraction > 0)) return;
  std::int64_t pages = 0, page_size = 0;
  {
    Stmt q(m.db, "PRAGMA page_count");
    if (q.ok() && q.step() == SQLITE_ROW) pages = q.int64(0);
  }
  {
    Stmt q(m.db, "PRAGMA page_size");
    if (q.ok() && q.step() == SQLITE_ROW) page_size = q.int64(0);
  }
  const double wanted = std::min(fraction, 1.0) * static_cast<double>(pages * page_size) / 1024.0;
  const std::int64_t kib =
      std::clamp<std::int64_t>(static_cast<std::int64_t>(wanted), kDefaultCacheKiB, kMaxBufferKiB);
  m.db.exec(("PRAGMA cache_size = -" + std::to_string(kib)).c_str());
}

std::int64_t RecordFile::read_cache_kib() {
  Impl& m = *impl_;
  if (!m.open) return 0;
  Stmt q(m.db, "PRAGMA cache_size");
  if (!q.ok() || q.step() != SQLITE_ROW) return 0;
  const std::int64_t n = q.int64(0);
  if (n < 0) return -n;  // given in KiB
  Stmt p(m.db, "PRAGMA page_size");
  return p.ok() && p.step() == SQLITE_ROW ? n * p.int64(0) / 1024 : 0;
}

void RecordFile::release() {
  Impl& m = *impl_;
  if (!m.open) return;
  m.db.exec(("PRAGMA cache_size = -" + std::to_string(kDefaultCacheKiB)).c_str());
}

}  // namespace cinetrove::host
