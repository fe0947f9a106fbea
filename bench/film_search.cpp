// The person search (F5) and the word search (F4) over a million films:
// the film table's first page, PgDn and Ctrl-PgDn under a search for a
// person in 0.1%, 0.001% and no film, a person in 5% (read in key order
// and tested), and a word in 5%, 0.1%, 0.001% and in no film, each beside
// the same steps without a search and beside a bare query of the index for
// the same term, measured in the same run; then peak memory.
//
// The catalogue (bench_common.h) is generated once and kept in the cache
// under /var/tmp: written through batches into a file without side
// indexes, which then opens asking for its keys to be rebuilt; the build
// that makes the names and words indexes is timed when it runs (an older
// catalogue gets them the same way). The runs only read it.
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
//   bench_film_search [FILMS]           (default 1,000,000)
//   bench_film_search --browse DIR      (the searches on a folder of films)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench_common.h"
#include "data/film_terms.h"
#include "data/layouts.h"
#include "films/word_filter.h"
#include "host/keys.h"
#include "host/records/record_file.h"

namespace {

using namespace cinetrove;
using namespace cinetrove::bench;

constexpr int kRounds = 3;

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
    ScriptedRun b(dir);
    auto films = [&b]() -> host::RecordFile& { return b.rt.files.films(); };
    if (!films().open().good()) {
      std::fprintf(stderr, "cannot open the film file: %s\n", films().last().text.c_str());
      return 1;
    }
    const std::int64_t n = films().last_number();
    films().close();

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
        first.push_back(run_film_table(b, {}, s.person, s.words));
        pgdn.push_back(
            film_table_per_key(b, std::vector<int>(kSteps, key::PgDn), kSteps, s.person, s.words));
        std::vector<int> pairs, ups(kSteps, key::CtrlPgUp);
        for (int i = 0; i < kSteps; ++i) {
          pairs.push_back(key::CtrlPgDn);
          pairs.push_back(key::CtrlPgUp);
        }
        last.push_back(std::max(0.0, film_table_per_key(b, pairs, kSteps, s.person, s.words) -
                                         film_table_per_key(b, ups, kSteps, s.person, s.words)));
        if (s.index >= 0) {
          // The table leaves the file open; so does the query.
          if (!films().is_open()) films().open();
          std::vector<std::int64_t> nos;
          bool more = false;
          const auto q0 = Clock::now();
          films().side_find(s.index, s.term, s.prefix, films::rare_limit(n), nos, more);
          index.push_back(micros_since(q0));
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
  std::printf("peak memory while browsing: %.1f MB\n",
              static_cast<double>(vm_hwm_kib(::getpid())) / 1024.0);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--browse") return browse(argv[2]);
  const int n = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
  const Catalogue cat = cached_search_catalogue(n);
  if (cat.generated) {
    std::printf("catalogue generated: written in %.1f s; keys and indexes built in %.1f s\n",
                cat.fill_s, cat.build_s);
    std::printf("peak memory while generating and building: %.1f MB\n",
                static_cast<double>(peak_kib_self()) / 1024.0);
  }
  std::printf("film search over %d films (file %.0f MB in %s; %s)\n", n,
              static_cast<double>(std::filesystem::file_size(cat.dir / "CINETRV.DAT")) / 1e6,
              cat.dir.c_str(), machine_load().c_str());
  std::fflush(stdout);
  int status = 1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const std::string d = cat.dir.string();
    ::execl("/proc/self/exe", argv[0], "--browse", d.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid > 0) ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
