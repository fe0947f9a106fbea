// The film sort against a bare copy, at catalogue size, on a real disk.
//
//   bench_sorter [DIR [FILMS [ROUNDS]]]
// DIR defaults to $CINETROVE_BENCH_DIR, else /var/tmp: a directory on disk,
// not in memory, since the flushes at each commit are what a sort pays for
// on a user's machine. FILMS defaults to 100000, ROUNDS to 3. A catalogue
// of FILMS films in shuffled order is written once, in one batch (in
// /dev/shm when it is there, then copied); each round then starts from a
// fresh copy of it in DIR and times, side by side:
//   bare copy  every record read in physical order and added, in the same
//              order, to a new file with the same layout and keys, all in
//              one transaction
//   sort       the sorter as "Sort Film Titles" runs it (close, rename,
//              table, sort, copy in title order, delete the old copy) on a
//              scripted terminal
// and prints the ratio sort / bare copy for each round and their median.
#include "maintenance/sorter.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../tests/helpers/film_catalogue.h"
#include "data/layouts.h"
#include "host/clock.h"
#include "host/free_memory.h"
#include "host/records/record_file.h"
#include "host/screen.h"
#include "host/scripted_terminal.h"
#include "host/terminal.h"
#include "system/file_set.h"
#include "system/runtime.h"

using namespace cinetrove;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::string_view kOwner = "BENCH01";

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The bare copy: read in physical order, add in the same order, one
// transaction for the whole copy.
double bare_copy(host::RecordStore& store) {
  data::FlmRecord rec;
  host::RecordFile from(store, data::films_layout(), rec.record(), rec.memo_bytes());
  host::FileLayout copy_layout = data::films_layout();
  copy_layout.disk_name = "BARECOPY.DAT";
  host::RecordFile to(store, copy_layout, rec.record(), rec.memo_bytes());
  const auto t0 = Clock::now();
  if (!from.open() || !to.create() || !to.begin_batch()) {
    std::fprintf(stderr, "bare copy: cannot open: %s %s\n", from.last().text.c_str(),
                 to.last().text.c_str());
    std::exit(1);
  }
  from.set(host::RecordFile::kRecordOrder);
  while (!from.eof()) {
    if (!from.next() || !to.add()) {
      std::fprintf(stderr, "bare copy: %s %s\n", from.last().text.c_str(), to.last().text.c_str());
      std::exit(1);
    }
  }
  if (!to.commit_batch()) {
    std::fprintf(stderr, "bare copy: %s\n", to.last().text.c_str());
    std::exit(1);
  }
  to.close();
  from.close();
  const double s = seconds_since(t0);
  to.remove();
  return s;
}

// The films of testing::write_catalogue, in the same shuffled order, in
// one batch: the same file in seconds instead of minutes.
std::string write_catalogue(host::RecordStore& store, std::uint32_t count, std::uint32_t seed) {
  std::vector<std::uint32_t> ids(count);
  for (std::uint32_t i = 0; i < count; ++i) ids[i] = i;
  std::mt19937 rng(seed);
  std::shuffle(ids.begin(), ids.end(), rng);
  data::FlmRecord f;
  host::RecordFile file(store, data::films_layout(), f.record(), f.memo_bytes());
  if (host::Status s = file.create(); !s) return s.text;
  if (host::Status s = file.begin_batch(); !s) return s.text;
  for (std::uint32_t id : ids) {
    testing::make_film(f, id);
    if (host::Status s = file.add(); !s) return s.text;
  }
  if (host::Status s = file.commit_batch(); !s) return s.text;
  if (host::Status s = file.close(); !s) return s.text;
  return "";
}

double sort(host::RecordStore& store, std::int64_t films) {
  host::ManualClock clock;
  host::ScriptedTerminal term(&clock);
  host::Screen screen(term, clock);
  host::FixedFreeMemory memory(std::uint64_t{1} << 40);
  host::CapturingPrinter printer;
  host::RecordingProgramRunner programs;
  host::Settings settings;
  Runtime rt(screen, store, Services{printer, programs, memory, settings});
  system::C_FILMGR(rt, 0, 0);
  const auto t0 = Clock::now();
  try {
    maintenance::Sorter(rt, 5);
  } catch (const host::ScriptExhausted&) {
    std::fprintf(stderr, "sort: the sorter showed a message\n");
    std::exit(1);
  }
  const double s = seconds_since(t0);
  auto& file = rt.files.films();
  const bool ok =
      file.open().good() && file.records() == films && !fs::exists(store.resolve("OLDFILMS.DAT"));
  file.close();
  if (!ok) {
    std::fprintf(stderr, "sort: the sorted file is not complete\n");
    std::exit(1);
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  std::string base = argc > 1 ? argv[1] : "";
  if (base.empty() && std::getenv("CINETROVE_BENCH_DIR")) base = std::getenv("CINETROVE_BENCH_DIR");
  if (base.empty()) base = "/var/tmp";
  const std::string scratch = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : base;
  const std::int64_t films = argc > 2 ? std::atoll(argv[2]) : 100000;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
  const fs::path dir = fs::path(base) / ("cinetrove-bench-sorter-" + std::to_string(getpid()));
  const fs::path master =
      fs::path(scratch) / ("cinetrove-bench-sorter-master-" + std::to_string(getpid()));
  const fs::path work = dir / "work";
  fs::create_directories(master);
  fs::create_directories(work);

  std::printf("%lld films in %s, %d rounds\n", static_cast<long long>(films), base.c_str(), rounds);
  {
    host::RecordStore store(master.string(), kOwner);
    const auto t0 = Clock::now();
    const std::string e = write_catalogue(store, static_cast<std::uint32_t>(films), 1995);
    if (!e.empty()) {
      std::fprintf(stderr, "cannot write the catalogue: %s\n", e.c_str());
      return 1;
    }
    std::printf("catalogue written in %.2f s\n\n", seconds_since(t0));
  }

  std::printf("%-8s %14s %14s %8s\n", "round", "bare copy (s)", "sort (s)", "ratio");
  std::vector<double> ratios;
  for (int round = 1; round <= rounds; ++round) {
    host::RecordStore store(work.string(), kOwner);
    fs::remove(work / "CINETRV.DAT");
    fs::copy_file(master / "CINETRV.DAT", work / "CINETRV.DAT");
    const double bare = bare_copy(store);
    const double sorted = sort(store, films);
    ratios.push_back(sorted / bare);
    std::printf("%-8d %14.2f %14.2f %7.2fx\n", round, bare, sorted, sorted / bare);
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("\nmedian ratio sort / bare copy: %.2fx\n", ratios[ratios.size() / 2]);
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::remove_all(master, ec);
  return 0;
}
