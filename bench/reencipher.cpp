// Re-enciphering a catalogue of 100,000 films made under the delivered
// default identifier, as the first open after the owner has an identifier
// of their own does it, against a bare SQLCipher rekey of the same file.
//
//   bench_reencipher [DIR [FILMS]]
// DIR defaults to $CINETROVE_BENCH_DIR, else /var/tmp (a disk: the rekey
// writes every page twice, journal and file, with full flushes); FILMS to
// 100000. The film file is made by `cinetrove import` under the default.
// "cinetrove" is RecordFile::open with the default given: the failed try
// under the owner's key, the default's key derived, the file checked, every
// page re-enciphered in one transaction, the file opened and checked again.
// "bare" opens a copy of the same file with the default's raw key, the same
// page size and synchronous setting, and calls sqlite3_rekey. Both are
// timed three times, each on a fresh copy; the best of each is shown.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/files.h"
#include "data/memory.h"
#include "exchange/verbs.h"
#include "host/records/owner_key.h"
#include "host/records/record_file.h"
#include "host/records/record_store.h"

using namespace cinetrove;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDefault = "CTROVE7";
constexpr std::string_view kOwn = "BENCH01";

const char* kWords[] = {"the",    "last",  "night",  "of",   "star",   "river",  "lost",  "city",
                        "blue",   "dark",  "storm",  "love", "return", "secret", "gold",  "ghost",
                        "empire", "queen", "silent", "iron", "wild",   "road",   "house", "dream"};

void write_csv(const fs::path& file, long films) {
  std::ofstream out(file);
  out << "Tape Number,Counter,Title,Category,Rating,Play Time,Lead Actor "
         "1,Director,Description\r\n";
  unsigned r = 12345;
  auto next = [&] { return r = r * 1103515245u + 12345u, (r >> 8); };
  for (long i = 0; i < films; ++i) {
    std::string title = std::string(kWords[next() % 24]) + " " + kWords[next() % 24] + " " +
                        std::to_string(next() % 1000);
    std::string plot;
    for (int w = 0; w < 40; ++w) plot += std::string(kWords[next() % 24]) + " ";
    out << (i / 6 % 9999 + 1) << "," << next() % 100000 << "," << title << ",Drama,PG,1:3"
        << next() % 10 << ",Actor " << next() % 5000 << ",Director " << next() % 900 << ",\""
        << plot << "\"\r\n";
  }
}

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double cinetrove_run(const fs::path& dir) {
  host::RecordStore store(dir.string(), kOwn);  // the owner's key derived before the clock
  store.set_default_owner(kDefault);
  data::Mem mem;
  data::Files files(store, mem);
  const auto t0 = Clock::now();
  const host::Status s = files.films().open();
  const double ms = ms_since(t0);
  if (!s.good() || store.reenciphered() != 1) {
    std::fprintf(stderr, "the open did not re-encipher: %s\n", s.text.c_str());
    std::exit(1);
  }
  return ms;
}

double bare_run(const fs::path& file) {
  host::OwnerKey from(kDefault), to(kOwn);
  const auto t0 = Clock::now();
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_key(db, from.raw_key().data(), static_cast<int>(from.raw_key().size()));
  sqlite3_exec(db, "PRAGMA cipher_page_size = 4096; PRAGMA synchronous = FULL", nullptr, nullptr,
               nullptr);
  const int rc = sqlite3_rekey(db, to.raw_key().data(), static_cast<int>(to.raw_key().size()));
  sqlite3_close(db);
  const double ms = ms_since(t0);
  if (rc != SQLITE_OK) {
    std::fprintf(stderr, "bare rekey failed: %d\n", rc);
    std::exit(1);
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  std::string base = argc > 1 ? argv[1] : "";
  if (base.empty() && std::getenv("CINETROVE_BENCH_DIR")) base = std::getenv("CINETROVE_BENCH_DIR");
  if (base.empty()) base = "/var/tmp";
  const long films = argc > 2 ? std::atol(argv[2]) : 100000;
  const fs::path root = fs::path(base) / ("cinetrove-bench-rekey-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "made");
  write_csv(root / "films.csv", films);
  {
    host::RecordStore store((root / "made").string(), kDefault);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    if (exchange::import_main(store, {(root / "films.csv").string()}, quiet, stderr) != 0) return 1;
    std::fclose(quiet);
  }
  const fs::path made = root / "made" / "CINETRV.DAT";
  const double mib = static_cast<double>(fs::file_size(made)) / (1024.0 * 1024.0);
  double ours = 1e18, bare = 1e18;
  for (int round = 0; round < 3; ++round) {
    const fs::path dir = root / ("run" + std::to_string(round));
    fs::create_directories(dir);
    fs::copy_file(made, dir / "CINETRV.DAT");
    ours = std::min(ours, cinetrove_run(dir));
    const fs::path copy = root / ("bare" + std::to_string(round) + ".DAT");
    fs::copy_file(made, copy);
    bare = std::min(bare, bare_run(copy));
  }
  std::printf("re-enciphering a film file of %ld films (%.1f MiB) in %s\n", films, mib,
              base.c_str());
  std::printf("  %-42s %9.1f ms\n", "cinetrove (open: try, rekey, open again)", ours);
  std::printf("  %-42s %9.1f ms\n", "bare sqlite3_rekey", bare);
  std::printf("  ratio %.2fx\n", ours / bare);
  fs::remove_all(root);
  return 0;
}
