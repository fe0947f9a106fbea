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
// transaction) into a directory under /dev/shm (or $TMPDIR).
//
// Also measured, as the bare read's variants: the read cache at its
// default and at the size RecordFile::buffer() gives a whole-file read.
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "host/clock.h"
#include "host/free_memory.h"
#include "host/keys.h"
#include "host/ncurses_terminal.h"
#include "host/printer.h"
#include "host/program_runner.h"
#include "host/records/record_file.h"
#include "host/screen.h"
#include "host/scripted_terminal.h"
#include "host/settings.h"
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
using SteadyClock = std::chrono::steady_clock;

constexpr const char* kOwner = "BENCHOW";
constexpr const char* kOrder = "2";  // Title, Episode
const char* const kCategories[] = {"Drama", "Comedy", "", "Western", "Mystery", "SciFi", "Musical"};

double seconds_since(SteadyClock::time_point t0) {
  return std::chrono::duration<double>(SteadyClock::now() - t0).count();
}

[[noreturn]] void die(const std::string& why) {
  std::fprintf(stderr, "bench_report_terminal: %s\n", why.c_str());
  std::exit(1);
}

// The services the runs need: nothing is printed or started for real.
struct Doubles {
  host::CapturingPrinter printer;
  host::RecordingProgramRunner programs;
  host::FixedFreeMemory free_memory{std::uint64_t{1} << 40};
  host::Settings settings;
  Services services() { return Services{printer, programs, free_memory, settings}; }
};

// ---- the catalogue ----------------------------------------------------------

void fill(const std::filesystem::path& dir, int films) {
  host::ManualClock clock;
  host::ScriptedTerminal term{&clock};
  host::RecordStore store(dir.string(), kOwner);
  host::Screen screen{term, clock};
  Doubles d;
  Runtime rt{screen, store, d.services()};
  system::C_FILMGR(rt, 0, 0);
  auto& f = rt.files.films();
  auto& F = rt.files.FLM;
  if (!f.create().good()) die("cannot create the film file: " + f.last().text);
  if (!f.begin_batch().good()) die("cannot begin the batch: " + f.last().text);
  char buf[64];
  for (int i = 0; i < films; ++i) {
    F.clear();
    // Added in an order unlike the title order.
    const int n = static_cast<int>((static_cast<long long>(i) * 7919) % films);
    std::snprintf(buf, sizeof buf, "%04d", n / 25 % 10000);
    F.TAPE_NUMBER = buf;
    std::snprintf(buf, sizeof buf, "%05d", (n % 25) * 250);
    F.COUNTER_NUM = buf;
    std::snprintf(buf, sizeof buf, "Film title %07d of the catalogue",
                  static_cast<int>((static_cast<long long>(n) * 31) % films));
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
    if (!f.add().good()) die("cannot add: " + f.last().text);
  }
  if (!f.commit_batch().good()) die("cannot commit the batch: " + f.last().text);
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

long peak_kib() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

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
  fig.peak_kib = peak_kib();
  if (::write(out, &fig, sizeof fig) != sizeof fig) ::_exit(6);
}

struct BareWay {
  const char* name;
  bool buffered;  // the read cache RecordFile::buffer() gives a whole run
};

void run_bare(const std::filesystem::path& dir, long long bytes, BareWay way, int out) {
  Figures fig;
  {
    host::ManualClock clock;
    host::ScriptedTerminal term{&clock};
    host::RecordStore store(dir.string(), kOwner);
    host::Screen screen{term, clock};
    Doubles d;
    Runtime rt{screen, store, d.services()};
    system::C_FILMGR(rt, 0, 0);
    const auto t0 = SteadyClock::now();
    auto& f = rt.files.films();
    if (!f.open().good()) die("cannot open the film file: " + f.last().text);
    const int key = reports::sort_order_key(kOrder);
    if (way.buffered) f.buffer(key, 1.0);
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
    fig.seconds = seconds_since(t0);
    if (n == 0) fig.status = 7;
  }
  fig.peak_kib = peak_kib();
  if (::write(out, &fig, sizeof fig) != sizeof fig) ::_exit(6);
}

// Runs `body` in a child on a fresh 80x25 pty, reading and discarding what
// it sends to the terminal; the figures come back through a pipe.
Figures in_pty(const std::function<void(int out)>& body, long long* terminal_bytes) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) die("pipe");
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) die("forkpty");
  if (pid == 0) {
    ::close(pipe_fds[0]);
    ::setenv("TERM", "xterm-256color", 1);
    body(pipe_fds[1]);
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  long long seen = 0;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n > 0) {
      seen += n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // EIO once the child and its terminal are gone
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  Figures fig;
  const ssize_t got = ::read(pipe_fds[0], &fig, sizeof fig);
  ::close(pipe_fds[0]);
  ::close(master);
  if (got != sizeof fig || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || fig.status != 0) {
    die("a measured run failed (exit " +
        std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ", status " +
        std::to_string(fig.status) + ")");
  }
  if (terminal_bytes) *terminal_bytes = seen;
  return fig;
}

void measure(int films) {
  const char* tmp = std::getenv("TMPDIR");
  const std::filesystem::path base =
      std::filesystem::exists("/dev/shm") ? "/dev/shm" : (tmp ? tmp : "/tmp");
  const auto dir = base / ("cinetrove-bench-report-terminal-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto t_fill = SteadyClock::now();
  fill(dir, films);
  const int rounds = films >= 500'000 ? 2 : 3;
  std::printf("\n%d films (generated in %.1f s, one batch), title order, best of %d\n", films,
              seconds_since(t_fill), rounds);
  std::printf("%-18s %10s %10s %7s %14s %12s %12s\n", "report", "pty s", "bare s", "ratio",
              "terminal bytes", "peak MB", "bare peak MB");
  struct Report {
    const char* name;
    std::function<void(Runtime&)> proc;
  };
  const Report reports_[] = {{"Title list", reports::TTL_LST},
                             {"Tape list", reports::TAPE_LST},
                             {"Category list", reports::CAT_LST},
                             {"Description list", reports::DESC_LST}};
  for (const Report& r : reports_) {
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
  std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::max(1, std::atoi(argv[i])));
  if (sizes.empty()) sizes = {100'000, 1'000'000};
  std::printf("reports on a real terminal through a pty, against a bare read and write\n");
  for (int films : sizes) measure(films);
  return 0;
}
