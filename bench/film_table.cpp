// The film table over 100,000 films: the first page, PgDn, Ctrl-PgDn, a
// locate, the detail panel's refresh on a move within the page, and PgDn
// under a name filter that 1% of the films pass, each against the bare
// record-file reads the same step needs (the same set / set_at, next /
// previous and get-by-number calls, without the table; under the filter
// the names index asked once and the page's films read by number),
// measured side by side in the same run.
//
// FilmTbl runs as the menu calls it, on a scripted terminal: what is timed
// is its own work (positioning, filtering, reading, the page list, the
// rows, the marks, and on every pass the bar film read again by its record
// number and the panel drawn). A step's time is the run with N keys less
// the run with none (the open and the first page), divided by N; keys are
// typed ahead, so no pass draws the bar or the help area. The bare reads
// run with the read cache the table asks for.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "data/film_record.h"
#include "data/film_terms.h"
#include "data/layouts.h"
#include "films/name_filter.h"
#include "films/word_filter.h"
#include "host/keys.h"
#include "host/records/record_file.h"

namespace {

using namespace cinetrove;
using namespace cinetrove::bench;

constexpr int kFilms = 100'000;
constexpr int kRows = 17;    // the film table's page
constexpr int kEvery = 100;  // one film in so many names the searched person
constexpr int kRounds = 5;
constexpr int kSteps = 300;
constexpr const char* kPerson = "Grace Kelly";

struct Bench : ScriptedRun {
  using ScriptedRun::ScriptedRun;

  host::RecordFile& films() { return rt.files.films(); }

  void fill() {
    auto& f = films();
    auto& FLM = rt.files.FLM;
    if (!f.create().good()) die("cannot create the film file: " + f.last().text);
    BatchWriter batch(f, 20'000);
    std::mt19937 rng(1942);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> one_in(0, kEvery - 1);
    for (int i = 0; i < kFilms; ++i) {
      FLM.clear();
      std::string title(1, static_cast<char>('A' + letter(rng)));
      for (int k = 0; k < 13; ++k) title.push_back(static_cast<char>('a' + letter(rng)));
      FLM.MAIN_TITLE = title + " and the " + std::to_string(i);
      char tape[8];
      std::snprintf(tape, sizeof tape, "%4d", i % 10'000);
      FLM.TAPE_NUMBER = tape;
      FLM.COUNTER_NUM = std::to_string(i / 10'000);
      FLM.CATAGORY = "Drama";
      FLM.MPB_RATING = "PG";
      FLM.RECORD_DATE = " 6/15/95";
      FLM.PLAYTIME = " 1:45";
      FLM.COPYRIGHT_YR = "54";
      for (std::size_t n = 0; n < films::kNameFields.size(); ++n) {
        data::Str(FLM.raw, films::kNameFields[n]) = "Person " + std::to_string((i * 15 + n) % 9973);
      }
      if (one_in(rng) == 0) FLM.LEAD_ACTRS_1 = kPerson;
      FLM.DESCRIPTION = "A film recorded for the benchmark.";
      batch.add();
    }
    batch.finish();
  }

  // Microseconds of one FilmTbl run on these keys (to the wait after them).
  double run_table(const std::vector<int>& keys, std::string_view person = "") {
    return run_film_table(*this, keys, person);
  }
  // Per key: the run with the keys less the run without.
  double per_key(const std::vector<int>& keys, int steps, std::string_view person = "") {
    return film_table_per_key(*this, keys, steps, person);
  }

  // The panel: the bar film read again by its record number.
  void panel_read(std::int64_t recno) { films().get_no(recno); }
};

}  // namespace

int main() {
  ScratchDir scratch("films");
  {
    Bench b(scratch.path());
    const auto t_fill = Clock::now();
    b.fill();
    std::printf(
        "film table over %d films, %d rows a page, 1 in %d naming \"%s\" (filled in %.1f s; %s)\n",
        kFilms, kRows, kEvery, kPerson, seconds_since(t_fill), machine_load().c_str());
    auto& f = b.films();
    auto& FLM = b.rt.files.FLM;
    const int key = data::FLM_KTITLE;

    auto bare_first = [&] {
      return timed_mean_us(40, [&](int) {
        f.set(key);
        f.next();  // the first film of the list
        const std::int64_t first = f.pointer();
        f.set(key);
        f.previous();  // the last
        f.set(key);
        read_forward(f, kRows);
        b.panel_read(first);
      });
    };
    // PgDn: from the last entry on (its key value put back into the
    // buffer, as the table does from its page list), a page forward, then
    // the panel's read of the bar film (row 1).
    auto page_forward = [&](std::int64_t& last) {
      f.set_at(key, last + 1);
      f.next();
      const std::int64_t bar = f.pointer();
      read_forward(f, kRows - 1);
      last = f.pointer();
      const auto kept = FLM.raw;
      b.panel_read(bar);
      FLM.raw = kept;
    };
    auto bare_pgdn = [&] {
      f.set(key);
      read_forward(f, kRows);
      std::int64_t last = f.pointer();
      const auto t0 = Clock::now();
      for (int i = 0; i < kSteps; ++i) page_forward(last);
      return micros_since(t0) / kSteps;
    };
    auto bare_last = [&] {
      return timed_mean_us(
          kSteps,
          [&](int) {
            f.set(key);
            read_backward(f, kRows);
            b.panel_read(f.pointer());
          },
          [&](int) {
            f.set(key);
            read_forward(f, kRows);
          });
    };
    auto letter = [](int i) { return static_cast<char>('a' + (i * 7) % 25); };
    auto bare_locate = [&] {
      return timed_mean_us(kSteps, [&](int i) {
        FLM.clear();
        FLM.SMAINTITLEK = std::string(1, letter(i));
        f.set_at(key);
        f.next();
        const std::int64_t at = f.pointer();
        read_forward(f, kRows - 1);
        b.panel_read(at);
        b.panel_read(at);  // and once more for the Down that empties the locator
      });
    };
    auto bare_panel = [&] {
      f.set(key);
      read_forward(f, kRows);
      const std::int64_t at = f.pointer();
      const auto t0 = Clock::now();
      for (int i = 0; i < kSteps; ++i) b.panel_read(at);
      return micros_since(t0) / kSteps;
    };
    // Under the filter the table takes the person's films from the names
    // index once, at the search, in key order, and reads each page's films
    // by number: the bare side asks the index the same, once, and reads a
    // page's worth of films by number and the panel's bar film, page after
    // page.
    std::vector<host::RecordFile::KeyEntry> passing;
    auto bare_filtered = [&] {
      if (passing.empty()) {
        std::vector<std::int64_t> nos;
        bool more = false;
        f.side_find(data::FLM_SIDE_NAMES, kPerson, false, films::rare_limit(kFilms), nos, more);
        f.key_entries(key, nos, passing);
        if (passing.empty()) die("no film names the searched person");
      }
      std::size_t at = 0;
      const auto t0 = Clock::now();
      for (int i = 0; i < kSteps / 10; ++i) {
        const std::int64_t bar = passing[at % passing.size()].no;
        for (int r = 0; r < kRows; ++r) f.get_no(passing[at++ % passing.size()].no);
        b.panel_read(bar);
      }
      return micros_since(t0) / (kSteps / 10);
    };
    auto bare = [&](const std::function<double()>& reads) {
      f.buffer(key, 0.25);
      const double t = reads();
      f.release();
      return t;
    };

    auto table_first = [&] {
      double sum = 0;
      for (int i = 0; i < 40; ++i) sum += b.run_table({});
      return sum / 40;
    };
    auto table_pgdn = [&] { return b.per_key(std::vector<int>(kSteps, key::PgDn), kSteps); };
    auto table_last = [&] {
      std::vector<int> keys;
      for (int i = 0; i < kSteps; ++i) {
        keys.push_back(key::CtrlPgDn);
        keys.push_back(key::CtrlPgUp);
      }
      // Ctrl-PgUp is the first page again: half of each pair is the
      // first-page fill, which the bare side does not time.
      const double pair = b.per_key(keys, kSteps);
      std::vector<int> ups(kSteps, key::CtrlPgUp);
      return pair - b.per_key(ups, kSteps);
    };
    auto table_locate = [&] {
      std::vector<int> keys;
      for (int i = 0; i < kSteps; ++i) {
        keys.push_back(letter(i));
        keys.push_back(key::Down);  // empties the locator again
      }
      return b.per_key(keys, kSteps);
    };
    auto table_panel = [&] {
      std::vector<int> keys;
      for (int i = 0; i < kSteps / 2; ++i) {
        keys.push_back(key::Down);
        keys.push_back(key::Up);
      }
      return b.per_key(keys, kSteps);
    };
    auto table_filtered = [&] {
      return b.per_key(std::vector<int>(kSteps / 10, key::PgDn), kSteps / 10, kPerson);
    };

    std::vector<SideBySide> figures = {{"first page", table_first, bare_first, {}, {}},
                                       {"PgDn", table_pgdn, bare_pgdn, {}, {}},
                                       {"Ctrl-PgDn", table_last, bare_last, {}, {}},
                                       {"locate", table_locate, bare_locate, {}, {}},
                                       {"panel/key", table_panel, bare_panel, {}, {}},
                                       {"PgDn 1%", table_filtered, bare_filtered, {}, {}}};
    run_side_by_side(figures, kRounds, bare);
    f.close();
  }
  return 0;
}
