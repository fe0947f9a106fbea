// Shared by the record-file tests and their helper programs: a temporary
// directory, small layouts shaped like the system's files, and record
// buffers with field access by offset.
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/records/owner_key.h"
#include "host/records/record_file.h"

namespace cinetrove::host::testing {

inline constexpr std::string_view kOwner = "TESTOWN";

// A directory of its own, removed with everything in it: under $TMPDIR when
// set, else in memory (/dev/shm) where there is one, so that the many
// committed writes of these tests do not each wait for a disk.
class TempDir {
 public:
  TempDir() {
    const char* env = std::getenv("TMPDIR");
    std::string base = env && *env ? env : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string tmpl = base + "/cinetrove-rf-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) path_ = buf.data();
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

// Film-like file: the offsets of the film record that its keys use.
namespace film {
inline constexpr std::size_t kRecord = 596, kMemo = 455;
inline constexpr std::size_t kTape = 0, kCounter = 4, kTitleHead = 9, kTitleTail = 19,
                             kEpisodeHead = 59, kCategory = 109, kRating = 119;
enum Key { KTITLE = 0, KTAPE, CAT_MAIN, RAT_CAT };
inline FileLayout layout(std::string disk_name = "CINETRV.DAT") {
  return {"CINETRV",
          std::move(disk_name),
          kRecord,
          kMemo,
          {
              {"KTITLE", {{kTitleHead, 10}, {kEpisodeHead, 10}}, false, false, false},
              {"KTAPE", {{kTape, 4}, {kCounter, 5}}, false, false, false},
              {"CAT_MAIN", {{kCategory, 10}, {kTitleHead, 10}}, false, true, true},
              {"RAT_CAT", {{kRating, 5}, {kCategory, 10}}, false, true, true},
          }};
}
}  // namespace film

// Names-like file: one unique key over the whole record.
namespace names {
inline constexpr std::size_t kRecord = 20;
inline FileLayout layout() {
  return {"PEOPLE", "PEOPLE.DAT", kRecord, 0, {{"KNAMES", {{0, 20}}, true, false, false}}};
}
}  // namespace names

// Codes-like file: type and code, unique, blank records left out.
namespace codes {
inline constexpr std::size_t kRecord = 11;
inline FileLayout layout() {
  return {"CODES", "CODES.DAT", kRecord, 0, {{"KCODES", {{0, 1}, {1, 10}}, true, true, false}}};
}
}  // namespace codes

// The file of the crash test: each record carries its id and generation
// and a body derived from both, so that a torn record shows.
namespace crash {
inline constexpr std::size_t kRecord = 64, kMemo = 300;
enum Key { KID = 0, KGROUP, KGEN };
inline FileLayout layout() {
  return {"CRASH",
          "CRASH.DAT",
          kRecord,
          kMemo,
          {
              {"KID", {{0, 8}}, true, false, false},
              {"KGROUP", {{8, 4}}, false, false, false},
              {"KGEN", {{12, 8}}, false, true, true},
          }};
}
inline char body_char(std::int64_t id, std::int64_t gen, std::size_t i, int salt) {
  return static_cast<char>(
      'a' + static_cast<int>((id * 31 + gen * 17 + static_cast<std::int64_t>(i) * salt) % 26));
}
}  // namespace crash

// A record buffer and its memo, with fields written and read by offset.
struct Buffers {
  explicit Buffers(std::size_t record, std::size_t memo = 0) : rec(record, ' '), memo(memo, ' ') {}
  std::vector<char> rec, memo;

  void clear() {
    std::fill(rec.begin(), rec.end(), ' ');
    std::fill(memo.begin(), memo.end(), ' ');
  }
  // Writes text at offset, blank-padded (or cut) to length.
  void put(std::size_t offset, std::size_t length, std::string_view text) {
    for (std::size_t i = 0; i < length; ++i) rec[offset + i] = i < text.size() ? text[i] : ' ';
  }
  std::string field(std::size_t offset, std::size_t length) const {
    return std::string(rec.begin() + static_cast<std::ptrdiff_t>(offset),
                       rec.begin() + static_cast<std::ptrdiff_t>(offset + length));
  }
  // The field without its trailing blanks.
  std::string text(std::size_t offset, std::size_t length) const {
    std::string s = field(offset, length);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  void put_memo(std::string_view text) {
    for (std::size_t i = 0; i < memo.size(); ++i) memo[i] = i < text.size() ? text[i] : ' ';
  }
  std::string memo_text() const {
    std::string s(memo.begin(), memo.end());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  std::span<char> rec_span() { return rec; }
  std::span<char> memo_span() { return memo; }
};

// A film-like file on a store of its own, with a way to add films.
struct FilmSet {
  explicit FilmSet(const std::string& dir, std::string_view owner = kOwner)
      : store(dir, owner),
        b(film::kRecord, film::kMemo),
        file(store, film::layout(), b.rec_span(), b.memo_span()) {}

  struct Film {
    std::string title{}, episode{}, tape{}, counter{}, category{}, rating{}, memo{};
  };
  void fill(const Film& f) {
    b.clear();
    b.put(film::kTitleHead, 50, f.title);
    b.put(film::kEpisodeHead, 50, f.episode);
    b.put(film::kTape, 4, f.tape);
    b.put(film::kCounter, 5, f.counter);
    b.put(film::kCategory, 10, f.category);
    b.put(film::kRating, 5, f.rating);
    b.put_memo(f.memo);
  }
  Status add(const Film& f) {
    fill(f);
    return file.add();
  }
  std::string title() const { return b.text(film::kTitleHead, 50); }
  std::string episode() const { return b.text(film::kEpisodeHead, 50); }

  RecordStore store;
  Buffers b;
  RecordFile file;
};

namespace crash {
inline void fill(Buffers& b, std::int64_t id, std::int64_t gen) {
  char head[64];
  std::snprintf(head, sizeof head, "%08lldG%03lld%08lld", static_cast<long long>(id),
                static_cast<long long>(id % 7), static_cast<long long>(gen));
  std::copy(head, head + 20, b.rec.begin());
  for (std::size_t i = 20; i < kRecord; ++i) b.rec[i] = body_char(id, gen, i, 7);
  for (std::size_t i = 0; i < kMemo; ++i) b.memo[i] = body_char(id, gen, i, 3);
}
// The id and generation of a whole record; false when any byte is off.
inline bool decode(const Buffers& b, std::int64_t& id, std::int64_t& gen) {
  try {
    id = std::stoll(b.field(0, 8));
    gen = std::stoll(b.field(12, 8));
  } catch (...) {
    return false;
  }
  Buffers expect(kRecord, kMemo);
  fill(expect, id, gen);
  return expect.rec == b.rec && expect.memo == b.memo;
}
}  // namespace crash

inline std::string read_file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file_bytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A record file caught by a crash in the middle of a change: the bytes of
// the file and of its journal, taken while the change had already written
// some of its pages into the file (a small page cache spills them before
// the commit, after the journal is flushed). `before` is the file's bytes
// beforehand; the change rewrites every memo, so the file needs some tens
// of pages for it to spill. Empty when the change could not be made.
struct Interrupted {
  std::string file, journal;
};
inline Interrupted interrupted_change(const std::string& before, std::string_view owner = kOwner) {
  TempDir t;
  const std::string path = t.file("X.DAT");
  write_file_bytes(path, before);
  OwnerKey key(owner);
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return {};
  const std::string sql = key.key_pragma() +
                          "; PRAGMA cipher_page_size = 4096; PRAGMA cache_size = 2; BEGIN;"
                          " UPDATE records SET memo = randomblob(450);";
  Interrupted c;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
    c = {read_file_bytes(path), read_file_bytes(path + "-journal")};
  }
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return c;
}

// The directory's file names, sorted.
inline std::vector<std::string> listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace cinetrove::host::testing
