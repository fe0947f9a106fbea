// The four reports (Title, Tape, Category and Description list) in title
// order, each run on a real ncurses terminal in a pty (80x25,
// xterm-256color) whose output this program reads and throws away, at
// 100,000 and 1,000,000 films (or the sizes given as arguments). Beside
// each, measured in the same run: a bare baseline that reads the same
// records in the same order through the record-file service and writes
// the same number of bytes to a file in 64 KiB writes, with no terminal at
// all. Printed: seconds, the ratio, the bytes the terminal was sent and
// the peak memory of the run.
//
// The report runs whole, set-up form and destination dialog included (the
// keys typed ahead through the terminal), in a child process that owns the
// pty as its terminal; its figures come back through a pipe.
//
// The films are generated with one batch of the record-file service (one
// transaction) into a directory under /dev/shm (or $TMPDIR), in a child
// process of its own, so that the measured runs do not carry its memory.
//
// Also measured, as the bare read's variants: the read cache at its
// default and at the size RecordFile::buffer() gives a whole-file read.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench_common.h"
#include "data/layouts.h"
#include "host/clock.h"
#include "host/keys.h"
#include "host/ncurses_terminal.h"
#include "host/records/record_file.h"
#include "host/screen.h"
#include "host/terminal.h"
#include "reports/report_setup.h"
#include "system/file_set.h"
#include "system/runtime.h"

namespace {

using namespace cinetrove;
using namespace cinetrove::bench;
using SteadyClock = Clock;

constexpr const char* kOrder = "2";  // Title, Episode

// ---- the child's terminal ---------------------------------------------------

// The real terminal, with the keys of the set-up typed ahead: they come
// first, then whatever the terminal delivers. A wait for ever with no key
// left would hang the benchmark, so it ends the child instead.
class TypedAheadTerminal final : public host::Terminal {
 public:
  TypedAheadTerminal(host::NcursesTerminal& real, std::deque<int> keys)
      : real_(real), keys_(std::move(keys)) {}
  void present(const host::Grid& grid, const host::Cursor& cursor) override {
    real_.present(grid, cursor);
  }
  std::optional<int> read_key(int timeout_ms) override {
    if (!keys_.empty()) {
      const int k = keys_.front();
      keys_.pop_front();
      return k;
    }
    if (timeout_ms < 0) {
      std::fprintf(stderr, "the report waited for a key the script does not hold\n");
      ::_exit(3);
    }
    return real_.read_key(timeout_ms);
  }
  void beep() override {}
  bool monochrome() const override { return real_.monochrome(); }
  void suspend() override { real_.suspend(); }
  void resume() override { real_.resume(); }
  bool empty() const { return keys_.empty(); }

 private:
  host::NcursesTerminal& real_;
  std::deque<int> keys_;
};

// The set-up form on "Title, Episode" (sixth in the alphabetical pick
// list), then a file as the destination.
std::deque<int> setup_keys() {
  std::deque<int> k{key::Enter, key::CtrlPgUp};
  for (int i = 0; i < 5; ++i) k.push_back(key::Down);
  k.insert(k.end(), {key::Enter, key::End, key::Enter});
  for (char c : std::string("bench.txt")) k.push_back(static_cast<unsigned char>(c));
  k.insert(k.end(), {key::Enter, key::Enter});
  return k;
}

struct Figures {
  double seconds = 0;
  long long report_bytes = 0;
  long peak_kib = 0;
  int status = 0;
};

void run_report(const std::filesystem::path& dir, const std::function<void(Runtime&)>& proc,
                int out) {
  Figures fig;
  {
    host::SystemClock clock;
    host::NcursesTerminal real;
    TypedAheadTerminal term(real, setup_keys());
    host::RecordStore store(dir.string(), kOwner);
    host::Screen screen{term, clock};
    Doubles d;
    Runtime rt{screen, store, d.services()};
    system::C_FILMGR(rt, 0, 0);
    std::filesystem::remove(dir / "bench.txt");
    const auto t0 = SteadyClock::now();
    proc(rt);
    fig.seconds = seconds_since(t0);
    if (!term.empty()) fig.status = 4;
  }
  std::error_code ec;
  fig.report_bytes = static_cast<long long>(std::filesystem::file_size(dir / "bench.txt", ec));
  if (ec) fig.status = 5;
  fig.peak_kib = peak_kib_self();
  if (::write(out, &fig, sizeof fig) != sizeof fig) ::_exit(6);
}

struct BareWay {
  const char* name;
  bool buffered;  // the read cache RecordFile::buffer() gives a whole run
};

void run_bare(const std::filesystem::path& dir, long long bytes, BareWay way, int out) {
  Figures fig;
  {
    ScriptedRun run(dir);
    const auto t0 = SteadyClock::now();
    auto& f = run.rt.files.films();
    if (!f.open().good()) die("cannot open the film file: " + f.last().text);
    const int key = reports::sort_order_key(kOrder);
    if (way.buffered) f.buffer(key, 1.0);
    f.set(key);
    long long n = 0;
    while (!f.eof() && f.next().good()) ++n;
    f.close();
    write_bytes(dir / "bare.txt", bytes);
    fig.seconds = seconds_since(t0);
    if (n == 0) fig.status = 7;
  }
  fig.peak_kib = peak_kib_self();
  if (::write(out, &fig, sizeof fig) != sizeof fig) ::_exit(6);
}

// `body` in a child on a fresh 80x25 pty (bench_common.h), its figures
// back through a pipe.
Figures in_pty(const std::function<void(int out)>& body, long long* terminal_bytes) {
  Figures fig;
  bench::in_pty(body, &fig, sizeof fig, terminal_bytes);
  if (fig.status != 0) die("a measured run failed (status " + std::to_string(fig.status) + ")");
  return fig;
}

void measure(int films) {
  ScratchDir scratch("report-terminal");
  const auto& dir = scratch.path();
  const auto t_fill = SteadyClock::now();
  // In a child, so that the runs forked below do not carry its memory.
  in_child([&] { fill_report_catalogue(dir, films); });
  const int rounds = films >= 500'000 ? 2 : 3;
  std::printf("\n%d films (generated in %.1f s, one batch; %s), title order, best of %d\n", films,
              seconds_since(t_fill), machine_load().c_str(), rounds);
  std::printf("%-18s %10s %10s %7s %14s %12s %12s\n", "report", "pty s", "bare s", "ratio",
              "terminal bytes", "peak MB", "bare peak MB");
  for (const NamedReport& r : all_reports()) {
    Figures best_report{1e9}, best_bare{1e9};
    long long terminal = 0;
    for (int round = 0; round < rounds; ++round) {
      long long seen = 0;
      Figures rep = in_pty([&](int out) { run_report(dir, r.proc, out); }, &seen);
      if (rep.seconds < best_report.seconds) {
        best_report = rep;
        terminal = seen;
      }
      Figures bare = in_pty(
          [&](int out) {
            run_bare(dir, rep.report_bytes, {"", false}, out);
          },
          nullptr);
      if (bare.seconds < best_bare.seconds) best_bare = bare;
    }
    std::printf("%-18s %10.3f %10.3f %6.2fx %14lld %12.1f %12.1f\n", r.name, best_report.seconds,
                best_bare.seconds, best_report.seconds / best_bare.seconds, terminal,
                best_report.peak_kib / 1024.0, best_bare.peak_kib / 1024.0);
    std::fflush(stdout);
  }

  // The whole read in title order, the ways it can be done.
  std::printf("%-44s %10s %10s %12s\n", "read in title order, no output", "s", "vs first",
              "peak MB");
  const BareWay ways[] = {{"default cache", false}, {"buffer(key, 1.0) cache", true}};
  double first = 0;
  for (const BareWay& w : ways) {
    Figures best{1e9};
    for (int round = 0; round < rounds; ++round) {
      Figures f = in_pty([&](int out) { run_bare(dir, 0, w, out); }, nullptr);
      if (f.seconds < best.seconds) best = f;
    }
    if (first == 0) first = best.seconds;
    std::printf("%-44s %10.3f %9.2fx %12.1f\n", w.name, best.seconds, best.seconds / first,
                best.peak_kib / 1024.0);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<int> sizes = sizes_from(argc, argv, {100'000, 1'000'000});
  std::printf("reports on a real terminal through a pty, against a bare read and write\n");
  for (int films : sizes) measure(films);
  return 0;
}
