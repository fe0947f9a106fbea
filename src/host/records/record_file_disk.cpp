// Making, moving and rebuilding record files: create, remove, rename and
// build, each on the database together with its companions (see
// disk_files.h). A new or rebuilt database is made beside the file and
// moved over it only when complete.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "host/disk.h"
#include "host/records/record_file.h"
#include "host/records/record_file_impl.h"
#include "host/records/record_file_maker.h"
#include "host/records/record_key.h"
#include "host/records/record_store_impl.h"

namespace cinetrove::host {

using namespace record_file_detail;

// ------------------------------------------------------- making and moving

Status RecordFile::create() {
  Impl& m = *impl_;
  if (m.open) return done({err::kAlreadyOpen, "file already open"});
  if (Status s = check_buffers(layout_, record_, memo_); !s.good()) return done(s);
  if (Status s = store_.fault("create", name()); !s.good()) return done(s);
  m.path = store_.resolve(name());

  // A link to a file that is not there stays: its disk may come back.
  if (std::string target; disk::dangling_link(m.path, target)) return done(dangling_link(target));
  // An existing file is replaced only when no other program has it.
  FileLock old_lock;
  if (disk::exists(m.path)) {
    Status e;
    switch (old_lock.take(store_.disk(), m.path, false, e)) {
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
  disk::remove_if_present(store_.disk(), fresh);
  disk::remove_if_present(store_.disk(), fresh + std::string(disk::kJournal));
  FileLock new_lock;
  Status e;
  if (new_lock.take(store_.disk(), fresh, true, e) != FileLock::Result::kTaken)
    return done(e.good() ? in_use() : e);
  // The file can be made: a new catalogue's owner gets their identifier now.
  if (Status s = store_.before_create(); !s.good()) {
    disk::remove_if_present(store_.disk(), fresh);
    return done(s);
  }
  if (Status s = make_record_file(fresh, layout_, m.schema, store_.impl().key.raw_key(), nullptr);
      !s.good()) {
    disk::remove_if_present(store_.disk(), fresh);
    disk::remove_if_present(store_.disk(), fresh + std::string(disk::kJournal));
    return done(s);
  }
  // The old file's journal and damage mark belong to the old contents.
  disk::remove_if_present(store_.disk(), m.path + std::string(disk::kJournal));
  disk::remove_if_present(store_.disk(), m.mark_path());
  if (const int e = store_.disk().rename_replacing(fresh, m.path); e != 0) {
    Status s{err::kOther, fitting("cannot create", disk::errno_text(e))};
    disk::remove_if_present(store_.disk(), fresh);
    return done(s);
  }
  disk::sync_directory(store_.directory());
  old_lock.release();
  m.lock = std::move(new_lock);
  if (Status s = m.db.open(m.path, false, false, store_.impl().key.raw_key()); !s.good()) {
    m.close_all();
    return done(s);
  }
  keep_commits(m.db, false);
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
  switch (lock.take(store_.disk(), path, false, e)) {
    case FileLock::Result::kTaken:
      break;
    case FileLock::Result::kHeldElsewhere:
      return done(in_use());
    case FileLock::Result::kFailed:
      return done(e);
  }
  if (Status s = disk::remove_if_present(store_.disk(), path); !s.good()) return done(s);
  for (const std::string& suffix : disk::companion_suffixes()) {
    if (Status s = disk::remove_if_present(store_.disk(), path + suffix); !s.good()) return done(s);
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
  if (disk::exists(store_.resolve(to_name)))
    return done({err::kOther, to_name + " already exists"});
  FileLock lock;
  Status e;
  switch (lock.take(store_.disk(), from, false, e)) {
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
    return done({err::kOther, "interrupted change: open it first"});
  }
  disk::remove_if_present(store_.disk(), from + std::string(disk::kJournal));  // empty, if there
  const std::string to = store_.directory() + "/" + to_name;
  if (Status s = disk::rename_no_replace(store_.disk(), from, to); !s.good()) return done(s);
  // The companions follow. When one cannot, what was moved goes back, so
  // that the file and its companions stay together under one name.
  std::vector<std::string> moved = {""};
  for (const std::string& suffix : disk::companion_suffixes()) {
    if (!disk::exists(from + suffix)) continue;
    if (Status s = disk::rename_no_replace(store_.disk(), from + suffix, to + suffix); !s.good()) {
      for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
        store_.disk().rename_no_replace(to + *it, from + *it);
      }
      return done(s);
    }
    moved.push_back(suffix);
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
  if (t.begin_rc() != SQLITE_OK)
    return status_from_sqlite(t.begin_rc(), db.errmsg(), DbContext::kWrite);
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
  if (int rc = t.commit(); rc != SQLITE_OK)
    return status_from_sqlite(rc, db.errmsg(), DbContext::kWrite);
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
  disk::remove_if_present(store_.disk(), fresh);
  disk::remove_if_present(store_.disk(), fresh + std::string(disk::kJournal));
  FileLock new_lock;
  Status e;
  if (new_lock.take(store_.disk(), fresh, true, e) != FileLock::Result::kTaken)
    return done(e.good() ? in_use() : e);
  m.drop_statements();
  Status made = make_record_file(fresh, layout_, m.schema, store_.impl().key.raw_key(), &m.db);
  if (made.good()) {
    if (const int e = store_.disk().rename_replacing(fresh, m.path); e != 0) {
      made = {err::kOther, fitting("cannot replace", disk::errno_text(e))};
    }
  }
  if (!made.good()) {
    disk::remove_if_present(store_.disk(), fresh);
    disk::remove_if_present(store_.disk(), fresh + std::string(disk::kJournal));
    m.cursor.attach(&m.db);
    return done(made);
  }
  disk::sync_directory(store_.directory());
  disk::remove_if_present(store_.disk(), m.mark_path());
  m.db.close();
  m.lock = std::move(new_lock);
  if (Status s = m.db.open(m.path, false, false, store_.impl().key.raw_key()); !s.good()) {
    m.close_all();
    return done(s);
  }
  keep_commits(m.db, false);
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

}  // namespace cinetrove::host
