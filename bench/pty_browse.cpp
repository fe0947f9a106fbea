// The film table in the real program on a real terminal: the release
// `cinetrove` on an 80x25 pty (xterm-256color), keys written to the
// master, each step timed from its keys to the last byte of the screen it
// draws (the output read into a screen through libvterm, the step over
// once what it waits for is on the screen and the terminal has then been
// quiet for 40 ms; the quiet time is not counted).
//
// Steps, at 100,000 and 1,000,000 films (or the sizes given):
//   first page  F5, a name, Enter: the list under the person search, from
//               the Enter; F4, words, Enter likewise for the word search
//   PgDn        a page forward under the search (back to the first page,
//               untimed, at the end of the list)
//   Ctrl-PgDn   the last page under the search (from the first page: an
//               untimed Ctrl-PgUp goes before it when needed)
// for a person in 0.1%, 0.001%, no film and 5%, and a word in 0.1% and
// no film.
// Beside each, in the same run and the same program: the same step with
// no search (F5 or F4 with a blank box, which lists every film), and the
// terminal's own floor: the same bytes the step's answer held, written by
// a child through a fresh pty and read back through the same screen.
// Under a search no film passes the list is empty and any key but the
// search keys leaves it, so only its first page is timed; a list of one
// page (a person in 0.001% of 100,000 films) has no PgDn either.
//
// Peak memory is the program's own (VmHWM from /proc of the child) after
// every step; the catalogue was made by another process beforehand (the
// cache of bench_common.h).
//
//   bench_pty_browse [FILMS...]     (default 100000 1000000)
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench_common.h"

namespace {

using namespace cinetrove;
using namespace cinetrove::bench;

constexpr int kRounds = 7;
constexpr int kPages = 20;  // PgDn steps a round
constexpr int kLasts = 6;   // Ctrl-PgDn steps a round

void expect(const PtyStep& s, const PtyChild& c, const char* what) {
  if (s.complete) return;
  std::fprintf(stderr, "--- screen ---\n%s", c.text().c_str());
  die(std::string("the screen did not show ") + what);
}

struct Search {
  const char* name;
  bool words;        // F4, else F5
  std::string text;  // "": the baseline, every film
  bool empty;        // no film passes
  const char* base;  // the name of its baseline row
};

struct Times {
  std::vector<double> first, pgdn, last;
  std::vector<std::string> out_first, out_pgdn, out_last;
};

// One search through the program: opens the box, types, Enter (timed),
// then pages; the search is removed again with F6.
void run_search(PtyChild& c, const Search& s, Times& t) {
  const char* box = s.words ? "Find films with the words:" : "Enter Name to Search For:";
  expect(c.step(s.words ? keys::kF4 : keys::kF5, screen_says(box)), c, box);
  if (!s.text.empty()) {
    c.send(s.text);
    if (!c.wait_for(screen_says(s.text), 10)) die("the typing did not show: " + s.text);
  }
  // The first page is there once the box is gone and the frame is drawn.
  const PtyStep first = c.step(
      keys::kEnter, [box](const PtyChild& p) { return !p.says(box) && p.says("PERFORMERS"); });
  expect(first, c, "the list after the search");
  t.first.push_back(first.ms);
  t.out_first.push_back(first.output);
  // The scroll marks of the list's first and last rows say whether a
  // page lies above or below; a list of one page has no PgDn to time.
  auto below = [&c] { return c.row(20).rfind("\u2193", 0) == 0; };
  auto above = [&c] { return c.row(4).rfind("\u2191", 0) == 0; };
  if (!s.empty && below()) {
    for (int i = 0; i < kPages; ++i) {
      if (!below()) expect(c.step(keys::kCtrlPgUp, any_output()), c, "the answer to Ctrl-PgUp");
      const PtyStep p = c.step(keys::kPgDn, any_output());
      expect(p, c, "the answer to PgDn");
      t.pgdn.push_back(p.ms);
      t.out_pgdn.push_back(p.output);
    }
    for (int i = 0; i < kLasts; ++i) {
      if (above()) expect(c.step(keys::kCtrlPgUp, any_output()), c, "the answer to Ctrl-PgUp");
      const PtyStep p = c.step(keys::kCtrlPgDn, any_output());
      expect(p, c, "the answer to Ctrl-PgDn");
      t.last.push_back(p.ms);
      t.out_last.push_back(p.output);
    }
  }
  if (!s.text.empty()) expect(c.step(keys::kF6, any_output()), c, "the list after F6");
}

double floor_of(const std::vector<std::string>& outputs) {
  // A dozen answers of the step stand for all of them.
  std::vector<std::string> some;
  for (std::size_t i = 0; i < outputs.size() && some.size() < 12; i += 1 + outputs.size() / 12) {
    some.push_back(outputs[i]);
  }
  return median(terminal_floor(some, 5));
}

std::string ratio(double v, double base) {
  if (base <= 0) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2fx", v / base);
  return buf;
}

void measure(int films, const ProgramHome& home) {
  const Catalogue cat = cached_search_catalogue(films);
  if (cat.generated) {
    std::printf("catalogue generated: written in %.1f s; keys and indexes built in %.1f s\n",
                cat.fill_s, cat.build_s);
  }
  std::printf("\n%d films through a pty (the program %s; %s)\n", films, program_path(),
              machine_load().c_str());
  std::fflush(stdout);

  auto child = start_program(home, cat.dir);
  PtyChild& c = *child;
  const PtyStep open = c.step(keys::kEnter, screen_says("PERFORMERS"));
  expect(open, c, "the film table");

  const Search searches[] = {
      {"F5 none", false, "", false, nullptr},
      {"F5 0.1%", false, "Grace Kelly", false, "F5 none"},
      {"F5 0.001%", false, "Ida Lupino", false, "F5 none"},
      {"F5 no film", false, "Nobody At All", true, "F5 none"},
      {"F5 5%", false, "Common Producer", false, "F5 none"},
      {"F4 none", true, "", false, nullptr},
      {"F4 0.1%", true, "zanzibar", false, "F4 none"},
      {"F4 no film", true, "qqqq", true, "F4 none"},
  };
  std::map<std::string, Times> times;
  long hwm_kib = vm_hwm_kib(c.pid());
  for (int round = 0; round < kRounds; ++round) {
    for (const Search& s : searches) {
      run_search(c, s, times[s.name]);
      hwm_kib = std::max(hwm_kib, vm_hwm_kib(c.pid()));
    }
  }
  // Out of the table and the program.
  expect(c.step(keys::kEsc, screen_lacks("PERFORMERS")), c, "the main menu");
  c.send(keys::kEsc);
  const int status = c.finish(30);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the program ended with status %d\n", status);
  }

  std::printf("opening the film table from the menu: %.2f ms, %lld bytes\n", open.ms, open.bytes);
  std::printf("%-12s %-10s %9s %9s %8s %9s %8s %7s\n", "search", "step", "ms", "none ms", "x none",
              "term ms", "x term", "bytes");
  for (const Search& s : searches) {
    Times& t = times[s.name];
    const Times* base = s.base ? &times[s.base] : nullptr;
    struct Row {
      const char* step;
      const std::vector<double>& ms;
      const std::vector<double>* none;
      const std::vector<std::string>& out;
    } rows[] = {{"first page", t.first, base ? &base->first : nullptr, t.out_first},
                {"PgDn", t.pgdn, base ? &base->pgdn : nullptr, t.out_pgdn},
                {"Ctrl-PgDn", t.last, base ? &base->last : nullptr, t.out_last}};
    for (const Row& r : rows) {
      if (r.ms.empty()) {
        std::printf("%-12s %-10s %9s\n", s.name, r.step, s.empty ? "(no list)" : "(1 page)");
        continue;
      }
      const double ms = median(r.ms), floor = floor_of(r.out);
      const double none = r.none ? median(*r.none) : ms;
      long long bytes = 0;
      for (const std::string& o : r.out) bytes += static_cast<long long>(o.size());
      std::printf("%-12s %-10s %9.2f %9.2f %8s %9.3f %8s %7lld\n", s.name, r.step, ms, none,
                  ratio(ms, none).c_str(), floor, ratio(ms, floor).c_str(),
                  bytes / static_cast<long long>(r.out.size()));
    }
    std::fflush(stdout);
  }
  std::printf(
      "(ms: median of %d rounds, from the keys to the last byte of the answer; none: the same "
      "step with a blank search box, every film; term: the same bytes written through a fresh pty "
      "and read back; bytes: the answer's mean size)\n",
      kRounds);
  std::printf("peak memory of the program (VmHWM) while browsing: %.1f MB\n", hwm_kib / 1024.0);
  std::printf("after the run: %s\n", machine_load().c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<int> sizes = sizes_from(argc, argv, {100'000, 1'000'000});
  ProgramHome home;
  std::printf("the film table in the real program on an 80x25 pty (xterm-256color)\n");
  for (int films : sizes) measure(films, home);
  return 0;
}
