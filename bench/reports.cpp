// The four reports over 100,000 films, in sort orders "1" (tape, a kept
// key) and "3" (category and title, an index built before every run),
// each against a bare baseline measured side by side in the same run: the
// same records read in the same order through the record-file service
// (the same index build first for order "3") and the same number of bytes
// written to a file in 64 KiB writes.
//
// The report runs whole, set-up form and destination dialog included
// (keys typed ahead), on a scripted terminal: what is timed is the run's
// own work — reading, selecting, filling the blocks, the line ends and
// pages, the progress window drawn into the screen grid after every
// record — and the file it writes.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_common.h"
#include "data/layouts.h"
#include "host/keys.h"
#include "host/records/record_file.h"
#include "reports/report_setup.h"

namespace {

using namespace cinetrove;
using namespace cinetrove::bench;

int kFilms = 100'000;  // or the first argument
constexpr int kRounds = 3;

struct Bench : ScriptedRun {
  using ScriptedRun::ScriptedRun;

  // The set-up form on this order, the destination a file.
  void script(std::string_view order) {
    // The pick list in alphabetical order: "Category, Rating",
    // "Category, Title", "Rating, Category", "Rating, Title",
    // "Tape Number, Counter", "Title, Episode".
    const int downs = order == "1" ? 4 : 1;
    term.key(key::Enter);
    term.key(key::CtrlPgUp);
    for (int i = 0; i < downs; ++i) term.key(key::Down);
    term.key(key::Enter);
    term.key(key::End);
    term.key(key::Enter);
    term.type("bench.txt");
    term.key(key::Enter);
    term.key(key::Enter);
  }

  double report(const std::function<void(Runtime&)>& proc, std::string_view order) {
    std::filesystem::remove(dir / "bench.txt");
    script(order);
    const auto t0 = Clock::now();
    proc(rt);
    const double s = seconds_since(t0);
    if (!term.script_empty()) die("the report left keys unread");
    return s;
  }

  // The same records in the same order, and the same bytes written.
  double bare(std::string_view order, long long bytes) {
    const auto t0 = Clock::now();
    auto& f = rt.files.films();
    if (!f.open().good()) die("cannot open the film file: " + f.last().text);
    const int key = reports::sort_order_key(order);
    if (reports::sort_order_needs_build(order)) f.build(key);
    f.set(key);
    long long n = 0;
    while (!f.eof() && f.next().good()) ++n;
    f.close();
    write_bytes(dir / "bare.txt", bytes);
    const double s = seconds_since(t0);
    if (n == 0) std::fprintf(stderr, "the bare read found no films\n");
    return s;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) kFilms = std::max(1, std::atoi(argv[1]));
  ScratchDir scratch("reports", false);
  const auto& dir = scratch.path();
  {
    const auto t_fill = Clock::now();
    fill_report_catalogue(dir, kFilms);
    Bench b(dir);
    std::printf(
        "reports over %d films (filled in %.1f s, one batch; %s), %d rounds, best of each\n",
        kFilms, seconds_since(t_fill), machine_load().c_str(), kRounds);
    std::printf("%-18s %-5s %12s %10s %10s %7s\n", "report", "order", "bytes", "report s", "bare s",
                "ratio");
    for (const NamedReport& r : all_reports()) {
      for (std::string_view order : {"1", "3"}) {
        double best_report = 1e9, best_bare = 1e9;
        long long bytes = 0;
        for (int round = 0; round < kRounds; ++round) {
          best_report = std::min(best_report, b.report(r.proc, order));
          bytes = static_cast<long long>(std::filesystem::file_size(dir / "bench.txt"));
          best_bare = std::min(best_bare, b.bare(order, bytes));
        }
        std::printf("%-18s %-5s %12lld %10.3f %10.3f %6.2fx\n", r.name, std::string(order).c_str(),
                    bytes, best_report, best_bare, best_report / best_bare);
        std::fflush(stdout);
      }
    }
  }
  return 0;
}
