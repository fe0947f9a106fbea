// Putting a sorter's old copy back under its file's name (see old_copy.h).
#include "system/old_copy.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/records/disk_files.h"
#include "host/records/file_lock.h"
#include "host/records/record_file.h"
#include "host/text.h"
#include "system/dialogs.h"
#include "system/runtime.h"

namespace cinetrove::system {
namespace {

using host::RecordFile;
using host::Status;

// A record file of its own over its own buffers, so that looking into the
// files leaves the program's record buffers and open files alone.
struct Private {
  Private(host::RecordStore& store, const host::FileLayout& layout)
      : record(layout.record_size), memo(layout.memo_size), file(store, layout, record, memo) {}
  std::size_t hash() const {
    const std::size_t r =
        std::hash<std::string_view>{}(std::string_view(record.data(), record.size()));
    const std::size_t m = std::hash<std::string_view>{}(std::string_view(memo.data(), memo.size()));
    return r ^ (m + 0x9e3779b97f4a7c15ULL + (r << 6) + (r >> 2));
  }
  bool same(const Private& other) const { return record == other.record && memo == other.memo; }

  std::vector<char> record, memo;  // before the file, which holds their spans
  RecordFile file;
};

bool readable(const Status& opened) {
  return opened.good() || opened.code == host::err::kRebuildKeys;
}

// True when every record of `file` is also in `old` (each record of the old
// copy matching one record at most); false when either cannot be read
// whole. An empty file is in any old copy.
bool every_record_in_old(Private& file, Private& old) {
  const std::int64_t in_file = file.file.records();
  if (!file.file.last().good()) return false;
  if (in_file == 0) return true;
  if (!old.file.is_open()) return false;

  // The old copy's records by the hash of their bytes; equal hashes are
  // then compared byte for byte.
  const std::int64_t in_old = old.file.records();
  if (!old.file.last().good()) return false;
  std::vector<std::pair<std::size_t, std::int64_t>> olds;
  olds.reserve(static_cast<std::size_t>(std::max<std::int64_t>(in_old, 0)));
  if (!old.file.set(RecordFile::kRecordOrder)) return false;
  while (!old.file.eof()) {
    if (!old.file.next()) return false;
    olds.emplace_back(old.hash(), old.file.pointer());
  }
  if (!old.file.last().good() || static_cast<std::int64_t>(olds.size()) != in_old) return false;
  std::sort(olds.begin(), olds.end());
  std::vector<bool> matched(olds.size(), false);

  std::int64_t seen = 0;
  if (!file.file.set(RecordFile::kRecordOrder)) return false;
  while (!file.file.eof()) {
    if (!file.file.next()) return false;
    ++seen;
    const std::size_t h = file.hash();
    auto it =
        std::lower_bound(olds.begin(), olds.end(), std::pair<std::size_t, std::int64_t>{h, 0});
    bool found = false;
    for (; it != olds.end() && it->first == h && !found; ++it) {
      const auto at = static_cast<std::size_t>(it - olds.begin());
      if (matched[at]) continue;
      if (!old.file.get_no(it->second)) return false;
      if (old.same(file)) found = matched[at] = true;
    }
    if (!found) return false;
  }
  return file.file.last().good() && seen == in_file;
}

// The first free name beside the file of the form "CINETRV.001".
std::string aside_name(host::RecordStore& store, const std::string& disk_name) {
  const std::string base = disk_name.substr(0, disk_name.find('.'));
  for (int n = 1; n <= 999; ++n) {
    std::string name = std::to_string(n);
    name = base + "." + std::string(3 - name.size(), '0') + name;
    if (!host::disk::exists(store.resolve(name))) return name;
  }
  return "";
}

bool claimed_elsewhere(host::Disk& disk, const std::string& path) {
  host::FileLock lock;
  Status error;
  return lock.take(disk, path, false, error) == host::FileLock::Result::kHeldElsewhere;
}

}  // namespace

host::RecordFile* old_copy_of(Runtime& rt, std::string_view file_name) {
  const std::string name = host::text::upper(host::text::trim(file_name));
  if (name == "CINETRV") return &rt.files.old_films();
  if (name == "PEOPLE") return &rt.files.old_people();
  if (name == "CODES") return &rt.files.old_codes();
  return nullptr;
}

PutBack put_back_old_copy(Runtime& rt, host::RecordFile& file, host::RecordFile& old) {
  PutBack result;
  auto failed = [&result](std::string why) {
    result.error = std::move(why);
    return result;
  };
  Private in_file(rt.store, file.layout()), in_old(rt.store, old.layout());
  // Opening each takes its claim for as long as the records are compared.
  const Status file_opened = in_file.file.open();
  const bool file_there = file_opened.code != host::err::kMissing;
  const Status old_opened = in_old.file.open();
  if (old_opened.code == host::err::kMissing) return failed(old.name() + ": file not found");
  if (in_file.file.read_only() || in_old.file.read_only())
    return failed("in use by another program");
  const bool removable =
      !file_there || (readable(file_opened) && every_record_in_old(in_file, in_old));
  if (in_file.file.is_open()) in_file.file.close();
  if (in_old.file.is_open()) in_old.file.close();

  if (!file_there) {
    // What an interrupted create left beside the name (a "-new" file and
    // its journal) belongs to no file.
    const std::string path = rt.store.resolve(file.name());
    for (const std::string& suffix : host::disk::companion_suffixes()) {
      if (Status s = host::disk::remove_if_present(rt.store.disk(), path + suffix); !s.good())
        return failed(s.text);
    }
    if (!in_old.file.rename(file.name()))
      return failed(old.name() + ": " + in_old.file.last().text);
    result.done = true;
    return result;
  }

  if (removable) {
    // Every record of it is in the old copy: nothing is lost with it.
    if (!in_file.file.remove()) return failed(file.name() + ": " + in_file.file.last().text);
    if (!in_old.file.rename(file.name()))
      return failed(old.name() + ": " + in_old.file.last().text);
    result.done = true;
    return result;
  }

  // A file that holds something of its own goes aside, and comes back
  // under its name when the old copy cannot take it.
  const std::string aside = aside_name(rt.store, file.name());
  if (aside.empty()) return failed("no free name to keep " + file.name() + " under");
  if (!in_file.file.rename(aside)) return failed(file.name() + ": " + in_file.file.last().text);
  host::FileLayout aside_layout = file.layout();
  aside_layout.disk_name = aside;
  Private kept(rt.store, aside_layout);
  if (!in_old.file.rename(file.name())) {
    const std::string why = old.name() + ": " + in_old.file.last().text;
    if (!kept.file.rename(file.name())) result.kept_as = aside;
    return failed(why);
  }
  result.done = true;
  result.kept_as = aside;
  return result;
}

void recover_interrupted_sort(Runtime& rt, host::RecordFile& file, std::string_view file_name) {
  if (file.is_open()) return;  // this program holds its claim
  host::RecordFile* old = old_copy_of(rt, file_name);
  if (old == nullptr || old->is_open()) return;
  const std::string old_path = rt.store.resolve(old->name());
  if (!host::disk::exists(old_path)) return;
  const std::string path = rt.store.resolve(file.name());
  if (claimed_elsewhere(rt.store.disk(), old_path) ||
      (host::disk::exists(path) && claimed_elsewhere(rt.store.disk(), path)))
    return;

  const PutBack result = put_back_old_copy(rt, file, *old);
  if (result.done) {
    MESSAGE(rt, "A sort of " + file.name() + " was interrupted: its old copy is back");
  } else {
    MESSAGE(rt, "A sort of " + file.name() + " was interrupted and could not be undone");
  }
  tell_put_back(rt, *old, result);
}

void tell_put_back(Runtime& rt, const host::RecordFile& old, const PutBack& result) {
  if (!result.kept_as.empty()) MESSAGE(rt, "The unfinished new file is kept as " + result.kept_as);
  if (result.done) return;
  MESSAGE(rt, "Its records are all in " + old.name() + ", which cannot be put back:");
  MESSAGE(rt, result.error);
}

}  // namespace cinetrove::system
