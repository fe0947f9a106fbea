// The film sort as a user runs it: Utilities, "Sort Film Titles" in the
// real program on an 80x25 pty (xterm-256color), on disk, against a bare
// copy of the same records in one transaction, side by side in each round.
//
//   bench_pty_sort [FILMS [ROUNDS]]     (default 100000 3)
// The directory is $CINETROVE_BENCH_DIR, else /var/tmp: on disk, not in
// memory, since the flushes at each commit are what a sort pays for on a
// user's machine. Each round starts from a fresh copy of the search
// catalogue (bench_common.h; its films were added in an order unlike the
// title order) and times:
//   bare copy  every record read in physical order and added, in the same
//              order, to a new file with the same layout, keys and side
//              indexes, all in one transaction (removed afterwards)
//   sort       from the Enter on "Sort Film Titles" to the last byte of
//              the Utilities pull-down drawn again once the progress
//              window has come and gone
// and prints the ratio sort / bare copy for each round and their median,
// and the program's peak memory (VmHWM from /proc of the child).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_common.h"
#include "data/film_record.h"
#include "data/layouts.h"
#include "host/records/record_file.h"

namespace {

using namespace cinetrove;
using namespace cinetrove::bench;
namespace fs = std::filesystem;

double bare_copy(const fs::path& dir) {
  host::RecordStore store(dir.string(), kOwner);
  data::FlmRecord rec;
  host::RecordFile from(store, data::films_layout(), rec.raw, rec.memo);
  host::FileLayout copy_layout = data::films_layout();
  copy_layout.disk_name = "BARECOPY.DAT";
  host::RecordFile to(store, copy_layout, rec.raw, rec.memo);
  const auto t0 = Clock::now();
  if (!from.open().good() || !to.create().good() || !to.begin_batch().good()) {
    die("bare copy: cannot open: " + from.last().text + " " + to.last().text);
  }
  from.set(host::RecordFile::kRecordOrder);
  while (!from.eof()) {
    if (!from.next().good() || !to.add().good()) {
      die("bare copy: " + from.last().text + " " + to.last().text);
    }
  }
  if (!to.commit_batch().good()) die("bare copy: " + to.last().text);
  to.close();
  from.close();
  const double s = seconds_since(t0);
  to.remove();
  return s;
}

struct Sorted {
  double seconds = 0;
  long peak_kib = 0;
};

Sorted sort_in_program(const ProgramHome& home, const fs::path& data) {
  auto child = start_program(home, data);
  PtyChild& c = *child;
  auto fail = [&c](const char* what) {
    std::fprintf(stderr, "--- screen ---\n%s", c.text().c_str());
    die(std::string("the screen did not show ") + what);
  };
  // u: the Utilities bar item, Enter opens it; s: "Sort Film Titles".
  if (!c.step("u", any_output()).complete) fail("the Utilities item");
  if (!c.step(keys::kEnter, screen_says("Sort Codes File")).complete) fail("the pull-down");
  if (!c.step("s", any_output()).complete) fail("the sort item");
  // Done once the progress window has been up and the pull-down is back
  // without it.
  bool progress_seen = false;
  const PtyStep sort = c.step(
      keys::kEnter,
      [&progress_seen](const PtyChild& p) {
        if (p.says("Percentage Complete")) progress_seen = true;
        return progress_seen && !p.says("Percentage Complete") && p.says("Sort Codes File");
      },
      300, 1800);
  if (!sort.complete) fail("the pull-down again after the sort");
  Sorted s{sort.ms / 1e3, vm_hwm_kib(c.pid())};
  c.send(keys::kEsc);
  c.wait_for(screen_lacks("Sort Codes File"), 10);
  c.send(keys::kEsc);
  const int status = c.finish(60);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the program ended with status %d\n", status);
  }
  return s;
}

// The sorted file holds every film and no old copy is left.
void check_sorted(const fs::path& data, int films) {
  host::RecordStore store(data.string(), kOwner);
  data::FlmRecord rec;
  host::RecordFile f(store, data::films_layout(), rec.raw, rec.memo);
  if (!f.open().good()) die("the sorted file does not open: " + f.last().text);
  const std::int64_t n = f.records();
  f.close();
  if (n != films) die("the sorted file holds " + std::to_string(n) + " films");
  if (fs::exists(data / "OLDFILMS.DAT")) die("the old copy is still there");
}

}  // namespace

int main(int argc, char** argv) {
  const int films = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100'000;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const char* env = std::getenv("CINETROVE_BENCH_DIR");
  const fs::path base = env && *env ? env : "/var/tmp";
  const Catalogue cat = cached_search_catalogue(films);
  ScratchDir work("pty-sort", false, base);
  const fs::path data = work.path() / "data";
  fs::create_directories(data);
  ProgramHome home;
  std::printf("the film sort in the real program on an 80x25 pty: %d films in %s, %d rounds (%s)\n",
              films, base.c_str(), rounds, machine_load().c_str());
  std::printf("%-8s %14s %14s %8s %16s\n", "round", "bare copy (s)", "sort (s)", "ratio",
              "program peak MB");
  std::vector<double> ratios;
  for (int round = 1; round <= rounds; ++round) {
    fs::remove(data / "CINETRV.DAT");
    fs::copy_file(cat.dir / "CINETRV.DAT", data / "CINETRV.DAT");
    const double bare = bare_copy(data);
    const Sorted sorted = sort_in_program(home, data);
    check_sorted(data, films);
    ratios.push_back(sorted.seconds / bare);
    std::printf("%-8d %14.2f %14.2f %7.2fx %16.1f\n", round, bare, sorted.seconds,
                sorted.seconds / bare, sorted.peak_kib / 1024.0);
    std::fflush(stdout);
  }
  std::printf("median ratio sort / bare copy: %.2fx (after: %s)\n", median(ratios),
              machine_load().c_str());
  return 0;
}
