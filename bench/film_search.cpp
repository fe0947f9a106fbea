// The person search (F5) and the word search (F4) over a million films:
// the film table's first page, PgDn and Ctrl-PgDn under a search for a
// person in 0.1%, 0.001% and no film, a person in 5% (read in key order
// and tested), and a word in 5%, 0.1%, 0.001% and in no film, each beside
// the same steps without a search and beside a bare query of the index for
// the same term, measured in the same run; then peak memory.
//
// The films are written through batches into a file without side indexes,
// which then opens asking for its keys to be rebuilt: the build that
// makes the names and words indexes is timed too (an older catalogue gets
// them the same way).
//
// FilmTbl runs as the menu calls it, on a scripted terminal, so what is
// timed is its own work; a step's time is the run with N keys less the run
// with none, divided by N (see film_table.cpp). The first page is the run
// with no keys: opening, the bounds and the page.
//
// The searches run in a child process of their own (this program again,
// with --browse), so that its peak memory is that of browsing alone, not
// of building the file.
//
//   bench_film_search [FILMS] [--keep]  (default 1,000,000; --keep leaves
//                                        the generated folder in place)
//   bench_film_search --browse DIR      (the searches on a kept folder)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "data/film_record.h"
#include "data/film_terms.h"
#include "data/layouts.h"
#include "films/film_table.h"
#include "films/word_filter.h"
#include "host/clock.h"
#include "host/free_memory.h"
#include "host/keys.h"
#include "host/printer.h"
#include "host/program_runner.h"
#include "host/records/record_file.h"
#include "host/screen.h"
#include "host/scripted_terminal.h"
#include "host/settings.h"
#include "system/file_set.h"
#include "system/runtime.h"

namespace {

using namespace cinetrove;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 3;

double since(Clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

const char* const kFirst[] = {"John",   "Mary", "Peter", "Anne",  "James", "Grace",
                              "Paul",   "Ruth", "Henry", "Alice", "Jean",  "Carlo",
                              "Ingrid", "Omar", "Lena",  "Yuki"};
const char* const kWords[] = {"night",  "train",  "love",  "war",    "city",   "dark",
                              "river",  "king",   "house", "blue",   "summer", "winter",
                              "red",    "island", "last",  "song",   "road",   "star",
                              "secret", "garden", "storm", "silver", "moon",   "dream"};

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
  host::RecordFile& films() { return rt.files.films(); }

  // Film i: a title of three words and a number, six of the fifteen names
  // from a pool of 16 x 10,000, a critique and a line of description.
  static void make(data::FlmRecord& f, int i, std::mt19937& rng) {
    f.clear();
    auto word = [&] { return std::string(kWords[rng() % std::size(kWords)]); };
    f.MAIN_TITLE = word() + " " + word() + " " + word() + " " + std::to_string(i);
    char tape[8];
    std::snprintf(tape, sizeof tape, "%4d", i % 10'000);
    f.TAPE_NUMBER = tape;
    f.COUNTER_NUM = std::to_string(i / 10'000);
    f.CATAGORY = "Drama";
    f.RECORD_SOURC = "HBO";
    for (std::size_t n = 0; n < 6; ++n) {
      data::Str(f.raw, data::kFilmNameFields[n * 2]) =
          std::string(kFirst[rng() % std::size(kFirst)]) + " Name" + std::to_string(rng() % 10'000);
    }
    if (i % 1000 == 7) f.LEAD_ACTRS_1 = "Grace Kelly";  // 0.1%
    if (i % 100'000 == 11) f.DIRECTOR = "Ida Lupino";   // 0.001%
    if (i % 20 == 3) f.PRODUCER = "Common Producer";    // 5%
    f.CRITIQUES = word() + " and " + word();
    if (i % 1000 == 500) f.AWARDS = "Zanzibar Prize";  // the word in 0.1%
    f.DESCRIPTION = "A " + word() + " film about the " + word() + ".";
  }

  void fill(int n) {
    host::FileLayout plain = data::films_layout();
    plain.side_indexes.clear();
    data::FlmRecord FLM;
    host::RecordFile f(store, plain, FLM.raw, FLM.memo);
    if (!f.create().good()) {
      std::fprintf(stderr, "cannot create: %s\n", f.last().text.c_str());
      std::exit(1);
    }
    std::mt19937 rng(1954);
    for (int i = 0; i < n; ++i) {
      if (i % 20'000 == 0 && (i ? f.commit_batch() : host::Status::ok()).good() &&
          !f.begin_batch().good()) {
        std::exit(1);
      }
      make(FLM, i, rng);
      if (!f.add().good()) {
        std::fprintf(stderr, "cannot add: %s\n", f.last().text.c_str());
        std::exit(1);
      }
    }
    if (!f.commit_batch().good()) std::exit(1);
    f.close();
  }

  double run_table(const std::vector<int>& keys, std::string_view person, std::string_view words) {
    rt.MEM.VALUE = person;
    rt.MEM.FIND = words;
    rt.MEM.SAVETITLEK.clear();
    rt.MEM.SAVEEPISODEK.clear();
    for (int k : keys) term.key(k);
    const auto t0 = Clock::now();
    try {
      films::FilmTbl(rt);
    } catch (const host::ScriptExhausted&) {
    }
    const double t = since(t0);
    while (screen.depth() > 0) screen.close();
    films().release();
    rt.cfm.T_CFM_Proc.clear();
    return t;
  }
  double per_key(const std::vector<int>& keys, int steps, std::string_view person,
                 std::string_view words) {
    const double with = run_table(keys, person, words);
    const double without = run_table({}, person, words);
    return std::max(0.0, (with - without) / steps);
  }
};

struct Search {
  const char* name;
  std::string person, words;
  int index;  // the side index of the bare query, -1: none
  std::string term;
  bool prefix;
};

}  // namespace

// The searches over the film file in `dir`, then the peak memory of this
// process.
int browse(const std::filesystem::path& dir) {
  {
    Bench b(dir);
    if (!b.films().open().good()) {
      std::fprintf(stderr, "cannot open the film file: %s\n", b.films().last().text.c_str());
      return 1;
    }
    const std::int64_t n = b.films().last_number();
    b.films().close();

    const Search searches[] = {
        {"none", "", "", -1, "", false},
        {"F5 5%", "Common Producer", "", data::FLM_SIDE_NAMES, "Common Producer", false},
        {"F5 0.1%", "Grace Kelly", "", data::FLM_SIDE_NAMES, "Grace Kelly", false},
        {"F5 0.001%", "Ida Lupino", "", data::FLM_SIDE_NAMES, "Ida Lupino", false},
        {"F5 no film", "Nobody At All", "", data::FLM_SIDE_NAMES, "Nobody At All", false},
        {"F4 5%", "", "common", data::FLM_SIDE_WORDS, "COMMON", true},
        {"F4 0.1%", "", "zanzibar", data::FLM_SIDE_WORDS, "ZANZIBAR", true},
        {"F4 0.001%", "", "lupino", data::FLM_SIDE_WORDS, "LUPINO", true},
        {"F4 no film", "", "qqqq", data::FLM_SIDE_WORDS, "QQQQ", true},
        {"F4+F5", "Grace Kelly", "night", data::FLM_SIDE_NAMES, "Grace Kelly", false},
    };
    constexpr int kSteps = 60;
    std::printf("%-11s %10s %10s %10s %10s %8s %8s %8s\n", "search", "first(ms)", "PgDn(ms)",
                "^PgDn(ms)", "index(ms)", "first/x", "PgDn/x", "^PgDn/x");
    double base_first = 0, base_pgdn = 0, base_last = 0;
    for (const Search& s : searches) {
      std::vector<double> first, pgdn, last, index;
      for (int r = 0; r < kRounds; ++r) {
        first.push_back(b.run_table({}, s.person, s.words));
        pgdn.push_back(b.per_key(std::vector<int>(kSteps, key::PgDn), kSteps, s.person, s.words));
        std::vector<int> pairs, ups(kSteps, key::CtrlPgUp);
        for (int i = 0; i < kSteps; ++i) {
          pairs.push_back(key::CtrlPgDn);
          pairs.push_back(key::CtrlPgUp);
        }
        last.push_back(std::max(0.0, b.per_key(pairs, kSteps, s.person, s.words) -
                                         b.per_key(ups, kSteps, s.person, s.words)));
        if (s.index >= 0) {
          // The table leaves the file open; so does the query.
          if (!b.films().is_open()) b.films().open();
          std::vector<std::int64_t> nos;
          bool more = false;
          const auto q0 = Clock::now();
          b.films().side_find(s.index, s.term, s.prefix, films::rare_limit(n), nos, more);
          index.push_back(since(q0));
        }
      }
      const double f = median(first) / 1e3, p = median(pgdn) / 1e3, l = median(last) / 1e3;
      if (s.index < 0) {
        base_first = f;
        base_pgdn = p;
        base_last = l;
      }
      const double q = index.empty() ? 0 : median(index) / 1e3;
      std::printf("%-11s %10.2f %10.3f %10.3f %10.3f %8.2f %8.2f %8.2f\n", s.name, f, p, l, q,
                  f / base_first, p / base_pgdn, l / base_last);
    }
    std::printf(
        "(x: the same step with no search; index: the bare side-index query for the term)\n");
  }
  // The high-water mark of this program's own memory since its exec (the
  // usage figure of getrusage() would include the generating parent's).
  std::FILE* status = std::fopen("/proc/self/status", "r");
  char line[256];
  long hwm_kib = -1;
  while (status && std::fgets(line, sizeof line, status)) {
    if (std::sscanf(line, "VmHWM: %ld kB", &hwm_kib) == 1) break;
  }
  if (status) std::fclose(status);
  std::printf("peak memory while browsing: %.1f MB\n", static_cast<double>(hwm_kib) / 1024.0);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--browse") return browse(argv[2]);
  int n = 1'000'000;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--keep") {
      keep = true;
    } else {
      n = std::atoi(argv[i]);
    }
  }
  std::filesystem::path base =
      std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  const auto dir = base / ("cinetrove-bench-search-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    Bench b(dir);
    auto t0 = Clock::now();
    b.fill(n);
    const double fill_s = since(t0) / 1e6;
    t0 = Clock::now();
    const host::Status opened = b.films().open();
    const host::Status built = b.films().build();
    const double build_s = since(t0) / 1e6;
    if (opened.code != host::err::kRebuildKeys || !built.good()) {
      std::fprintf(stderr, "the indexes were not built: %s / %s\n", opened.text.c_str(),
                   built.text.c_str());
      return 1;
    }
    b.films().close();
    std::printf(
        "film search over %d films (written in %.1f s; keys and indexes built in %.1f s; file %.0f "
        "MB)\n",
        n, fill_s, build_s,
        static_cast<double>(std::filesystem::file_size(dir / "CINETRV.DAT")) / 1e6);
  }
  struct rusage ru {};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("peak memory while generating and building: %.1f MB\n",
              static_cast<double>(ru.ru_maxrss) / 1024.0);
  std::fflush(stdout);
  int status = 1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const std::string d = dir.string();
    ::execl("/proc/self/exe", argv[0], "--browse", d.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid > 0) ::waitpid(pid, &status, 0);
  if (keep) {
    std::printf("kept: %s\n", dir.c_str());
  } else {
    std::filesystem::remove_all(dir);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
