// Importing 100,000 films from CSV against bare SQLCipher inserts of what
// the film file then holds, each in one transaction.
//
//   bench_import [DIR [FILMS]]
// DIR defaults to $CINETROVE_BENCH_DIR, else /var/tmp (a disk: the import
// is meant to take a few seconds on disk, flushes included); FILMS to
// 100000. The import is `cinetrove import` itself: reading the CSV,
// every value through the form's rules, the names and codes lists, the
// film file's batch. The baselines then insert the very records the import
// wrote (read back from the film file) into a hand-written table with the
// same columns and kept indexes, in one transaction, with the same page
// size, key, synchronous setting and page cache: once the records alone,
// and twice with the rows of the two side tables too (the names and the
// words of every film, computed beforehand): film by film, as a plain
// program writes them, and in term order after the records. Memory: the import runs in a child
// process for a file of a tenth of the films and for the whole file, and
// their peak resident sizes are compared (a streamed import holds about
// the same for both).
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/files.h"
#include "data/layouts.h"
#include "data/memory.h"
#include "exchange/verbs.h"
#include "host/records/owner_key.h"
#include "host/records/record_store.h"
#include "host/records/side_index.h"

using namespace cinetrove;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kOwner = "BENCH01";

const char* kWords[] = {"the",    "last",  "night",  "of",   "star",   "river",  "lost",  "city",
                        "blue",   "dark",  "storm",  "love", "return", "secret", "gold",  "ghost",
                        "empire", "queen", "silent", "iron", "wild",   "road",   "house", "dream"};
const char* kGenres[] = {"Drama",  "Comedy", "Western", "Action",
                         "Horror", "Sci-Fi", "War",     "Crime"};
const char* kRatings[] = {"G", "PG", "PG-13", "R", "NR"};

void write_csv(const fs::path& file, long films) {
  std::ofstream out(file);
  out << "Tape Number,Counter,Title,Category,Rating,Play Time,Record Date,Copyright Year,"
         "Lead Actor 1,Lead Actress 1,Director,Description\r\n";
  unsigned r = 12345;
  auto next = [&] { return r = r * 1103515245u + 12345u, (r >> 8); };
  for (long i = 0; i < films; ++i) {
    std::string title = std::string(kWords[next() % 24]) + " " + kWords[next() % 24] + " " +
                        kWords[next() % 24] + " " + std::to_string(next() % 1000);
    out << (i / 6 % 9999 + 1) << "," << next() % 100000 << "," << title << ","
        << kGenres[next() % 8] << "," << kRatings[next() % 5] << "," << next() % 4 << ":"
        << 10 + next() % 50 << "," << next() % 12 + 1 << "/" << next() % 28 + 1 << "/"
        << 80 + next() % 20 << "," << 40 + next() % 60 << ",Actor " << next() % 3000 << ",Actress "
        << next() % 3000 << ",Director " << next() % 800 << ",\"A film about " << title
        << ", told over a long evening; "
        << "it ends where it began, on a tape in a box.\"\r\n";
  }
}

// A record number as the kept keys that allow duplicates end with it.
std::string be(std::int64_t n) {
  std::string b(8, '\0');
  for (int k = 7; k >= 0; --k, n >>= 8)
    b[static_cast<std::size_t>(k)] = static_cast<char>(n & 0xff);
  return b;
}

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Side-index rows: (index, term, record number), the terms in one arena.
struct Terms {
  struct Row {
    std::size_t at;
    std::uint32_t size;
    int index;
    std::int64_t no;
  };
  std::string arena;
  std::vector<Row> rows;
  void add(int index, std::string_view t, std::int64_t no) {
    rows.push_back({arena.size(), static_cast<std::uint32_t>(t.size()), index, no});
    arena += t;
  }
  std::string_view term(const Row& r) const { return std::string_view(arena).substr(r.at, r.size); }
};

constexpr int kBareCacheMiB = 64;

// A bare SQLCipher insert of the records with the film file's two kept
// keys, in one transaction, with the same page size, key, synchronous
// setting and page cache as the import's batch. With `terms`, the side
// tables too: film by film (each record's rows right after it), or
// `sorted` (every record first, then every row in term order). With
// `keys_after`, the two key indexes are made after the records (SQLite
// sorts their entries) instead of being kept by every insert.
double bare_insert(const fs::path& path, const std::vector<std::string>& recs,
                   const std::vector<std::string>& memos, const Terms* terms, bool sorted,
                   bool keys_after = false) {
  host::OwnerKey key(kOwner);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  auto exec = [&](const std::string& sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
      std::fprintf(stderr, "bare: %s: %s\n", sql.c_str(), msg ? msg : "?");
      std::exit(1);
    }
  };
  exec(key.key_pragma() + "; PRAGMA cipher_page_size = 4096; PRAGMA synchronous = FULL");
  exec("PRAGMA cache_size = -" + std::to_string(kBareCacheMiB * 1024));
  const std::string key_indexes =
      "CREATE INDEX records_k0 ON records(k0); CREATE INDEX records_k1 ON records(k1)";
  exec(
      "CREATE TABLE records(no INTEGER PRIMARY KEY, rec BLOB NOT NULL, memo BLOB NOT NULL, k0 "
      "BLOB, k1 BLOB)");
  if (!keys_after) exec(key_indexes);
  if (terms) {
    exec(
        "CREATE TABLE side0(t BLOB NOT NULL, no INTEGER NOT NULL, PRIMARY KEY(t, no)) WITHOUT "
        "ROWID; CREATE TABLE side1(t BLOB NOT NULL, no INTEGER NOT NULL, PRIMARY KEY(t, no)) "
        "WITHOUT ROWID");
  }
  std::vector<std::size_t> order;
  if (terms) {
    order.resize(terms->rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (sorted) {
      std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Terms::Row &x = terms->rows[a], &y = terms->rows[b];
        if (x.index != y.index) return x.index < y.index;
        if (const int c = terms->term(x).compare(terms->term(y)); c != 0) return c < 0;
        return x.no < y.no;
      });
    }
  }
  const auto t0 = Clock::now();
  exec("BEGIN");
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO records(no, rec, memo, k0, k1) VALUES (?1, ?2, ?3, ?4, ?5)",
                     -1, &ins, nullptr);
  sqlite3_stmt* side[2] = {nullptr, nullptr};
  if (terms) {
    sqlite3_prepare_v2(db, "INSERT INTO side0(t, no) VALUES (?1, ?2)", -1, &side[0], nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO side1(t, no) VALUES (?1, ?2)", -1, &side[1], nullptr);
  }
  std::size_t next_row = 0;
  auto insert_row = [&](const Terms::Row& r) {
    sqlite3_stmt* st = side[r.index];
    const std::string_view t = terms->term(r);
    sqlite3_bind_blob(st, 1, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
    sqlite3_bind_int64(st, 2, r.no);
    if (sqlite3_step(st) != SQLITE_DONE) {
      std::fprintf(stderr, "bare insert: %s\n", sqlite3_errmsg(db));
      std::exit(1);
    }
    sqlite3_reset(st);
  };
  for (std::size_t i = 0; i < recs.size(); ++i) {
    const std::string& rec = recs[i];
    std::string k0 =
        rec.substr(data::flm::SMAINTITLEK.offset, 10) + rec.substr(data::flm::SEPISODEK.offset, 10);
    for (char& c : k0)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const std::string k1 = rec.substr(0, 9) + be(static_cast<std::int64_t>(i + 1));
    k0 += be(static_cast<std::int64_t>(i + 1));
    sqlite3_bind_int64(ins, 1, static_cast<sqlite3_int64>(i + 1));
    sqlite3_bind_blob(ins, 2, rec.data(), static_cast<int>(rec.size()), SQLITE_STATIC);
    sqlite3_bind_blob(ins, 3, memos[i].data(), static_cast<int>(memos[i].size()), SQLITE_STATIC);
    sqlite3_bind_blob(ins, 4, k0.data(), static_cast<int>(k0.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(ins, 5, k1.data(), static_cast<int>(k1.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(ins) != SQLITE_DONE) {
      std::fprintf(stderr, "bare insert: %s\n", sqlite3_errmsg(db));
      std::exit(1);
    }
    sqlite3_reset(ins);
    if (terms && !sorted) {
      const auto no = static_cast<std::int64_t>(i + 1);
      while (next_row < order.size() && terms->rows[order[next_row]].no == no)
        insert_row(terms->rows[order[next_row++]]);
    }
  }
  if (terms && sorted) {
    for (std::size_t r : order) insert_row(terms->rows[r]);
  }
  if (keys_after) exec(key_indexes);
  sqlite3_finalize(ins);
  sqlite3_finalize(side[0]);
  sqlite3_finalize(side[1]);
  exec("COMMIT");
  const double ms = ms_since(t0);
  sqlite3_close(db);
  fs::remove(path);
  return ms;
}

// Imports in a child process: the wall time and the peak resident size.
struct Run {
  double ms = 0;
  long max_rss_kib = 0;
  double cpu_ms = 0;  // user and system
  int code = -1;
};
Run import_in_child(const fs::path& dir, const fs::path& csv) {
  const auto t0 = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    host::RecordStore store(dir.string(), kOwner);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    _exit(exchange::import_main(store, {csv.string()}, quiet, stderr));
  }
  int status = 0;
  rusage use{};
  wait4(pid, &status, 0, &use);
  Run r;
  r.ms = ms_since(t0);
  r.max_rss_kib = use.ru_maxrss;
  r.cpu_ms = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 +
             static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  std::string base = argc > 1 ? argv[1] : "";
  if (base.empty() && std::getenv("CINETROVE_BENCH_DIR")) base = std::getenv("CINETROVE_BENCH_DIR");
  if (base.empty()) base = access("/var/tmp", W_OK) == 0 ? "/var/tmp" : "/tmp";
  const long films = argc > 2 ? std::atol(argv[2]) : 100000;
  const fs::path root = fs::path(base) / ("cinetrove-bench-import-" + std::to_string(getpid()));
  fs::create_directories(root / "whole");
  fs::create_directories(root / "tenth");
  fs::create_directories(root / "bare");

  write_csv(root / "films.csv", films);
  write_csv(root / "tenth.csv", films / 10);
  std::printf("%ld films from CSV (%.1f MB) in %s\n\n", films,
              static_cast<double>(fs::file_size(root / "films.csv")) / 1e6, root.c_str());

  const Run tenth = import_in_child(root / "tenth", root / "tenth.csv");
  const Run whole = import_in_child(root / "whole", root / "films.csv");
  if (whole.code != 0 || tenth.code != 0) {
    std::fprintf(stderr, "the import failed (%d, %d)\n", whole.code, tenth.code);
    return 1;
  }
  // At once, before the baselines (which take long at a million films).
  std::printf("import: %.0f ms (CPU %.0f ms), peak resident %ld KiB\n", whole.ms, whole.cpu_ms,
              whole.max_rss_kib);
  std::fflush(stdout);

  // The records the import wrote, read back.
  std::vector<std::string> recs, memos;
  {
    host::RecordStore store((root / "whole").string(), kOwner);
    data::Mem mem;
    data::Files files(store, mem);
    files.films().open();
    files.films().set();
    while (!files.films().eof() && files.films().next().good()) {
      recs.emplace_back(files.FLM.raw.data(), data::flm::kRecordSize);
      memos.emplace_back(files.FLM.memo.data(), data::flm::kMemoSize);
    }
  }
  if (static_cast<long>(recs.size()) != films) {
    std::fprintf(stderr, "the film file holds %zu films\n", recs.size());
    return 1;
  }

  // The side-index rows the film file holds for those records, as a plain
  // program would compute them: each record's terms, one row each.
  const host::FileLayout layout = data::films_layout();
  Terms terms;
  for (std::size_t i = 0; i < recs.size(); ++i) {
    for (std::size_t x = 0; x < layout.side_indexes.size(); ++x) {
      for (const std::string& t :
           host::side_index::terms_of(layout.side_indexes[x], recs[i], memos[i]))
        terms.add(static_cast<int>(x), t, static_cast<std::int64_t>(i + 1));
    }
  }
  const double bare_ms = bare_insert(root / "bare" / "BARE.DAT", recs, memos, nullptr, false);
  const double film_ms = bare_insert(root / "bare" / "FILM.DAT", recs, memos, &terms, false);
  const double sorted_ms = bare_insert(root / "bare" / "SORTED.DAT", recs, memos, &terms, true);
  const double keys_after_ms =
      bare_insert(root / "bare" / "KEYSAFTER.DAT", recs, memos, &terms, true, true);

  std::printf("%zu side-index rows (%.1f a film); every bare insert in one transaction,\n",
              terms.rows.size(),
              static_cast<double>(terms.rows.size()) / static_cast<double>(films));
  std::printf("with the batch's page cache (%d MiB)\n\n", kBareCacheMiB);
  std::printf("%-52s %10s %8s\n", "", "ms", "import/");
  std::printf("%-52s %10.0f\n", "import (CSV read, form rules, lists, film batch)", whole.ms);
  std::printf("%-52s %10.0f\n", "  its CPU time (user + system)", whole.cpu_ms);
  auto row = [&](const char* what, double ms) {
    std::printf("%-52s %10.0f %7.2fx\n", what, ms, whole.ms / ms);
  };
  row("bare: records and kept keys only", bare_ms);
  row("bare: records, keys and terms, film by film", film_ms);
  row("bare: records and keys, then the terms sorted", sorted_ms);
  row("bare: as above, the key indexes made at the end", keys_after_ms);
  std::printf("\nper film, us: import %.1f, bare %.1f / %.1f / %.1f\n", whole.ms * 1000 / films,
              bare_ms * 1000 / films, film_ms * 1000 / films, sorted_ms * 1000 / films);
  std::printf(
      "\npeak resident size: %ld KiB for %ld films, %ld KiB for %ld films (%.2fx for "
      "ten times the films)\n",
      tenth.max_rss_kib, films / 10, whole.max_rss_kib, films,
      static_cast<double>(whole.max_rss_kib) / static_cast<double>(tenth.max_rss_kib));
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
