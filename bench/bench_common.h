// What the benchmarks share: timing and medians, a scratch directory, the
// services on a scripted terminal, writing films in batches, the generated
// catalogues (the million-film one kept in a cache under /var/tmp, so a
// rerun does not generate it again), the peak memory of a process, and a
// child on a real 80x25 pty (xterm-256color) whose output is read back
// into a screen, so that a step can be timed until the screen it draws has
// arrived.
//
// Every benchmark prints its figures beside a bare baseline measured in
// the same run; these helpers time and drive, they never decide a figure.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "data/film_record.h"
#include "host/clock.h"
#include "host/free_memory.h"
#include "host/printer.h"
#include "host/program_runner.h"
#include "host/records/record_file.h"
#include "host/records/record_store.h"
#include "host/screen.h"
#include "host/scripted_terminal.h"
#include "host/settings.h"
#include "system/runtime.h"

namespace cinetrove::bench {

using Clock = std::chrono::steady_clock;

// The owner identifier every benchmark catalogue is enciphered with.
inline constexpr const char* kOwner = "BENCHOW";

double micros_since(Clock::time_point t0);
double seconds_since(Clock::time_point t0);
double median(std::vector<double> v);
// The mean of v[from], v[from + step], ...; 0 when there is none.
double mean(const std::vector<double>& v, std::size_t from = 0, std::size_t step = 1);

[[noreturn]] void die(const std::string& why);

// "load 3.81 4.86 8.07 on 15 cores": how busy the shared machine was.
std::string machine_load();

// A directory of its own for one run, removed with everything in it when
// the object goes: in /dev/shm when `in_memory` and it is there, else under
// `base` (or the temporary directory).
class ScratchDir {
 public:
  explicit ScratchDir(std::string_view name, bool in_memory = true,
                      const std::filesystem::path& base = {});
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The services a measured run needs: nothing is printed or started.
struct Doubles {
  host::CapturingPrinter printer;
  host::RecordingProgramRunner programs;
  host::FixedFreeMemory free_memory{std::uint64_t{1} << 40};
  host::Settings settings;
  Services services() { return Services{printer, programs, free_memory, settings}; }
};

// The program's runtime over the files in `dir`, on a scripted terminal
// and a manual clock, with the file set made as at start-up.
struct ScriptedRun {
  explicit ScriptedRun(const std::filesystem::path& dir, std::string_view owner = kOwner);
  std::filesystem::path dir;
  host::ManualClock clock;
  host::ScriptedTerminal term{&clock};
  host::RecordStore store;
  host::Screen screen{term, clock};
  Doubles doubles;
  Runtime rt{screen, store, doubles.services()};
};

// The film table as the menu calls it, on these keys typed ahead, under a
// person and a word search ("": none); microseconds to the wait after the
// last key. The screen, the file and the file set are left as before.
double run_film_table(ScriptedRun& run, const std::vector<int>& keys, std::string_view person = "",
                      std::string_view words = "");
// One key's cost: the run with the keys less the run without, by `steps`.
double film_table_per_key(ScriptedRun& run, const std::vector<int>& keys, int steps,
                          std::string_view person = "", std::string_view words = "");

// A step of a table against the bare record-file reads the same step
// needs: each returns microseconds per step.
struct SideBySide {
  const char* name;
  std::function<double()> table_step, bare_step;
  std::vector<double> table, bare;  // one per round
};
// `rounds` rounds of every figure; `bare` runs a bare step (with the read
// cache the table asks for). Both sides read pages the cache already
// holds: the bare step once untimed, then the table and the bare step by
// turns. Prints the medians and their ratio.
void run_side_by_side(std::vector<SideBySide>& figures, int rounds,
                      const std::function<double(const std::function<double()>&)>& bare);

// The mean microseconds of `timed(i)` for i = 0 .. n-1, `untimed(i)`
// (when given) run after each outside the clock.
double timed_mean_us(int n, const std::function<void(int)>& timed,
                     const std::function<void(int)>& untimed = {});

// `n` records forward or backward from where the file stands (fewer at
// an end).
void read_forward(host::RecordFile& f, int n);
void read_backward(host::RecordFile& f, int n);

// The sizes given as arguments, else `defaults`.
std::vector<int> sizes_from(int argc, char** argv, std::vector<int> defaults);

// Adds records to an open, empty file in batches of `per_batch` (one
// transaction each); dies on the first failure.
class BatchWriter {
 public:
  BatchWriter(host::RecordFile& file, int per_batch);
  void add();  // the file's record buffer as it is now
  void finish();

 private:
  host::RecordFile& file_;
  int per_batch_;
  int in_batch_ = 0;
  bool open_ = false;
};

// `bytes` bytes written to `path` in 64 KiB writes: the bare cost of a
// report's output.
void write_bytes(const std::filesystem::path& path, long long bytes);

// Runs `body` in a child process and waits for it; dies when it fails.
// What the child allocates never counts in this process's peak memory,
// nor in that of the children forked later.
void in_child(const std::function<void()>& body);

// Peak resident size in KiB: of this process, and of another one read
// from /proc (VmHWM; -1 when it cannot be read).
long peak_kib_self();
long vm_hwm_kib(pid_t pid);

// ---- catalogues ----------------------------------------------------------------

// The reports' catalogue: `films` films with a line of critique and one to
// three description lines, added in an order unlike title and tape order,
// in one batch, and the six sort orders.
void fill_report_catalogue(const std::filesystem::path& dir, int films);

// The four reports by name, each as the Reports menu runs it.
struct NamedReport {
  const char* name;
  void (*proc)(Runtime&);
};
const std::vector<NamedReport>& all_reports();

// The search catalogue's film i: a title of three words and a number, six
// of the fifteen names from a pool of 16 x 10,000; "Grace Kelly" in 0.1%
// of the films, "Ida Lupino" in 0.001%, "Common Producer" in 5%, the word
// "Zanzibar" in 0.1%.
void make_search_film(data::FlmRecord& f, int i, std::mt19937& rng);

struct Catalogue {
  std::filesystem::path dir;  // holds CINETRV.DAT
  int films = 0;
  bool generated = false;  // by this run (else found in the cache)
  double fill_s = 0, build_s = 0;
};

// The search catalogue of `films` films with its keys and side indexes
// built, in /var/tmp/cinetrove-bench-cache (or $CINETROVE_BENCH_CACHE) under
// a name that holds the generator's version and the size; generated when
// it is not there yet (into a directory of its own, renamed when whole),
// its keys rebuilt when the record files ask for it.
Catalogue cached_search_catalogue(int films);

// ---- a child on a pty -------------------------------------------------------------

// xterm-256color key sequences, as the terminal sends them in keypad mode.
namespace keys {
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kHome = "\x1bOH";
inline constexpr std::string_view kDown = "\x1bOB";
inline constexpr std::string_view kPgDn = "\x1b[6~";
inline constexpr std::string_view kPgUp = "\x1b[5~";
inline constexpr std::string_view kCtrlPgDn = "\x1b[6;5~";
inline constexpr std::string_view kCtrlPgUp = "\x1b[5;5~";
inline constexpr std::string_view kF2 = "\x1bOQ";
inline constexpr std::string_view kF4 = "\x1bOS";
inline constexpr std::string_view kF5 = "\x1b[15~";
inline constexpr std::string_view kF6 = "\x1b[17~";
}  // namespace keys

// What one step cost through the pty.
struct PtyStep {
  double ms = 0;         // from the keys written to the last byte of the answer
  long long bytes = 0;   // the answer's bytes
  bool complete = true;  // the screen showed what was waited for
  std::string output;    // the answer itself (kept for the terminal's floor)
};

// A child on a fresh 80x25 pty, TERM=xterm-256color; what it writes is
// parsed into a screen of 80x25 cells (libvterm).
class PtyChild {
 public:
  using Check = std::function<bool(const PtyChild&)>;

  // The program `argv[0]` with these arguments and extra environment
  // entries ("NAME=value").
  static std::unique_ptr<PtyChild> exec(const std::vector<std::string>& argv,
                                        const std::vector<std::string>& env);
  // `body` in the child (which ends with its return value as exit status).
  static std::unique_ptr<PtyChild> fork(const std::function<int()>& body);
  ~PtyChild();
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  // Writes `keys` to the terminal and reads the answer until `done` holds
  // and then `quiet_ms` pass with no output, or `timeout_s` pass.
  PtyStep step(std::string_view keys, const Check& done, int quiet_ms = 40, double timeout_s = 120);
  // Reads until `done` holds (and is quiet); false after the time-out.
  bool wait_for(const Check& done, double timeout_s = 60, int quiet_ms = 40);
  void send(std::string_view bytes);

  std::string row(int r) const;  // 1-based, the 80 cells' text
  std::string text() const;      // every row, a line each
  bool says(std::string_view text) const;
  pid_t pid() const { return pid_; }
  long long bytes_seen() const { return seen_; }

  // Waits for the child's end (its output read to the end); its status as
  // waitpid gives it.
  int finish(double timeout_s = 60);

 private:
  PtyChild();
  // Reads what is there within `wait_ms`; false at the end of the output.
  bool pump(int wait_ms, Clock::time_point* last_byte, long long* got, std::string* keep);
  void start(const std::function<void()>& in_child);

  struct Vt;
  std::unique_ptr<Vt> vt_;
  int master_ = -1;
  pid_t pid_ = -1;
  long long seen_ = 0;
  bool ended_ = false;
  int status_ = 0;
};

// The release program the benchmarks drive: $CINETROVE_PROGRAM, else the
// one built beside them.
const char* program_path();

// A home for the program: settings naming the benchmarks' owner (private,
// as the program wants them), and empty configuration and data homes; the
// environment entries that point the program at them.
struct ProgramHome {
  ProgramHome();
  ScratchDir dir{"pty-home"};
  std::vector<std::string> env;
};

// The program on a pty over the data directory `data`, up at its main menu
// bar (dies, showing the screen, when it does not get there).
std::unique_ptr<PtyChild> start_program(const ProgramHome& home, const std::filesystem::path& data);

// Every check below reads the screen as it is now.
PtyChild::Check screen_says(std::string text);
PtyChild::Check screen_lacks(std::string text);
// Any output at all (for a step that may only ring the bell).
PtyChild::Check any_output();

// Runs `body` in a child on a fresh 80x25 pty whose output is read and
// thrown away; `result` (of `size` bytes) comes back from the child
// through a pipe. Dies when the child fails. The bytes the terminal was
// sent go to `terminal_bytes` when it is given.
void in_pty(const std::function<void(int out)>& body, void* result, std::size_t size,
            long long* terminal_bytes);

// The terminal's own floor for answers like these: a child on a fresh pty
// writes each of `outputs` when asked, and the median of `rounds` times
// from the request to the last byte read (and parsed) is returned for
// each, in milliseconds.
std::vector<double> terminal_floor(const std::vector<std::string>& outputs, int rounds = 5);

}  // namespace cinetrove::bench
