// Opening after a crash: the file and its hot journal kept until the
// rollback is found sound, and put back when it is not (see
// record_file_impl.h); and the text for a link that leads nowhere.
#include <cerrno>
#include <cstdio>

#include "host/disk.h"
#include "host/records/disk_files.h"
#include "host/records/record_file_impl.h"

namespace cinetrove::host {

namespace {

std::string before_of(const std::string& path) { return path + std::string(disk::kBefore); }
std::string before_journal_of(const std::string& path) {
  return before_of(path) + std::string(disk::kJournal);
}

// One count, or -1 when it cannot be had.
std::int64_t count(Db& db, const std::string& sql) {
  Stmt q(db, sql);
  if (!q.ok() || q.step() != SQLITE_ROW) return -1;
  return q.int64(0);
}

}  // namespace

Status keep_before_rollback(Disk& disk, const std::string& path) {
  if (Status s = disk::copy_file(path, before_of(path)); !s.good()) return s;
  if (Status s = disk::copy_file(path + std::string(disk::kJournal), before_journal_of(path));
      !s.good()) {
    disk::remove_if_present(disk, before_of(path));
    return s;
  }
  return Status::ok();
}

bool sound_after_rollback(Db& db, const FileLayout& layout, const RecordSchema& schema,
                          const Status& described) {
  {
    Stmt q(db, "PRAGMA quick_check");
    if (!q.ok() || q.step() != SQLITE_ROW || q.text(0) != "ok") return false;
  }
  // Keys made to other definitions have no indexes of today's names to
  // count; the records alone are checked, and the open rebuilds the keys.
  if (!described.good()) return count(db, "SELECT count(*) FROM records NOT INDEXED") >= 0;
  for (int k : schema.kept_keys()) {
    const std::string c = schema.source(k).column;
    const std::string where = " WHERE " + c + " IS NOT NULL";
    const std::int64_t in_table = count(db, "SELECT count(*) FROM records NOT INDEXED" + where);
    const std::int64_t in_key =
        count(db, "SELECT count(*) FROM records INDEXED BY " + schema.index_name(k) + where);
    if (in_table < 0 || in_table != in_key) return false;
  }
  for (int k : schema.on_demand_keys()) {
    const std::string t = schema.source(k).table;
    const std::int64_t in_table = count(db, "SELECT count(*) FROM " + t + " NOT INDEXED");
    const std::int64_t in_key =
        count(db, "SELECT count(*) FROM " + t + " INDEXED BY " + schema.index_name(k));
    if (in_table < 0 || in_table != in_key) return false;
  }
  (void)layout;
  return true;
}

void drop_before(Disk& disk, const std::string& path) {
  disk::remove_if_present(disk, before_journal_of(path));
  disk::remove_if_present(disk, before_of(path));
}

Status put_back_before(Disk& disk, const std::string& path, std::string& stray) {
  if (const int e = disk.rename_replacing(before_of(path), path); e != 0) {
    return {err::kOther, fitting("cannot put the file back", disk::errno_text(e))};
  }
  // The rollback used up the journal; its copy is what goes aside.
  disk::remove_if_present(disk, path + std::string(disk::kJournal));
  const std::string base = path + std::string(disk::kStray);
  Status moved;
  for (int n = 1; n <= 9; ++n) {
    const std::string to = n == 1 ? base : base + std::to_string(n);
    moved = disk::rename_no_replace(disk, before_journal_of(path), to);
    if (moved.good()) {
      stray = to.substr(to.rfind('/') + 1);
      break;
    }
  }
  disk::sync_directory(path.substr(0, path.rfind('/')));
  return moved;
}

Status dangling_link(const std::string& target) {
  // The stop box breaks this over its rows; a long path keeps its end.
  constexpr std::size_t kShown = 60;
  const std::string shown =
      target.size() <= kShown ? target : "..." + target.substr(target.size() - kShown + 3);
  return {err::kOther, "links to " + shown + ", which is missing: is its disk mounted?"};
}

}  // namespace cinetrove::host
