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
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "host/clock.h"
#include "host/keys.h"
#include "host/printer.h"
#include "host/program_runner.h"
#include "host/records/record_file.h"
#include "host/screen.h"
#include "host/scripted_terminal.h"
#include "host/terminal.h"
#include "reports/category_list.h"
#include "reports/description_list.h"
#include "reports/report_setup.h"
#include "reports/tape_list.h"
#include "reports/title_list.h"
#include "system/file_set.h"
#include "system/runtime.h"

namespace {

using namespace cinetrove;
using Clock = std::chrono::steady_clock;

int kFilms = 100'000;  // or the first argument
constexpr int kRounds = 3;
const char* const kCategories[] = {"Drama", "Comedy", "", "Western", "Mystery", "SciFi", "Musical"};

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct Bench {
  std::filesystem::path dir;
  host::ManualClock clock;
  host::ScriptedTerminal term{&clock};
  host::RecordStore store;
  host::Screen screen{term, clock};
  host::CapturingPrinter printer;
  host::RecordingProgramRunner programs;
  host::FixedFreeMemory free_memory{std::uint64_t{1} << 40};
  host::Settings settings;
  Runtime rt{screen, store, Services{printer, programs, free_memory, settings}};

  explicit Bench(std::filesystem::path d) : dir(std::move(d)), store(dir.string(), "BENCHOW") {
    system::C_FILMGR(rt, 0, 0);
  }

  void fill() {
    auto& f = rt.files.films();
    auto& F = rt.files.FLM;
    if (!f.create().good()) {
      std::fprintf(stderr, "cannot create the film file: %s\n", f.last().text.c_str());
      std::exit(1);
    }
    char buf[64];
    for (int i = 0; i < kFilms; ++i) {
      F.clear();
      // Added in an order unlike the tape and the title orders.
      const int n = static_cast<int>((static_cast<long long>(i) * 7919) % kFilms);
      std::snprintf(buf, sizeof buf, "%04d", n / 25);
      F.TAPE_NUMBER = buf;
      std::snprintf(buf, sizeof buf, "%05d", (n % 25) * 250);
      F.COUNTER_NUM = buf;
      std::snprintf(buf, sizeof buf, "Film title %06d of the catalogue", (n * 31) % kFilms);
      F.MAIN_TITLE = buf;
      if (n % 3 == 0) F.EPISODE_TITL = "Episode " + std::to_string(n % 7 + 1);
      F.CATAGORY = kCategories[n % 7];
      F.MPB_RATING = n % 2 ? "PG" : "R";
      F.RECORD_DATE = " 6/15/95";
      F.COPYRIGHT_YR = "95";
      F.PLAYTIME = " 1:45";
      F.DIRECTOR = "Some Director";
      F.LEAD_ACTOR_1 = "Some Actor";
      F.STARS = "***";
      F.CRITIQUES = "A critique of the film, as one line of text.";
      std::string memo(455, ' ');
      memo.replace(0, 40, "The first line of the film's description");
      if (n % 4 == 0) memo.replace(65 * 2, 30, "A third line of the description");
      F.DESCRIPTION = memo;
      if (!f.add().good()) {
        std::fprintf(stderr, "cannot add: %s\n", f.last().text.c_str());
        std::exit(1);
      }
    }
    f.close();

    auto& sorts = rt.files.sorts();
    sorts.create();
    const char* const orders[][2] = {{"1", "Tape Number, Counter"}, {"2", "Title, Episode"},
                                     {"3", "Category, Title"},      {"4", "Rating, Title"},
                                     {"5", "Rating, Category"},     {"6", "Category, Rating"}};
    for (const auto& [order, description] : orders) {
      rt.files.SOR.clear();
      rt.files.SOR.SORT_ORDER = order;
      rt.files.SOR.DESCRIPTION = description;
      sorts.add();
    }
    sorts.close();
  }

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
    if (!term.script_empty()) {
      std::fprintf(stderr, "the report left keys unread\n");
      std::exit(1);
    }
    return s;
  }

  // The same records in the same order, and the same bytes written.
  double bare(std::string_view order, long long bytes) {
    const auto t0 = Clock::now();
    auto& f = rt.files.films();
    if (!f.open().good()) {
      std::fprintf(stderr, "cannot open the film file: %s\n", f.last().text.c_str());
      std::exit(1);
    }
    const int key = reports::sort_order_key(order);
    if (reports::sort_order_needs_build(order)) f.build(key);
    f.set(key);
    long long n = 0;
    while (!f.eof() && f.next().good()) ++n;
    f.close();
    const std::string path = (dir / "bare.txt").string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string chunk(64 * 1024, 'x');
    for (long long left = bytes; left > 0;) {
      const auto w =
          static_cast<std::size_t>(std::min<long long>(left, static_cast<long long>(chunk.size())));
      if (::write(fd, chunk.data(), w) < 0) break;
      left -= static_cast<long long>(w);
    }
    ::close(fd);
    const double s = seconds_since(t0);
    if (n == 0) std::fprintf(stderr, "the bare read found no films\n");
    return s;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) kFilms = std::max(1, std::atoi(argv[1]));
  auto dir = std::filesystem::temp_directory_path() /
             ("cinetrove-bench-reports-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    Bench b(dir);
    const auto t_fill = Clock::now();
    b.fill();
    std::printf("reports over %d films (filled in %.1f s), %d rounds, best of each\n", kFilms,
                seconds_since(t_fill), kRounds);
    std::printf("%-18s %-5s %12s %10s %10s %7s\n", "report", "order", "bytes", "report s", "bare s",
                "ratio");
    struct Report {
      const char* name;
      std::function<void(Runtime&)> proc;
    };
    const Report reports_[] = {{"Title list", reports::TTL_LST},
                               {"Tape list", reports::TAPE_LST},
                               {"Category list", reports::CAT_LST},
                               {"Description list", reports::DESC_LST}};
    for (const Report& r : reports_) {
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
  std::filesystem::remove_all(dir);
  return 0;
}
