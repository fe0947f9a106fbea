// The benchmarks' shared helpers (see bench_common.h): timing, scratch
// directories, the scripted runtime, batches, the catalogues and their
// cache, peak memory, and children on a pty read back through libvterm.
#include "bench_common.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "data/film_terms.h"
#include "data/layouts.h"
#include "films/film_table.h"
#include "reports/category_list.h"
#include "reports/description_list.h"
#include "reports/tape_list.h"
#include "reports/title_list.h"
#include "system/file_set.h"

namespace cinetrove::bench {

namespace fs = std::filesystem;

double micros_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Takes its own copy, so sorting leaves the caller's figures in the order they were measured. With
// an even count the upper of the two middle values is returned: {1, 2, 3, 4} gives v[2] = 3, not
// 2.5.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// `step` must be at least 1, or the loop would not advance. With from = 1 and step = 2, {5, 1, 7,
// 3} averages 1 and 3 to 2.
double mean(const std::vector<double>& v, std::size_t from, std::size_t step) {
  double sum = 0;
  int n = 0;
  for (std::size_t i = from; i < v.size(); i += step) {
    sum += v[i];
    ++n;
  }
  return n ? sum / n : 0;
}

// std::exit does not unwind the stack, so the destructors of local objects do not run on this
// path.
void die(const std::string& why) {
  std::fprintf(stderr, "bench: %s\n", why.c_str());
  std::exit(1);
}

std::string machine_load() {
  double l[3] = {0, 0, 0};
  if (::getloadavg(l, 3) != 3) return "load unknown";
  char buf[96];
  std::snprintf(buf, sizeof buf, "load %.2f %.2f %.2f on %ld cores", l[0], l[1], l[2],
                ::sysconf(_SC_NPROCESSORS_ONLN));
  return buf;
}

ScratchDir::ScratchDir(std::string_view name, bool in_memory, const fs::path& base) {
  fs::path root = base;
  // Memory wins over `base` when both are possible. The process id in the name keeps benchmarks
  // running at once apart, but two objects of one name under the same root in one process would
  // share a directory.
  if (in_memory && ::access("/dev/shm", W_OK) == 0) root = "/dev/shm";
  if (root.empty()) root = fs::temp_directory_path();
  path_ = root / ("cinetrove-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
  fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  // The error_code form reports failure without throwing, as a destructor must not throw.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

ScriptedRun::ScriptedRun(const fs::path& d, std::string_view owner)
    : dir(d), store(d.string(), owner) {
  system::C_FILMGR(rt, 0, 0);
}

// The timed call ends by exception: the table keeps asking for keys, and when the queued ones run
// out ScriptExhausted brings control back here. Whatever the table had open at that moment is then
// still open, so it is put back by hand after the clock is read and the next run starts from the
// same state.
double run_film_table(ScriptedRun& run, const std::vector<int>& keys, std::string_view person,
                      std::string_view words) {
  auto& rt = run.rt;
  rt.MEM.VALUE = person;
  rt.MEM.FIND = words;
  // Emptied so that keys saved by an earlier run cannot influence this one.
  rt.MEM.SAVETITLEK.clear();
  rt.MEM.SAVEEPISODEK.clear();
  for (int k : keys) run.term.key(k);
  const auto t0 = Clock::now();
  try {
    films::FilmTbl(rt);
  } catch (const host::ScriptExhausted&) {
  }
  const double t = micros_since(t0);
  while (run.screen.depth() > 0) run.screen.close();
  rt.files.films().release();
  rt.cfm.T_CFM_Proc.clear();
  return t;
}

// Both runs open and draw the table, so the subtraction cancels that cost. With 900 us with keys,
// 500 us without and 4 steps, a key costs 100 us. Noise can make the difference negative, which is
// reported as 0; `steps` must not be 0.
double film_table_per_key(ScriptedRun& run, const std::vector<int>& keys, int steps,
                          std::string_view person, std::string_view words) {
  const double with = run_film_table(run, keys, person, words);
  const double without = run_film_table(run, {}, person, words);
  return std::max(0.0, (with - without) / steps);
}

void run_side_by_side(std::vector<SideBySide>& figures, int rounds,
                      const std::function<double(const std::function<double()>&)>& bare) {
  for (int round = 0; round < rounds; ++round) {
    for (SideBySide& fig : figures) {
      bare(fig.bare_step);
      // Even rounds time the table first and odd rounds the bare step, so that neither side has
      // the benefit of running second in every round.
      if (round % 2 == 0) {
        fig.table.push_back(fig.table_step());
        fig.bare.push_back(bare(fig.bare_step));
      } else {
        fig.bare.push_back(bare(fig.bare_step));
        fig.table.push_back(fig.table_step());
      }
    }
  }
  std::printf("%-12s %12s %12s %8s\n", "step", "table (us)", "bare (us)", "ratio");
  for (const SideBySide& fig : figures) {
    // The ratio is taken between the two medians, not as a median of each round's ratio, so one
    // slow round hardly moves it.
    const double table = median(fig.table), reads = median(fig.bare);
    std::printf("%-12s %12.1f %12.1f %8.2f\n", fig.name, table, reads, table / reads);
  }
}

double timed_mean_us(int n, const std::function<void(int)>& timed,
                     const std::function<void(int)>& untimed) {
  double t = 0;
  for (int i = 0; i < n; ++i) {
    const auto t0 = Clock::now();
    timed(i);
    t += micros_since(t0);
    if (untimed) untimed(i);
  }
  return n > 0 ? t / n : 0;
}

void read_forward(host::RecordFile& f, int n) {
  for (int i = 0; i < n && f.next().good(); ++i) {
  }
}

void read_backward(host::RecordFile& f, int n) {
  for (int i = 0; i < n && f.previous().good(); ++i) {
  }
}

std::vector<int> sizes_from(int argc, char** argv, std::vector<int> defaults) {
  std::vector<int> sizes;
  // atoi gives 0 for text that is not a number, so such an argument, like 0 or a negative one,
  // becomes size 1.
  for (int i = 1; i < argc; ++i) sizes.push_back(std::max(1, std::atoi(argv[i])));
  return sizes.empty() ? defaults : sizes;
}

BatchWriter::BatchWriter(host::RecordFile& file, int per_batch)
    : file_(file), per_batch_(per_batch) {}

// A batch is begun by the first add that needs one, so no empty transaction is opened. With
// per_batch = 3, seven adds commit after the third and the sixth and leave the seventh pending.
// The caller must then call finish(), as no destructor commits it.
void BatchWriter::add() {
  if (!open_) {
    if (!file_.begin_batch().good()) die("cannot begin a batch: " + file_.last().text);
    open_ = true;
  }
  if (!file_.add().good()) die("cannot add: " + file_.last().text);
  if (++in_batch_ == per_batch_) finish();
}

void BatchWriter::finish() {
  if (!open_) return;
  if (!file_.commit_batch().good()) die("cannot commit a batch: " + file_.last().text);
  open_ = false;
  in_batch_ = 0;
}

void write_bytes(const fs::path& path, long long bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) die("cannot write " + path.string());
  const std::string chunk(64 * 1024, 'x');
  for (long long left = bytes; left > 0;) {
    const auto w =
        static_cast<std::size_t>(std::min<long long>(left, static_cast<long long>(chunk.size())));
    if (::write(fd, chunk.data(), w) < 0) break;
    left -= static_cast<long long>(w);
  }
  ::close(fd);
}

void in_child(const std::function<void()>& body) {
  // Text still in the buffer would be copied by fork and printed by both processes.
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid < 0) die("fork");
  if (pid == 0) {
    body();
    // _exit does not flush stdio, so the child's output is flushed by hand. Leaving by _exit also
    // keeps the child from running exit handlers and destructors that belong to the parent, such
    // as the removal of a scratch directory.
    std::fflush(stdout);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A die() inside the child exits with 1, and a child killed by a signal fails WIFEXITED, so both
  // end the parent too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) die("a child process failed");
}

long peak_kib_self() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

long vm_hwm_kib(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    // The prefix is 6 characters long; atol skips the blanks after it and stops at the unit.
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// ---- catalogues --------------------------------------------------------------------

namespace {
// fill_report_catalogue() picks from these with n % 7, so the number of entries and that modulus
// must change together.
const char* const kCategories[] = {"Drama", "Comedy", "", "Western", "Mystery", "SciFi", "Musical"};
// The size of this pool and of kWords enters the modulus of each draw, so changing either changes
// the generated films and calls for a new kSearchCatalogueVersion.
const char* const kFirst[] = {"John",   "Mary", "Peter", "Anne",  "James", "Grace",
                              "Paul",   "Ruth", "Henry", "Alice", "Jean",  "Carlo",
                              "Ingrid", "Omar", "Lena",  "Yuki"};
const char* const kWords[] = {"night",  "train",  "love",  "war",    "city",   "dark",
                              "river",  "king",   "house", "blue",   "summer", "winter",
                              "red",    "island", "last",  "song",   "road",   "star",
                              "secret", "garden", "storm", "silver", "moon",   "dream"};

// Changes whenever make_search_film() or the way the file is written
// changes, so that a cached catalogue of another make is never used.
constexpr int kSearchCatalogueVersion = 1;
}  // namespace

void fill_report_catalogue(const fs::path& dir, int films) {
  ScriptedRun run(dir);
  auto& f = run.rt.files.films();
  auto& F = run.rt.files.FLM;
  if (!f.create().good()) die("cannot create the film file: " + f.last().text);
  BatchWriter batch(f, films);
  char buf[64];
  // n visits the films in scattered order: with films = 1000, i = 0, 1, 2 give n = 0, 919, 838. As
  // 7919 is prime, each n comes exactly once unless `films` is a multiple of it. The product is
  // formed in long long because it would leave the range of int from about i = 271,000.
  for (int i = 0; i < films; ++i) {
    // One buffer serves all the films, and the episode is set for a third of them; without the
    // clear it would carry over to the next film.
    F.clear();
    // Added in an order unlike the title and the tape orders.
    const int n = static_cast<int>((static_cast<long long>(i) * 7919) % films);
    // Each tape holds 25 films, 250 counter units apart: n = 60 goes on tape "0002" at counter
    // "02500". Tape numbers start again from 0000 after 250,000 films.
    std::snprintf(buf, sizeof buf, "%04d", n / 25 % 10000);
    F.TAPE_NUMBER = buf;
    std::snprintf(buf, sizeof buf, "%05d", (n % 25) * 250);
    F.COUNTER_NUM = buf;
    // The title number is scattered a second time, so title order differs from tape order: with
    // films = 1000, n = 60 gets 1860 % 1000 = 860. Titles stay distinct unless `films` is a
    // multiple of 31.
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
    // A description line takes 65 characters, so offset 130 starts the third line and the second
    // stays blank.
    if (n % 4 == 0) memo.replace(65 * 2, 30, "A third line of the description");
    F.DESCRIPTION = memo;
    batch.add();
  }
  // The batch size equals the number of films, so the last add has already committed and this call
  // finds nothing open.
  batch.finish();
  f.close();

  auto& sorts = run.rt.files.sorts();
  sorts.create();
  const char* const orders[][2] = {{"1", "Tape Number, Counter"}, {"2", "Title, Episode"},
                                   {"3", "Category, Title"},      {"4", "Rating, Title"},
                                   {"5", "Rating, Category"},     {"6", "Category, Rating"}};
  for (const auto& [order, description] : orders) {
    run.rt.files.SOR.clear();
    run.rt.files.SOR.SORT_ORDER = order;
    run.rt.files.SOR.DESCRIPTION = description;
    sorts.add();
  }
  sorts.close();
}

const std::vector<NamedReport>& all_reports() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const std::vector<NamedReport> reports = {{"Title list", reports::TTL_LST},
                                                   {"Tape list", reports::TAPE_LST},
                                                   {"Category list", reports::CAT_LST},
                                                   {"Description list", reports::DESC_LST}};
  return reports;
}

// Each film takes the same 19 draws from `rng`, whether or not a rare name is planted, so the
// planted values do not shift later films. Film i still depends on the draws before it: to get the
// same catalogue again, start from the same seed and make the films in order from 0.
void make_search_film(data::FlmRecord& f, int i, std::mt19937& rng) {
  f.clear();
  auto word = [&] { return std::string(kWords[rng() % std::size(kWords)]); };
  f.MAIN_TITLE = word() + " " + word() + " " + word() + " " + std::to_string(i);
  char tape[8];
  // Tape and counter together are unique: i = 25,003 gets tape "5003" and counter "2".
  std::snprintf(tape, sizeof tape, "%4d", i % 10'000);
  f.TAPE_NUMBER = tape;
  f.COUNTER_NUM = std::to_string(i / 10'000);
  f.CATAGORY = "Drama";
  f.RECORD_SOURC = "HBO";
  // Fills every second entry of the name field list, indexes 0 to 10.
  for (std::size_t n = 0; n < 6; ++n) {
    data::Str(f.raw, data::kFilmNameFields[n * 2]) =
        std::string(kFirst[rng() % std::size(kFirst)]) + " Name" + std::to_string(rng() % 10'000);
  }
  // The planted names come after the random ones, which could otherwise overwrite them. A million
  // films hold 1,000 of this name, 10 of the next and 50,000 of the third; fewer than 12 films
  // hold no "Ida Lupino" at all.
  if (i % 1000 == 7) f.LEAD_ACTRS_1 = "Grace Kelly";  // 0.1%
  if (i % 100'000 == 11) f.DIRECTOR = "Ida Lupino";   // 0.001%
  if (i % 20 == 3) f.PRODUCER = "Common Producer";    // 5%
  f.CRITIQUES = word() + " and " + word();
  if (i % 1000 == 500) f.AWARDS = "Zanzibar Prize";  // the word in 0.1%
  f.DESCRIPTION = "A " + word() + " film about the " + word() + ".";
}

namespace {

// The films written through batches into a file without side indexes,
// which then opens asking for its keys to be rebuilt: the build makes the
// names and words indexes (an older catalogue gets them the same way).
void generate_search_catalogue(const fs::path& dir, int films, Catalogue& c) {
  host::RecordStore store(dir.string(), kOwner);
  {
    host::FileLayout plain = data::films_layout();
    // Without side indexes in the layout, the adds do not have to keep them up to date, and fill_s
    // and build_s measure separate work.
    plain.side_indexes.clear();
    data::FlmRecord FLM;
    host::RecordFile f(store, plain, FLM.raw, FLM.memo);
    const auto t0 = Clock::now();
    if (!f.create().good()) die("cannot create: " + f.last().text);
    BatchWriter batch(f, 20'000);
    // The fixed seed makes each generation of a given size draw the same films, so figures from
    // different runs can be compared.
    std::mt19937 rng(1954);
    for (int i = 0; i < films; ++i) {
      make_search_film(FLM, i, rng);
      batch.add();
    }
    batch.finish();
    f.close();
    c.fill_s = seconds_since(t0);
  }
  data::FlmRecord FLM;
  host::RecordFile f(store, data::films_layout(), FLM.raw, FLM.memo);
  const auto t0 = Clock::now();
  // Here success is the kRebuildKeys code, not good(): it shows that the file was recognised as
  // lacking the full layout's indexes. Both statuses are checked after the clock is read, and
  // build_s includes the open.
  const host::Status opened = f.open();
  const host::Status built = f.build();
  c.build_s = seconds_since(t0);
  if (opened.code != host::err::kRebuildKeys || !built.good()) {
    die("the indexes were not built: " + opened.text + " / " + built.text);
  }
  f.close();
}

}  // namespace

Catalogue cached_search_catalogue(int films) {
  const char* env = std::getenv("CINETROVE_BENCH_CACHE");
  const fs::path cache = env && *env ? fs::path(env) : fs::path("/var/tmp/cinetrove-bench-cache");
  fs::create_directories(cache);
  Catalogue c;
  c.films = films;
  c.dir =
      cache / ("search-v" + std::to_string(kSearchCatalogueVersion) + "-" + std::to_string(films));
  // One generator at a time: a second benchmark waits and then finds it.
  const std::string lock_path = (cache / ".lock").string();
  // The lock is held through generating or rebuilding, so no other benchmark using this function
  // sees either half done. The kernel drops it if the process dies.
  const int lock = ::open(lock_path.c_str(), O_RDWR | O_CREAT, 0644);
  if (lock < 0 || ::flock(lock, LOCK_EX) != 0) die("cannot lock " + lock_path);
  // The data file's presence is enough to show a whole catalogue, because the directory gets this
  // name only after generation has finished.
  if (!fs::exists(c.dir / "CINETRV.DAT")) {
    const fs::path making = c.dir.string() + ".making";
    std::error_code ec;
    // Clears what an interrupted run left behind; holding the lock means that no other generator
    // is still writing there.
    fs::remove_all(making, ec);
    fs::create_directories(making);
    std::printf("generating %d films into %s (once; kept for later runs)\n", films, c.dir.c_str());
    std::fflush(stdout);
    generate_search_catalogue(making, films, c);
    // Both names lie in the cache directory, hence on one file system, so the catalogue appears
    // under its final name in one step.
    fs::rename(making, c.dir);
    c.generated = true;
  } else {
    // A catalogue made before a change of the keys: rebuilt in place, once.
    host::RecordStore store(c.dir.string(), kOwner);
    data::FlmRecord FLM;
    host::RecordFile f(store, data::films_layout(), FLM.raw, FLM.memo);
    const host::Status opened = f.open();
    if (opened.code == host::err::kRebuildKeys) {
      std::printf("rebuilding the keys of the cached catalogue\n");
      std::fflush(stdout);
      const auto t0 = Clock::now();
      if (!f.build().good()) die("cannot rebuild the cached catalogue: " + f.last().text);
      // Only the build is timed here; the open came before t0.
      c.build_s = seconds_since(t0);
    } else if (!opened.good()) {
      die("the cached catalogue " + c.dir.string() + " does not open: " + opened.text);
    }
    f.close();
  }
  ::flock(lock, LOCK_UN);
  ::close(lock);
  return c;
}

// ---- a child on a pty -----------------------------------------------------------------

struct PtyChild::Vt {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  Vt() {
    // Rows come first, then columns; they must match the window size given to forkpty, or the
    // child would draw for another screen than the one parsed.
    vt = vterm_new(25, 80);
    vterm_set_utf8(vt, 1);
    screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
  }
  ~Vt() { vterm_free(vt); }
  void feed(const char* bytes, std::size_t n) { vterm_input_write(vt, bytes, n); }
};

PtyChild::PtyChild() : vt_(std::make_unique<Vt>()) {}

PtyChild::~PtyChild() {
  // Once ended_ is set the child has been reaped and its id may belong to another process, so it
  // must not be signalled or waited for again.
  if (pid_ > 0 && !ended_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
}

void PtyChild::start(const std::function<void()>& in_child) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  std::fflush(stdout);
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) die("forkpty");
  if (pid_ == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    // Returns only when exec failed, since fork()'s body leaves through _exit itself. 127 is the
    // shell's usual status for a command that could not be run.
    in_child();
    ::_exit(127);
  }
}

std::unique_ptr<PtyChild> PtyChild::exec(const std::vector<std::string>& argv,
                                         const std::vector<std::string>& env) {
  std::unique_ptr<PtyChild> c(new PtyChild);
  c->start([&] {
    // putenv keeps the pointer rather than a copy; the strings live in the child's copy of the
    // caller's memory until execv replaces it.
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    // Standard error is the pty here, so the message shows up on the parent's parsed screen.
    std::fprintf(stderr, "cannot start %s: %s\n", args[0], std::strerror(errno));
  });
  return c;
}

std::unique_ptr<PtyChild> PtyChild::fork(const std::function<int()>& body) {
  std::unique_ptr<PtyChild> c(new PtyChild);
  c->start([&] { ::_exit(body()); });
  return c;
}

// True means only that the output has not ended: a time-out or an interrupted call returns true
// with no bytes read. Callers therefore need their own deadline and must look at `got` to see
// whether something arrived.
bool PtyChild::pump(int wait_ms, Clock::time_point* last_byte, long long* got, std::string* keep) {
  if (ended_) return false;
  pollfd p{master_, POLLIN, 0};
  const int r = ::poll(&p, 1, wait_ms);
  if (r < 0 && errno == EINTR) return true;
  if (r <= 0) return true;
  char buf[65536];
  const ssize_t n = ::read(master_, buf, sizeof buf);
  if (n > 0) {
    // Stamped before the chunk is parsed, so a step's time leaves out parsing its last chunk but
    // includes parsing the earlier ones.
    if (last_byte) *last_byte = Clock::now();
    vt_->feed(buf, static_cast<std::size_t>(n));
    seen_ += n;
    if (got) *got += n;
    if (keep) keep->append(buf, static_cast<std::size_t>(n));
    return true;
  }
  if (n < 0 && errno == EINTR) return true;
  ended_ = true;  // EIO once the child and its terminal are gone
  ::waitpid(pid_, &status_, 0);
  return false;
}

// The pty may take only part of the bytes, so the rest is offered again until none is left.
void PtyChild::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) die("cannot write to the pty");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

PtyStep PtyChild::step(std::string_view keys, const Check& done, int quiet_ms, double timeout_s) {
  PtyStep s;
  const auto t0 = Clock::now();
  Clock::time_point last = t0;
  send(keys);
  bool held = false;
  // The loop has two states. Until `done` holds it reads in waits of at most 20 ms and checks
  // again after each; once it holds, it waits for quiet.
  while (seconds_since(t0) < timeout_s) {
    if (!held) {
      // A step's answer is at least one byte (a key may only ring the bell).
      held = (s.bytes > 0 || keys.empty()) && done(*this);
      if (!held) {
        if (!pump(20, &last, &s.bytes, &s.output)) break;
        continue;
      }
    }
    // Held: read on until the terminal has been quiet for quiet_ms.
    const auto before = s.bytes;
    if (!pump(quiet_ms, &last, &s.bytes, &s.output)) break;
    // An interrupted poll also returns without bytes, so the elapsed time is checked as well
    // before the terminal counts as quiet.
    if (s.bytes == before &&
        std::chrono::duration<double, std::milli>(Clock::now() - last).count() >= quiet_ms) {
      break;
    }
    // Later output can undo what was waited for, as when a screen is redrawn; the loop then goes
    // back to waiting for `done`.
    held = done(*this);
  }
  s.complete = held;
  // Measured to the last byte, so the quiet wait is not charged: an answer ending at 12 ms with
  // quiet_ms = 40 gives 12. With no answer it is 0.
  s.ms = std::chrono::duration<double, std::milli>(last - t0).count();
  if (std::getenv("CINETROVE_BENCH_TRACE")) {
    std::string shown;
    for (char k : keys) shown += k == '\x1b' ? std::string("ESC") : std::string(1, k);
    std::fprintf(stderr, "--- keys %s: %.2f ms, %lld bytes%s\n%s", shown.c_str(), s.ms, s.bytes,
                 held ? "" : " (not complete)", text().c_str());
  }
  return s;
}

bool PtyChild::wait_for(const Check& done, double timeout_s, int quiet_ms) {
  return step("", done, quiet_ms, timeout_s).complete;
}

std::string PtyChild::row(int r) const {
  // The rectangle's ends are exclusive and count from 0, so row 1 is rows 0 to 1, columns 0 to 80.
  VTermRect rect{r - 1, r, 0, 80};
  char buf[80 * 4 + 1];
  const std::size_t n = vterm_screen_get_text(vt_->screen, buf, sizeof buf - 1, rect);
  return std::string(buf, n);
}

std::string PtyChild::text() const {
  std::string all;
  for (int r = 1; r <= 25; ++r) all += row(r) + "\n";
  return all;
}

// The rows are joined with newlines, so text that wraps from one row to the next is not found.
bool PtyChild::says(std::string_view t) const { return text().find(t) != std::string::npos; }

// Reading goes on while waiting because a child blocked on a full terminal could not exit. A child
// that outlasts the time is killed, and -1 is returned in place of a wait status.
int PtyChild::finish(double timeout_s) {
  const auto t0 = Clock::now();
  while (!ended_ && seconds_since(t0) < timeout_s) pump(50, nullptr, nullptr, nullptr);
  if (!ended_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status_, 0);
    ended_ = true;
    return -1;
  }
  return status_;
}

const char* program_path() {
  const char* p = std::getenv("CINETROVE_PROGRAM");
  return p && *p ? p : CINETROVE_PROGRAM;
}

ProgramHome::ProgramHome() {
  const fs::path config = dir.path() / "config";
  const fs::path data_home = dir.path() / "home" / ".local" / "share";
  fs::create_directories(config / "cinetrove");
  fs::create_directories(data_home);
  const fs::path settings = config / "cinetrove" / "settings";
  // The stream is a temporary, closed at the end of this statement, so the contents are on file
  // before the permissions are narrowed.
  std::ofstream(settings) << "owner = " << kOwner << "\n";
  ::chmod(settings.c_str(), 0600);
  ::chmod((config / "cinetrove").c_str(), 0700);
  env = {"HOME=" + (dir.path() / "home").string(), "XDG_CONFIG_HOME=" + config.string(),
         "XDG_DATA_HOME=" + data_home.string(), "LC_ALL=C.UTF-8"};
}

std::unique_ptr<PtyChild> start_program(const ProgramHome& home, const fs::path& data) {
  if (::access(program_path(), X_OK) != 0) {
    die(std::string("the program is not built: ") + program_path());
  }
  auto child = PtyChild::exec({program_path(), "--data", data.string()}, home.env);
  if (!child->wait_for(screen_says("Utilities"), 120)) {
    std::fprintf(stderr, "%s", child->text().c_str());
    die(std::string("the program did not show its main menu: ") + program_path());
  }
  return child;
}

PtyChild::Check screen_says(std::string text) {
  return [t = std::move(text)](const PtyChild& c) { return c.says(t); };
}

PtyChild::Check screen_lacks(std::string text) {
  // Also holds on a blank screen, so it says nothing about whether a new screen has been drawn.
  return [t = std::move(text)](const PtyChild& c) { return !c.says(t); };
}

PtyChild::Check any_output() {
  // Can be constant because step() itself asks for at least one byte after keys were sent.
  return [](const PtyChild&) { return true; };
}

void in_pty(const std::function<void(int out)>& body, void* result, std::size_t size,
            long long* terminal_bytes) {
  int pipe_fds[2];
  // The result has a channel of its own, apart from the terminal's output. The parent closes its
  // copy of the write end, so a child that sends nothing gives an end of file instead of a read
  // that waits for ever.
  if (::pipe(pipe_fds) != 0) die("pipe");
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1;
  std::fflush(stdout);
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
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
  // Read after the child has ended, so the result must fit in the pipe's buffer, or the child
  // would block on writing it. A short result counts as a failure below.
  const ssize_t got = ::read(pipe_fds[0], result, size);
  ::close(pipe_fds[0]);
  ::close(master);
  if (got != static_cast<ssize_t>(size) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    die("a measured run failed (exit " +
        std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
  }
  if (terminal_bytes) *terminal_bytes = seen;
}

std::vector<double> terminal_floor(const std::vector<std::string>& outputs, int rounds) {
  std::vector<double> floors;
  if (outputs.empty()) return floors;
  // The child answers a request (one byte: the output's number, mod 256,
  // since requests come in order) with that output, on its raw terminal.
  auto child = PtyChild::fork([&outputs] {
    // Raw mode keeps the terminal from turning each newline into two bytes, which would upset the
    // parent's byte count, and from echoing requests or holding them until a line ends.
    termios t{};
    ::tcgetattr(0, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(0, TCSANOW, &t);
    if (::write(1, "R", 1) != 1) return 1;  // ready: requests come through raw
    std::size_t next = 0;
    unsigned char c = 0;
    while (::read(0, &c, 1) == 1) {
      // 0xFF ends the child; other values are not looked at, and the output is chosen by counting
      // requests. The parent must therefore ask in the order of `outputs`, one full pass after
      // another.
      if (c == 0xFF) return 0;
      const std::string& o = outputs[next % outputs.size()];
      ++next;
      for (std::size_t at = 0; at < o.size();) {
        const ssize_t n = ::write(1, o.data() + at, o.size() - at);
        if (n <= 0) return 1;
        at += static_cast<std::size_t>(n);
      }
    }
    return 0;
  });
  if (!child->wait_for([](const PtyChild& c) { return c.bytes_seen() > 0; }, 10, 0)) {
    die("the terminal's floor: the child did not start");
  }
  std::vector<std::vector<double>> times(outputs.size());
  for (int r = -1; r < rounds; ++r) {  // round -1 warms up, untimed
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      const long long want = static_cast<long long>(outputs[i].size());
      // Taken before the request, so the check counts this answer's bytes alone. Outputs must not
      // be empty, since step() waits for at least one byte.
      const long long start = child->bytes_seen();
      PtyStep s = child->step(
          "x", [&](const PtyChild& c) { return c.bytes_seen() - start >= want; }, 0, 30);
      if (!s.complete) die("the terminal's floor: an answer did not arrive whole");
      if (r >= 0) times[i].push_back(s.ms);
    }
  }
  child->send("\xff");
  child->finish(10);
  for (auto& t : times) floors.push_back(median(t));
  return floors;
}

}  // namespace cinetrove::bench
