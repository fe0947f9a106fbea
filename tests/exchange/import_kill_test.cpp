// Imports killed at random moments: a child process imports 20,000 films
// from CSV into a catalogue that already holds a few, and is killed with
// SIGKILL at a random moment of the import, again and again. After every
// kill the film file opens clean, its keys agree with its records, and it
// holds either none of the import or all of it, every film whole.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/files.h"
#include "data/layouts.h"
#include "data/memory.h"
#include "exchange/verbs.h"
#include "helpers/child_process.h"
#include "helpers/runtime_fixture.h"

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
  auto reset = [&] {
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind("CINETRV.DAT", 0) == 0) fs::remove(e.path());
    fs::copy_file(base, dir / "CINETRV.DAT");
  };
  reset();
  test::KillLane lane{
      .program = kChild,
      .start =
          [&](bool) {
            return test::spawn(kChild, {dir.string(), std::string(kTestOwner), csv.string()});
          },
      // One whole import to learn how long it takes here.
      .check_whole = [&](int st) -> std::string {
        if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) return "the whole import failed";
        long count = 0;
        if (auto e = check(dir, &count); !e.empty()) return "after a whole import: " + e;
        if (count != kBefore + kImported) return "a whole import left " + std::to_string(count);
        reset();
        return "";
      },
      .check_kill = [&](int) -> std::string {
        long count = 0;
        if (auto e = check(dir, &count); !e.empty()) return e;
        if (count == kBefore) {
          ++r.none;
        } else if (count == kBefore + kImported) {
          ++r.all;
          reset();
        } else {
          return "the film file holds " + std::to_string(count - kBefore) + " of the import";
        }
        return "";
      }};
  r.failure = test::run_kill_lane(lane, kills, seed, &r.kills);
  return r;
}

TEST(ImportKill, AKilledImportLeavesNoneOrAllOfItsFilms) {
  ASSERT_TRUE(fs::exists(kChild)) << kChild;
  const fs::path root = test::crash_dir("import-kill");
  const test::RemovedAtEnd cleanup{root};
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
  std::vector<fs::path> dirs;
  for (int i = 0; i < kLanes; ++i) {
    dirs.push_back(root / ("lane" + std::to_string(i)));
    fs::create_directories(dirs.back());
  }
  test::run_lanes(kLanes, [&](int i) {
    results[i] = run_lane(dirs[i], csv, root / "CINETRV.DAT", kKills / kLanes, 11 + i);
  });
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
