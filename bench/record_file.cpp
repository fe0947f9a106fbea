// Record files against bare SQLCipher, at catalogue size.
//
//   bench_record_file [DIR [FILMS]]
// DIR defaults to $CINETROVE_BENCH_DIR, else /dev/shm (so that the figures
// show the service's own cost, not the disk's flushes), else /tmp; FILMS
// to 100000. Every figure is printed beside a bare baseline measured in the
// same run: the same page size and key, hand-written SQL on a table with
// the same columns and indexes. Reads are timed twice for the baseline:
// each statement on its own (autocommit) and all inside one read
// transaction (which keeps SQLCipher's page cache, as the record file does
// for a file it holds); the ratio is taken against the faster.
#include "host/records/record_file.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "host/records/owner_key.h"

using namespace cinetrove::host;
using Clock = std::chrono::steady_clock;

namespace {

// Both RecordStore and OwnerKey are built from this one string, so the bare files can be given a
// key derived from the same owner as the record file's.
constexpr std::string_view kOwner = "BENCH01";

// The film record, as far as the keys go: tape 4 at 0, counter 5 at 4, main
// title head 10 at 9 (tail 40 at 19), episode head 10 at 59 (tail 40 at
// 69), category 10 at 109, rating 5 at 119; 596 bytes with a 455-byte memo.
constexpr std::size_t kRecord = 596, kMemo = 455;
// The order of the keys matters. The benchmark picks them by position: get(0), set(0) and
// set_at(0) mean KTITLE, build(2) means CAT_MAIN. A key put in front of these would silently
// change what is measured. Each inner pair is offset and length, so {59, 10} is the episode head.
FileLayout film_layout() {
  return {"CINETRV",
          "CINETRV.DAT",
          kRecord,
          kMemo,
          {
              {"KTITLE", {{9, 10}, {59, 10}}, false, false, false},
              {"KTAPE", {{0, 4}, {4, 5}}, false, false, false},
              {"CAT_MAIN", {{109, 10}, {9, 10}}, false, true, true},
              {"RAT_MAIN", {{119, 5}, {9, 10}}, false, true, true},
              {"RAT_CAT", {{119, 5}, {109, 10}}, false, true, true},
              {"CAT_RAT", {{109, 10}, {119, 5}}, false, true, true},
          }};
}

// Three of these and a number up to 999 make a title. The longest come to 24 characters ("Return
// Secret Empire 999"), well inside the 50 bytes of the title field.
const char* kWords[] = {"The",  "Last",  "Night",  "of",    "Star",   "River",  "Lost",
                        "City", "Blue",  "Dark",   "Storm", "Love",   "Return", "Secret",
                        "Gold", "Ghost", "Empire", "Queen", "Silent", "Iron",   "Wild",
                        "Road", "House", "Dream",  "Fire",  "Ocean",  "King"};
// The empty entry gives films with a category of ten blanks, so the category keys also meet blank
// values. Entries longer than 10 characters would be cut by put().
const char* kCategories[] = {"DRAMA", "COMEDY",  "WESTERN", "ACTION", "HORROR",
                             "SCIFI", "MUSICAL", "WAR",     "",       "CRIME"};
// "PG-13" fills the 5-byte field exactly; the empty entry leaves the rating blank.
const char* kRatings[] = {"G", "PG", "PG-13", "R", "NR", ""};

// Writes a fixed-width field: a short value is padded with blanks, a long one cut, and no
// terminating NUL is stored. With at 119, len 5 and "PG", bytes 119 to 123 become "PG" and three
// blanks. The caller keeps at + len within the record.
void put(char* rec, std::size_t at, std::size_t len, const std::string& s) {
  for (std::size_t i = 0; i < len; ++i) rec[at + i] = i < s.size() ? s[i] : ' ';
}

// Film i, the same every run.
void make_film(std::int64_t i, char* rec, char* memo) {
  // The seed depends on i alone, so the read tests can rebuild a film from its number instead of
  // keeping it. The product is cut to 32 bits: film 2 gives 5308871522, which becomes 1013904226.
  // Each field draws from this one generator, so a draw added or removed changes the fields that
  // follow it.
  std::mt19937 r(static_cast<unsigned>(i * 2654435761u));
  auto word = [&] { return std::string(kWords[r() % std::size(kWords)]); };
  std::memset(rec, ' ', kRecord);
  std::string title = word() + " " + word() + " " + word() + " " + std::to_string(r() % 1000);
  // About two films in three have no episode. The others take a second draw for "Part 1" to "Part
  // 9", so the number of draws differs from film to film.
  std::string episode = r() % 3 ? "" : "Part " + std::to_string(r() % 9 + 1);
  char tape[8], counter[8];
  // Six consecutive numbers share a tape, and the remainder keeps it to four digits: film 100000
  // gives 16666, then tape "6666". From film 60000 on, the tapes start again at "0000".
  std::snprintf(tape, sizeof tape, "%04lld", static_cast<long long>(i / 6 % 10000));
  std::snprintf(counter, sizeof counter, "%05u", static_cast<unsigned>(r() % 100000));
  put(rec, 0, 4, tape);
  put(rec, 4, 5, counter);
  put(rec, 9, 50, title);
  put(rec, 59, 50, episode);
  put(rec, 109, 10, kCategories[r() % std::size(kCategories)]);
  put(rec, 119, 5, kRatings[r() % std::size(kRatings)]);
  // Fills the part of the record that no key covers, 472 bytes with one draw each. That makes
  // building a film slow, which is why make_film() is called outside the timed stretches.
  for (std::size_t k = 124; k < kRecord; ++k) rec[k] = static_cast<char>('a' + (r() % 26));
  // The memo needs no draws: it steps seven letters at a time from a start set by the film number.
  // Film 1 begins "bip".
  for (std::size_t k = 0; k < kMemo; ++k)
    memo[k] = static_cast<char>('a' + (k * 7 + static_cast<std::size_t>(i)) % 26);
}

// Upper-cased key value of the title key (heads at 9 and 59), as stored.
std::string title_value(const char* rec) {
  // Must match the two segments of KTITLE in film_layout(). A title "The Last Night 12" without an
  // episode gives "THE LAST N" and ten blanks; the blanks stay, so the value is always 20 bytes.
  // Titles that differ only after their tenth character share a value.
  std::string v(rec + 9, 10);
  v.append(rec + 59, 10);
  for (char& c : v) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return v;
}
// Tape and counter lie next to each other, so the first nine bytes are both segments of KTAPE at
// once. They are digits and need no upper-casing.
std::string tape_value(const char* rec) { return std::string(rec, 9); }
// Eight bytes, highest first, so that comparing them as bytes orders positive numbers by value:
// 258 ends in 01 02. Appended to a key value, it makes each entry distinct and sorts films with
// equal keys by number.
std::string be(std::int64_t n) {
  std::string b(8, '\0');
  for (int k = 7; k >= 0; --k, n >>= 8)
    b[static_cast<std::size_t>(k)] = static_cast<char>(n & 0xff);
  return b;
}

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The bare baseline: one hand-written table with the same columns.
struct Bare {
  sqlite3* db = nullptr;
  explicit Bare(const std::string& path, const std::string& key_pragma) {
    sqlite3_open(path.c_str(), &db);
    exec(key_pragma + "; PRAGMA cipher_page_size = 4096; PRAGMA synchronous = FULL");
  }
  // sqlite3_close() refuses while a statement is still open, so whoever calls prepare() has to
  // finalize the statement before the Bare goes out of scope.
  ~Bare() { sqlite3_close(db); }
  // Runs one or more statements separated by semicolons and drops any rows. An error ends the
  // whole program, so callers have nothing to check.
  void exec(const std::string& sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
      std::fprintf(stderr, "bare: %s: %s\n", sql.c_str(), msg ? msg : "?");
      std::exit(1);
    }
  }
  // The caller owns the statement. Compiling it here keeps that cost out of the loops that run it.
  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "bare: %s: %s\n", sql.c_str(), sqlite3_errmsg(db));
      std::exit(1);
    }
    return st;
  }
};

// Prints one line of the table. A negative bare_held means there was no run inside a transaction,
// and its column stays blank. The ratio uses the smaller baseline: ours 30, bare 20 and held 10
// print 3.00x, while held 25 would print 1.50x. With a baseline of 0 it prints 0.00x, which stands
// for no comparison.
void row(const char* what, double ours, double bare, const char* unit, double bare_held = -1) {
  const double best = bare_held >= 0 && bare_held < bare ? bare_held : bare;
  char held[32] = "";
  if (bare_held >= 0) std::snprintf(held, sizeof held, "%12.3f", bare_held);
  std::printf("%-40s %12.3f %12.3f %12s %7.2fx  %s\n", what, ours, bare, held,
              best > 0 ? ours / best : 0.0, unit);
}

}  // namespace

// The blocks run in a fixed order on the same two files: the adds fill both with the same films,
// the reads depend on those films, and the builds and checks come last. Each block leaves the
// record file open or closed as the next one expects.
int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "";
  if (dir.empty() && std::getenv("CINETROVE_BENCH_DIR")) dir = std::getenv("CINETROVE_BENCH_DIR");
  if (dir.empty()) dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  const std::int64_t films = argc > 2 ? std::atoll(argv[2]) : 100000;
  // The process id keeps runs side by side apart. It also means that the removal at the end
  // deletes this subdirectory and not the directory the user named.
  dir += "/cinetrove-bench-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);

  // The clock covers the construction of the store alone; the separate OwnerKey for the bare files
  // is made after it has been read.
  const auto t_key = Clock::now();
  RecordStore store(dir, kOwner);
  const double derive_ms = ms_since(t_key);
  OwnerKey key(kOwner);
  // These buffers are the way in to the record file: add() and get() take no record, so a film or
  // a sought title must be in rec and memo before the call. Declared ahead of the file, they also
  // outlive it.
  std::vector<char> rec(kRecord), memo(kMemo);
  RecordFile file(store, film_layout(), rec, memo);
  if (!file.create().good()) {
    std::fprintf(stderr, "create: %s\n", file.last().text.c_str());
    return 1;
  }
  Bare bare(dir + "/BARE.DAT", ("PRAGMA key = \"" + std::string(key.raw_key()) + "\""));
  // k0 stands for KTITLE and k1 for KTAPE. The other keys get no column here; CAT_MAIN has its own
  // baseline further down.
  bare.exec(
      "CREATE TABLE records(no INTEGER PRIMARY KEY, rec BLOB NOT NULL, memo BLOB NOT NULL, k0 "
      "BLOB, k1 BLOB);"
      "CREATE INDEX records_k0 ON records(k0); CREATE INDEX records_k1 ON records(k1)");

  std::printf("%lld films in %s (SQLite %s, cipher pages 4096)\n", static_cast<long long>(films),
              dir.c_str(), sqlite3_libversion());
  std::printf("owner key derived once: %.1f ms\n\n", derive_ms);
  std::printf("%-40s %12s %12s %12s %8s\n", "operation", "record file", "bare", "bare in txn",
              "ratio");

  // add: one transaction each, as the forms write.
  double ours_add = 0, bare_add = 0;
  {
    sqlite3_stmt* ins =
        bare.prepare("INSERT INTO records(no, rec, memo, k0, k1) VALUES (?1, ?2, ?3, ?4, ?5)");
    for (std::int64_t i = 1; i <= films; ++i) {
      // Made once and given to both sides, before either clock starts.
      make_film(i, rec.data(), memo.data());
      auto t0 = Clock::now();
      if (!file.add().good()) {
        std::fprintf(stderr, "add: %s\n", file.last().text.c_str());
        return 1;
      }
      ours_add += ms_since(t0);
      t0 = Clock::now();
      // Composing the key values counts towards the bare time, as part of the work of an add.
      const std::string k0 = title_value(rec.data()) + be(i), k1 = tape_value(rec.data()) + be(i);
      sqlite3_bind_int64(ins, 1, i);
      // SQLITE_STATIC tells SQLite not to copy the bytes, so the buffers and key strings must stay
      // unchanged until the step is done. k0 and k1 live to the end of the loop body, past the
      // reset.
      sqlite3_bind_blob(ins, 2, rec.data(), kRecord, SQLITE_STATIC);
      sqlite3_bind_blob(ins, 3, memo.data(), kMemo, SQLITE_STATIC);
      sqlite3_bind_blob(ins, 4, k0.data(), static_cast<int>(k0.size()), SQLITE_STATIC);
      sqlite3_bind_blob(ins, 5, k1.data(), static_cast<int>(k1.size()), SQLITE_STATIC);
      // No BEGIN is open, so each insert is a transaction of its own, matching one add() a film.
      sqlite3_step(ins);
      sqlite3_reset(ins);
      bare_add += ms_since(t0);
    }
    sqlite3_finalize(ins);
  }
  // The sums are in milliseconds, so 5000 ms over 100000 films prints as 50 us.
  row("add, per film (one commit each)", ours_add * 1000 / films, bare_add * 1000 / films, "us");

  // The fixed seed makes runs with the same number of films look up the same ones. The page test
  // goes on drawing where the lookup test stopped.
  std::mt19937 pick(7);
  auto random_film = [&] { return static_cast<std::int64_t>(pick() % films) + 1; };
  std::vector<char> probe_rec(kRecord), probe_memo(kMemo);

  // get by key at random values (existing titles).
  {
    const int n = 20000;
    // Drawn beforehand so that both passes look up the same films in the same order.
    std::vector<std::int64_t> at(n);
    for (auto& a : at) a = random_film();
    // A stored k0 is the 20-byte title value and the film number, while the probe is the title
    // value alone. A prefix sorts before longer values, so >= with LIMIT 1 lands on the
    // lowest-numbered film with that title key; = would find nothing.
    sqlite3_stmt* q =
        bare.prepare("SELECT rec, memo FROM records WHERE k0 >= ?1 ORDER BY k0 LIMIT 1");
    double ours = 0, base[2] = {0, 0};
    // The first pass times the record file and the bare statement on its own; the second times
    // only the bare statement, inside one transaction.
    for (int held = 0; held < 2; ++held) {
      if (held) bare.exec("BEGIN");
      for (int k = 0; k < n; ++k) {
        make_film(at[k], probe_rec.data(), probe_memo.data());
        if (held == 0) {
          std::copy(probe_rec.begin(), probe_rec.end(), rec.begin());
          auto t0 = Clock::now();
          if (!file.get(0).good()) return 1;
          ours += ms_since(t0);
        }
        const std::string v = title_value(probe_rec.data());
        auto t0 = Clock::now();
        sqlite3_bind_blob(q, 1, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
        if (sqlite3_step(q) == SQLITE_ROW) {
          // The pointers SQLite returns hold only until the next step or reset, so the bytes are
          // copied out. This also makes the baseline pay for delivering the record.
          std::memcpy(probe_rec.data(), sqlite3_column_blob(q, 0), kRecord);
          std::memcpy(probe_memo.data(), sqlite3_column_blob(q, 1), kMemo);
        }
        sqlite3_reset(q);
        base[held] += ms_since(t0);
      }
      if (held) bare.exec("COMMIT");
    }
    sqlite3_finalize(q);
    row("get by key at a random title", ours * 1000 / n, base[0] * 1000 / n, "us",
        base[1] * 1000 / n);
  }

  // page fill: set at a random value, then 17 records (and the test for
  // more), as a table fills its page.
  {
    const int n = 5000;
    std::vector<std::int64_t> at(n);
    for (auto& a : at) a = random_film();
    sqlite3_stmt* q =
        bare.prepare("SELECT rec, memo FROM records WHERE k0 >= ?1 ORDER BY k0 LIMIT 17");
    double ours = 0, base[2] = {0, 0};
    for (int held = 0; held < 2; ++held) {
      if (held) bare.exec("BEGIN");
      for (int k = 0; k < n; ++k) {
        make_film(at[k], probe_rec.data(), probe_memo.data());
        if (held == 0) {
          std::copy(probe_rec.begin(), probe_rec.end(), rec.begin());
          auto t0 = Clock::now();
          file.set_at(0);
          // Stops early when the title lies near the end of the file; the bare query then returns
          // fewer rows too.
          for (int r = 0; r < 17 && file.next().good(); ++r) {
          }
          // Called for its cost alone; the answer is not used.
          file.eof();
          ours += ms_since(t0);
        }
        const std::string v = title_value(probe_rec.data());
        auto t0 = Clock::now();
        sqlite3_bind_blob(q, 1, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
        while (sqlite3_step(q) == SQLITE_ROW) {
          std::memcpy(probe_rec.data(), sqlite3_column_blob(q, 0), kRecord);
          std::memcpy(probe_memo.data(), sqlite3_column_blob(q, 1), kMemo);
        }
        sqlite3_reset(q);
        base[held] += ms_since(t0);
      }
      if (held) bare.exec("COMMIT");
    }
    sqlite3_finalize(q);
    row("page fill: set_at + 17 next, per page", ours * 1000 / n, base[0] * 1000 / n, "us",
        base[1] * 1000 / n);
  }

  // a full read in key order.
  {
    auto t0 = Clock::now();
    std::int64_t seen = 0;
    file.set(0);
    while (!file.eof() && file.next().good()) ++seen;
    const double ours = ms_since(t0);
    sqlite3_stmt* q = bare.prepare("SELECT rec, memo FROM records ORDER BY k0");
    // The clock restarts after the prepare, so compiling the query is not part of the baseline.
    t0 = Clock::now();
    std::int64_t bare_seen = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
      std::memcpy(probe_rec.data(), sqlite3_column_blob(q, 0), kRecord);
      std::memcpy(probe_memo.data(), sqlite3_column_blob(q, 1), kMemo);
      ++bare_seen;
    }
    const double base = ms_since(t0);
    sqlite3_finalize(q);
    if (seen != films || bare_seen != films)
      std::fprintf(stderr, "full read saw %lld\n", static_cast<long long>(seen));
    row("full read in title order", ours, base, "ms");
  }

  // records(): counted once, then kept.
  {
    // Opened afresh so that a count kept from earlier work is not what gets timed.
    file.close();
    file.open();
    auto t0 = Clock::now();
    std::int64_t n = file.records();
    const double ours = ms_since(t0);
    // SQLite keeps no row count, so count(*) has to walk a whole b-tree, and its time grows with
    // the films.
    sqlite3_stmt* q = bare.prepare("SELECT count(*) FROM records");
    t0 = Clock::now();
    sqlite3_step(q);
    const double base = ms_since(t0);
    sqlite3_finalize(q);
    if (n != films) std::fprintf(stderr, "records() = %lld\n", static_cast<long long>(n));
    row("records(), first call after open", ours, base, "ms");
  }

  // open (and close) of the whole file.
  {
    file.close();
    const int n = 200;
    auto t0 = Clock::now();
    for (int k = 0; k < n; ++k) {
      if (!file.open().good()) return 1;
      file.close();
    }
    const double ours = ms_since(t0) / n;
    t0 = Clock::now();
    for (int k = 0; k < n; ++k) {
      sqlite3* db = nullptr;
      sqlite3_open_v2((dir + "/BARE.DAT").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
      sqlite3_exec(db,
                   (("PRAGMA key = \"" + std::string(key.raw_key()) + "\"") +
                    "; PRAGMA cipher_page_size = 4096")
                       .c_str(),
                   nullptr, nullptr, nullptr);
      // Opening a SQLite database reads next to nothing, and setting the key does not test it.
      // This query forces the first page to be read and decrypted; without it the baseline would
      // leave out most of an open.
      sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    }
    const double base = ms_since(t0) / n;
    row("open + close", ours, base, "ms");
    // The builds below need the file open again.
    file.open();
  }

  // Building: one index on demand in place, and every key (a fresh file).
  {
    auto t0 = Clock::now();
    if (!file.build(2).good()) std::fprintf(stderr, "build: %s\n", file.last().text.c_str());
    const double ours = ms_since(t0);
    t0 = Clock::now();
    // The new column is counted in the baseline but rewrites no rows; k2 stays NULL. SQL's substr
    // counts from 1, so 110 and 10 in the index below are offsets 109 and 9, the two segments of
    // CAT_MAIN.
    bare.exec("ALTER TABLE records ADD COLUMN k2 BLOB");
    // The bare file cannot compute the key in SQL without a function of
    // ours; the baseline indexes an expression over the same bytes.
    bare.exec(
        "CREATE INDEX bare_cat ON records(upper(substr(rec, 110, 10)) || upper(substr(rec, 10, "
        "10)))");
    const double base = ms_since(t0);
    row("build one index on demand (CAT_MAIN)", ours, base, "ms");
    t0 = Clock::now();
    if (!file.build().good()) std::fprintf(stderr, "build all: %s\n", file.last().text.c_str());
    // There is no bare counterpart, so the baseline is passed as 0 and the ratio prints as 0.00x.
    row("build every key (file made afresh)", ms_since(t0), 0, "ms");
  }

  // What checking the keys at every open would cost: integrity_check sees
  // an index that disagrees with its table; quick_check does not.
  {
    file.close();
    sqlite3* db = nullptr;
    // Read-only, so the checks cannot change the record file they look at.
    sqlite3_open_v2(store.resolve("CINETRV.DAT").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db,
                 (("PRAGMA key = \"" + std::string(key.raw_key()) + "\"") +
                  "; PRAGMA cipher_page_size = 4096")
                     .c_str(),
                 nullptr, nullptr, nullptr);
    auto timed = [&](const char* sql) {
      auto t0 = Clock::now();
      sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
      return ms_since(t0);
    };
    // Relies on the record file naming its table records and its first index records_k0. INDEXED
    // BY makes SQLite use that index or fail, so the second count really walks the index.
    const double counts = timed(
        "SELECT (SELECT count(*) FROM records) = (SELECT count(k0) FROM records INDEXED BY "
        "records_k0 WHERE k0 "
        "IS NOT NULL)");
    const double quick = timed("PRAGMA quick_check");
    const double full = timed("PRAGMA integrity_check");
    sqlite3_close(db);
    std::printf("\nopen-time checks not done (their cost at this size):\n");
    std::printf("  entry count of one key against the records  %10.1f ms\n", counts);
    std::printf("  PRAGMA quick_check (blind to index content)  %10.1f ms\n", quick);
    std::printf("  PRAGMA integrity_check                       %10.1f ms\n", full);
  }

  // On a disk that flushes, each commit waits for it.
  if (dir.rfind("/dev/shm", 0) == 0 && access("/tmp", W_OK) == 0) {
    const std::string disk_dir = "/tmp/cinetrove-bench-disk-" + std::to_string(getpid());
    std::filesystem::create_directories(disk_dir);
    {
      // The inner scope closes the store, the file and the bare database before their directory is
      // removed.
      RecordStore disk_store(disk_dir, kOwner);
      // Shares rec and memo with the first record file, which was closed above and is not used
      // again.
      RecordFile disk_file(disk_store, film_layout(), rec, memo);
      disk_file.create();
      Bare disk_bare(disk_dir + "/BARE.DAT",
                     ("PRAGMA key = \"" + std::string(key.raw_key()) + "\""));
      disk_bare.exec(
          "CREATE TABLE records(no INTEGER PRIMARY KEY, rec BLOB, memo BLOB, k0 BLOB, k1 BLOB);"
          "CREATE INDEX records_k0 ON records(k0); CREATE INDEX records_k1 ON records(k1)");
      sqlite3_stmt* ins = disk_bare.prepare(
          "INSERT INTO records(no, rec, memo, k0, k1) VALUES (?1, ?2, ?3, ?4, ?5)");
      const int n = 300;
      double ours = 0, base = 0;
      // Both files are new, so numbering starts at 1 again and i serves as record number and key
      // suffix alike.
      for (int i = 1; i <= n; ++i) {
        make_film(i, rec.data(), memo.data());
        auto t0 = Clock::now();
        disk_file.add();
        ours += ms_since(t0);
        const std::string k0 = title_value(rec.data()) + be(i), k1 = tape_value(rec.data()) + be(i);
        t0 = Clock::now();
        sqlite3_bind_int64(ins, 1, i);
        sqlite3_bind_blob(ins, 2, rec.data(), kRecord, SQLITE_STATIC);
        sqlite3_bind_blob(ins, 3, memo.data(), kMemo, SQLITE_STATIC);
        sqlite3_bind_blob(ins, 4, k0.data(), static_cast<int>(k0.size()), SQLITE_STATIC);
        sqlite3_bind_blob(ins, 5, k1.data(), static_cast<int>(k1.size()), SQLITE_STATIC);
        sqlite3_step(ins);
        sqlite3_reset(ins);
        base += ms_since(t0);
      }
      sqlite3_finalize(ins);
      std::printf("\n");
      row("add on /tmp (flushed to disk), per film", ours * 1000 / n, base * 1000 / n, "us");
    }
    std::filesystem::remove_all(disk_dir);
  }

  // The bare database is still open here. POSIX lets an open file be unlinked; its space is given
  // back once it is closed on return.
  std::filesystem::remove_all(dir);
  return 0;
}
