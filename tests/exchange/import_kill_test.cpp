// Imports killed at random moments: a child process imports 20,000 films
// from CSV into a catalogue that already holds a few, and is killed with
// SIGKILL at a random moment of the import, again and again. After every
// kill the film file opens clean, its keys agree with its records, and it
// holds either none of the import or all of it, every film whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/files.h"
#include "data/layouts.h"
#include "data/memory.h"
#include "exchange/verbs.h"
#include "helpers/runtime_fixture.h"

extern char** environ;

namespace cinetrove::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kImported = 20000;
constexpr int kBefore = 25;  // films the catalogue holds before the import
constexpr int kKills = 52;   // in all lanes together
constexpr int kLanes = 4;

const std::string kChild = std::string(CINETROVE_BINARY_DIR) + "/import_child_main";

std::string film_row(int i) {
  return std::to_string(i % 9000 + 1) + "," + std::to_string(i) + ",Film " + std::to_string(i) +
         ",Drama,PG,1:3" + std::to_string(i % 10) + ",Actor " + std::to_string(i % 500) +
         ",\"Plot of film " + std::to_string(i) + "\"\n";
}

void write_csv(const fs::path& file, int first, int count) {
  std::ofstream out(file);
  out << "Tape,Counter,Title,Genre,Rating,Play Time,Lead Actor 1,Description\n";
  for (int i = first; i < first + count; ++i) out << film_row(i);
}

pid_t start_child(const fs::path& dir, const fs::path& csv) {
  std::vector<std::string> args = {kChild, dir.string(), std::string(kTestOwner), csv.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, kChild.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

int wait_child(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

fs::path crash_dir(const std::string& tag) {
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) {
    fs::path dir = fs::path("/dev/shm") / ("cinetrove-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir, ec);
    if (fs::create_directories(dir, ec)) return dir;
  }
  return fresh_temp_dir(tag);
}

// How many films the file holds, "" or what is wrong: it must open clean,
// read the same films in record order and in title order, and each film
// of the import must be whole.
std::string check(const fs::path& dir, long* count) {
  host::RecordStore store(dir.string(), kTestOwner);
  data::Mem mem;
  data::Files files(store, mem);
  auto& f = files.films();
  host::Status s = f.open();
  if (!s.good()) return "open: " + std::to_string(s.code) + " " + s.text;
  long in_order = 0, by_title = 0;
  f.set();
  while (!f.eof()) {
    if (!(s = f.next()).good()) return "read: " + s.text;
    ++in_order;
    const std::string counter(files.FLM.COUNTER_NUM.trimmed());
    const int i = std::stoi(counter);
    if (files.FLM.MAIN_TITLE.trimmed() != "Film " + std::to_string(i) ||
        files.FLM.DESCRIPTION.trimmed() != "Plot of film " + std::to_string(i))
      return "film " + counter + " is not whole";
  }
  f.set(data::FLM_KTITLE);
  while (!f.eof()) {
    if (!(s = f.next()).good()) return "read by title: " + s.text;
    ++by_title;
  }
  if (in_order != by_title)
    return std::to_string(in_order) + " films, " + std::to_string(by_title) + " by title";
  if (f.records() != in_order) return "the count disagrees with the records";
  *count = in_order;
  return "";
}

struct Lane {
  std::string failure;
  int kills = 0, none = 0, all = 0;
};

Lane run_lane(const fs::path& dir, const fs::path& csv, const fs::path& base, int kills,
              unsigned seed) {
  Lane r;
  auto fail = [&](std::string what) {
    r.failure = "kill " + std::to_string(r.kills) + ": " + what;
    return r;
  };
  auto reset = [&] {
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind("CINETRV.DAT", 0) == 0) fs::remove(e.path());
    fs::copy_file(base, dir / "CINETRV.DAT");
  };
  reset();
  // One whole import to learn how long it takes here.
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t first = start_child(dir, csv);
  if (first <= 0) return fail("cannot start " + kChild);
  const int st = wait_child(first);
  if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) return fail("the whole import failed");
  const auto took =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
  long count = 0;
  if (auto e = check(dir, &count); !e.empty()) return fail("after a whole import: " + e);
  if (count != kBefore + kImported) return fail("a whole import left " + std::to_string(count));
  reset();

  std::mt19937 rng(seed);
  std::uniform_int_distribution<long long> delay(0, took.count() * 11 / 10);
  for (; r.kills < kills; ++r.kills) {
    const pid_t pid = start_child(dir, csv);
    if (pid <= 0) return fail("cannot start " + kChild);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
    ::kill(pid, SIGKILL);
    wait_child(pid);
    if (auto e = check(dir, &count); !e.empty()) return fail(e);
    if (count == kBefore) {
      ++r.none;
    } else if (count == kBefore + kImported) {
      ++r.all;
      reset();
    } else {
      return fail("the film file holds " + std::to_string(count - kBefore) + " of the import");
    }
  }
  return r;
}

TEST(ImportKill, AKilledImportLeavesNoneOrAllOfItsFilms) {
  ASSERT_TRUE(fs::exists(kChild)) << kChild;
  const fs::path root = crash_dir("import-kill");
  struct Cleanup {
    fs::path dir;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  } cleanup{root};
  const fs::path csv = root / "films.csv";
  write_csv(csv, kBefore, kImported);
  {
    write_csv(root / "before.csv", 0, kBefore);
    host::RecordStore store(root.string(), kTestOwner);
    std::FILE* quiet = std::tmpfile();
    ASSERT_EQ(exchange::import_main(store, {(root / "before.csv").string()}, quiet, quiet), 0);
    std::fclose(quiet);
  }
  std::vector<Lane> results(kLanes);
  std::vector<std::thread> lanes;
  for (int i = 0; i < kLanes; ++i) {
    const fs::path dir = root / ("lane" + std::to_string(i));
    fs::create_directories(dir);
    lanes.emplace_back([&, i, dir] {
      results[i] = run_lane(dir, csv, root / "CINETRV.DAT", kKills / kLanes, 11 + i);
    });
  }
  for (auto& t : lanes) t.join();
  int kills = 0, none = 0, all = 0;
  for (int i = 0; i < kLanes; ++i) {
    EXPECT_EQ(results[i].failure, "") << "lane " << i;
    kills += results[i].kills;
    none += results[i].none;
    all += results[i].all;
  }
  EXPECT_EQ(kills, kKills);
  std::printf("%d kills: %d left none of the import, %d all of it\n", kills, none, all);
  // The kills fell inside the import, not only before or after it.
  EXPECT_GT(none, kKills / 4);
}

}  // namespace
}  // namespace cinetrove::testing
