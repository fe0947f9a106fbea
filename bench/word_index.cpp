// The words index two ways, on the same films' words in the same kind of
// enciphered file: SQLite's FTS4 (compiled into Debian's SQLCipher; FTS5 is
// not) against the table of (folded word, record number) the record files
// keep, with a prefix range. Printed: the time to build each from the
// films' words, the file size, and the time of a prefix query for a word
// in 0.1% of the films, a word in none and a prefix in many (the first
// 4,000 numbers), each as a ratio to the own table.
//
//   bench_word_index [FILMS]     (default 200,000)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/film_record.h"
#include "data/film_terms.h"
#include "host/records/side_index.h"
#include "host/records/sqlite_db.h"

namespace {

using namespace cinetrove;
using Clock = std::chrono::steady_clock;

const char* const kWords[] = {"night",  "train",  "love",  "war",    "city",   "dark",
                              "river",  "king",   "house", "blue",   "summer", "winter",
                              "red",    "island", "last",  "song",   "road",   "star",
                              "secret", "garden", "storm", "silver", "moon",   "dream"};
const std::string kKey = "PRAGMA key = \"x'" + std::string(64, 'a') + "'\"";

double since(Clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

void must(int rc, host::Db& db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "%s: %s\n", what, db.errmsg().c_str());
    std::exit(1);
  }
}

// Inserts every (word, film number) pair into `table`, in film order.
void insert_words(host::Db& db, const std::string& table,
                  const std::vector<std::vector<std::string>>& words) {
  host::Stmt ins(db, "INSERT INTO " + table + "(t, no) VALUES (?1, ?2)");
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (const std::string& w : words[i]) {
      ins.bind(1, std::span<const char>(w.data(), w.size()))
          .bind(2, static_cast<std::int64_t>(i + 1));
      must(ins.step(), db, "insert");
      ins.reset();
    }
  }
}

// Every film's words, each once, in film order.
std::vector<std::vector<std::string>> film_words(int n) {
  std::mt19937 rng(1954);
  std::vector<std::vector<std::string>> all;
  data::FlmRecord f;
  auto word = [&] { return std::string(kWords[rng() % std::size(kWords)]); };
  for (int i = 0; i < n; ++i) {
    f.clear();
    f.MAIN_TITLE = word() + " " + word() + " " + word() + " " + std::to_string(i);
    for (std::size_t k = 0; k < 6; ++k) {
      data::Str(f.raw, data::kFilmNameFields[k * 2]) =
          "Name" + std::to_string(rng() % 10'000) + " Person";
    }
    f.CATAGORY = "Drama";
    f.CRITIQUES = word() + " and " + word();
    if (i % 1000 == 500) f.AWARDS = "Zanzibar Prize";
    f.DESCRIPTION = "A " + word() + " film about the " + word() + ".";
    std::vector<std::string> w;
    data::film_word_terms(f.raw, f.memo, w);
    std::sort(w.begin(), w.end());
    w.erase(std::unique(w.begin(), w.end()), w.end());
    all.push_back(std::move(w));
  }
  return all;
}

struct Result {
  double build_s = 0, mb = 0;
  std::vector<double> query_us;
};

double timed_query(host::Db& db, const std::string& sql, const std::string& a, const std::string& b,
                   int& rows) {
  host::Stmt st(db, sql);
  if (!st.ok()) must(st.rc(), db, sql.c_str());
  double best = 1e18;
  for (int r = 0; r < 5; ++r) {
    st.bind(1, std::span<const char>(a.data(), a.size()));
    if (!b.empty()) st.bind(2, std::span<const char>(b.data(), b.size()));
    rows = 0;
    const auto t0 = Clock::now();
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) ++rows;
    best = std::min(best, since(t0));
    must(rc, db, "query");
    st.reset();
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 200'000;
  std::filesystem::path base =
      std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  const auto dir = base / ("cinetrove-bench-words-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto words = film_words(n);
  std::size_t pairs = 0;
  for (const auto& w : words) pairs += w.size();
  std::printf("words index of %d films, %zu (word, film) pairs\n", n, pairs);

  const char* queries[][2] = {{"ZANZIBAR", "0.1%"}, {"QQQQ", "none"}, {"NAME1", "many"}};
  Result own, fts;
  int own_rows[3] = {}, fts_rows[3] = {};
  {
    host::Db db;
    if (!db.open((dir / "OWN.DAT").string(), false, true, kKey).good()) return 1;
    const auto t0 = Clock::now();
    must(db.exec("BEGIN"), db, "begin");
    must(db.exec("CREATE TEMP TABLE load(t BLOB, no INTEGER)"), db, "temp");
    must(db.exec(host::side_index::create_table(0).c_str()), db, "create");
    insert_words(db, "temp.load", words);
    must(db.exec("INSERT INTO side0(t, no) SELECT t, no FROM temp.load ORDER BY t, no; DROP TABLE "
                 "temp.load"),
         db, "load");
    must(db.exec("COMMIT"), db, "commit");
    own.build_s = since(t0) / 1e6;
    for (int q = 0; q < 3; ++q) {
      const std::string lo = queries[q][0], hi = *host::side_index::prefix_end(lo);
      own.query_us.push_back(
          timed_query(db, "SELECT no FROM side0 WHERE t >= ?1 AND t < ?2 ORDER BY t LIMIT 4001", lo,
                      hi, own_rows[q]));
    }
  }
  Result direct;
  {
    // The same table filled in film order, each film's words straight into
    // the b-tree, as the writers do one film at a time.
    host::Db db;
    if (!db.open((dir / "DIRECT.DAT").string(), false, true, kKey).good()) return 1;
    const auto t0 = Clock::now();
    must(db.exec("PRAGMA cache_size = -65536"), db, "cache");
    must(db.exec("BEGIN"), db, "begin");
    must(db.exec(host::side_index::create_table(0).c_str()), db, "create");
    insert_words(db, "side0", words);
    must(db.exec("COMMIT"), db, "commit");
    direct.build_s = since(t0) / 1e6;
  }
  direct.mb = static_cast<double>(std::filesystem::file_size(dir / "DIRECT.DAT")) / 1e6;
  {
    host::Db db;
    if (!db.open((dir / "FTS.DAT").string(), false, true, kKey).good()) return 1;
    const auto t0 = Clock::now();
    must(db.exec("BEGIN"), db, "begin");
    // The folded words as the text, so that FTS's own tokenizer sees only
    // ASCII capitals and digits separated by blanks.
    must(db.exec("CREATE VIRTUAL TABLE w USING fts4(words, prefix=\"2,4\")"), db, "create fts4");
    {
      host::Stmt ins(db, "INSERT INTO w(docid, words) VALUES (?1, ?2)");
      for (std::size_t i = 0; i < words.size(); ++i) {
        std::string text;
        for (const std::string& w : words[i]) text += w + " ";
        ins.bind(1, static_cast<std::int64_t>(i + 1)).bind_text(2, text);
        must(ins.step(), db, "insert fts4");
        ins.reset();
      }
    }
    must(db.exec("INSERT INTO w(w) VALUES('optimize')"), db, "optimize");
    must(db.exec("COMMIT"), db, "commit");
    fts.build_s = since(t0) / 1e6;
    for (int q = 0; q < 3; ++q) {
      const std::string m = std::string(queries[q][0]) + "*";
      fts.query_us.push_back(
          timed_query(db, "SELECT docid FROM w WHERE w MATCH ?1 LIMIT 4001", m, "", fts_rows[q]));
    }
  }
  own.mb = static_cast<double>(std::filesystem::file_size(dir / "OWN.DAT")) / 1e6;
  fts.mb = static_cast<double>(std::filesystem::file_size(dir / "FTS.DAT")) / 1e6;
  std::printf("%-22s %12s %12s %8s\n", "", "own table", "FTS4", "FTS4/own");
  std::printf("%-22s %12.2f %12.2f %8.2f\n", "build (s)", own.build_s, fts.build_s,
              fts.build_s / own.build_s);
  std::printf("%-22s %12.1f %12.1f %8.2f\n", "file (MB)", own.mb, fts.mb, fts.mb / own.mb);
  std::printf("%-22s %12.2f %12s %8s   (own table, in film order, 64 MB cache)\n",
              "build direct (s)", direct.build_s, "", "");
  std::printf("%-22s %12.1f\n", "file direct (MB)", direct.mb);
  for (int q = 0; q < 3; ++q) {
    char label[64];
    std::snprintf(label, sizeof label, "prefix %s (%s) us", queries[q][0], queries[q][1]);
    std::printf(
        "%-22s %12.1f %12.1f %8.2f   (rows %d / %d)\n", label,
        own.query_us[static_cast<std::size_t>(q)], fts.query_us[static_cast<std::size_t>(q)],
        fts.query_us[static_cast<std::size_t>(q)] / own.query_us[static_cast<std::size_t>(q)],
        own_rows[q], fts_rows[q]);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
