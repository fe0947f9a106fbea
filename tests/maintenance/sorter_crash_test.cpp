// The sorter killed at random moments: a child process sorts a catalogue
// of a few thousand films over and over and is killed with SIGKILL, again
// and again. After every kill each film must be in the film file or in the
// old copy, whole, description included; whenever the old copy is there it
// must hold every film. The next start of the program (the file-set check
// of the film file, as the first procedure that needs it makes it) must
// then put the old copy back by itself and show the whole catalogue, with
// nothing kept aside; then the next child starts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "helpers/child_process.h"
#include "helpers/film_catalogue.h"
#include "helpers/runtime_fixture.h"
#include "helpers/test_services.h"
#include "host/clock.h"
#include "host/free_memory.h"
#include "host/keys.h"
#include "host/records/record_file.h"
#include "host/screen.h"
#include "host/scripted_terminal.h"
#include "maintenance/sorter_fixture.h"
#include "system/file_set.h"
#include "system/runtime.h"

namespace cinetrove::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kCatalogue = 3000;
constexpr int kKills = 120;  // in all lanes together

const std::string kChild = std::string(CINETROVE_BINARY_DIR) + "/sorter_child_main";

// A child started while another lane looks at its files would share, from
// its fork to its exec, the descriptors that lane holds flock() claims
// through, and keep those claims for that moment: the lanes take turns.
std::mutex claims_and_children;

pid_t start_child(const fs::path& dir, bool once) {
  std::lock_guard<std::mutex> turn(claims_and_children);
  std::vector<std::string> args = {dir.string(), std::string(kTestOwner)};
  if (once) args.push_back("once");
  return test::spawn(kChild, args);
}

// The next start: a program on the directory whose first procedure opens
// the film file through CFM_CHECK. Returns the texts it showed.
std::vector<std::string> next_start(const fs::path& dir) {
  std::lock_guard<std::mutex> turn(claims_and_children);
  host::ManualClock clock;
  host::ScriptedTerminal script(&clock);
  RecordingTerminal term(script, clock);
  host::Screen screen(term, clock);
  host::RecordStore store(dir.string(), kTestOwner);
  host::FixedFreeMemory memory(std::uint64_t{1} << 40);
  TestServices doubles;
  Runtime rt(screen, store, Services{doubles.printer, doubles.programs, memory, doubles.settings});
  system::C_FILMGR(rt, 0, 0);
  for (int i = 0; i < 4; ++i) script.key(key::Enter);  // for its messages
  const std::string id = system::CFM_INIT(rt, "Start");
  try {
    system::CFM_CHECK(rt, rt.files.films(), "Cinetrv", id, "Start");
  } catch (const host::ScriptExhausted&) {
    term.messages.push_back("(waited for more keys)");
  }
  system::CFM_EXIT(rt, "Start", id);
  return term.messages;
}

// "" when the films read are each whole and none twice, and (when
// `complete`) every film is there; else what is wrong.
std::string check_films(const std::vector<data::FlmRecord>& films, bool complete) {
  std::vector<bool> seen(kCatalogue, false);
  for (const data::FlmRecord& f : films) {
    auto id = film_id(f);
    if (!id || *id >= kCatalogue) return "a record that is no film of the catalogue";
    if (seen[*id]) return "film " + std::to_string(*id) + " twice";
    if (!film_is_whole(f, *id)) return "film " + std::to_string(*id) + " is not whole";
    seen[*id] = true;
  }
  if (complete) {
    for (std::uint32_t id = 0; id < kCatalogue; ++id) {
      if (!seen[id]) return "film " + std::to_string(id) + " is missing";
    }
  }
  return "";
}

struct LaneResult {
  std::string failure;  // "" when every check held
  int kills = 0, with_old_copy = 0, with_partial_new_file = 0;
};

// After a kill: each film must be in the film file or in the old copy,
// whole; the next start must put the old copy back, say so, and leave the
// whole catalogue in the film file and nothing beside it.
std::string check_after_kill(const fs::path& dir, int status, LaneResult& r) {
  if (!WIFSIGNALED(status))
    return "the child ended by itself with status " + std::to_string(status);
  host::RecordStore store(dir.string(), kTestOwner);
  std::string why;
  const bool old_copy = fs::exists(dir / "OLDFILMS.DAT");
  if (old_copy) {
    ++r.with_old_copy;
    auto old = read_films(store, data::old_films_layout(), &why);
    if (!old) return "the old copy cannot be read: " + why;
    if (auto e = check_films(*old, true); !e.empty()) return "old copy: " + e;
    if (fs::exists(dir / "CINETRV.DAT")) {
      auto partial = read_films(store, data::films_layout(), &why);
      if (!partial) return "the new film file cannot be read: " + why;
      if (auto e = check_films(*partial, false); !e.empty()) return "new film file: " + e;
      // Written in one transaction: nothing of it, or all of it.
      if (!partial->empty() && partial->size() != kCatalogue) {
        return "the new film file holds " + std::to_string(partial->size()) + " films";
      }
      if (partial->size() < kCatalogue) ++r.with_partial_new_file;
    }
  }
  const std::vector<std::string> shown = next_start(dir);
  const std::vector<std::string> told =
      old_copy
          ? std::vector<std::string>{"A sort of CINETRV.DAT was interrupted: its old copy is back"}
          : std::vector<std::string>{};
  if (shown != told) {
    std::string texts;
    for (const std::string& t : shown) texts += " \"" + t + "\"";
    return "the next start showed" + (texts.empty() ? std::string(" nothing") : texts);
  }
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename();
    if (name != "CINETRV.DAT") return "after the next start " + name + " is there";
  }
  auto films = read_films(store, data::films_layout(), &why);
  if (!films) return "the film file cannot be read: " + why;
  if (auto e = check_films(*films, true); !e.empty())
    return "after the next start, film file: " + e;
  return "";
}

// One lane: its own directory with a copy of the catalogue, one whole sort
// to learn how long a sort takes here, then `kills` children killed at
// random moments, each followed by the check and the next start.
LaneResult run_lane(const fs::path& dir, int kills, unsigned seed) {
  LaneResult r;
  test::KillLane lane{.program = kChild,
                      .start = [&](bool whole) { return start_child(dir, whole); },
                      .check_whole = [&](int status) -> std::string {
                        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                          return "the first sort ended with status " + std::to_string(status);
                        }
                        host::RecordStore store(dir.string(), kTestOwner);
                        auto films = read_films(store, data::films_layout());
                        if (!films) return "the sorted film file cannot be read";
                        if (auto e = check_films(*films, true); !e.empty())
                          return "after the first sort: " + e;
                        if (auto e = title_order_fault(*films); !e.empty())
                          return "after the first sort: " + e;
                        return "";
                      },
                      .check_kill = [&](int status) { return check_after_kill(dir, status, r); }};
  r.failure = test::run_kill_lane(lane, kills, seed, &r.kills);
  return r;
}

TEST(SorterCrash, EveryFilmSurvivesAKillAtAnyMoment) {
  ASSERT_TRUE(fs::exists(kChild)) << kChild;
  constexpr int kLanes = 4;
  const fs::path root = test::crash_dir("sorter-crash");
  const test::RemovedAtEnd cleanup{root};
  {
    host::RecordStore store(root.string(), kTestOwner);
    ASSERT_EQ(write_catalogue(store, kCatalogue, 20240611), "");
  }
  std::vector<fs::path> dirs;
  for (int i = 0; i < kLanes; ++i) {
    dirs.push_back(root / ("lane" + std::to_string(i)));
    fs::create_directories(dirs.back());
    fs::copy_file(root / "CINETRV.DAT", dirs.back() / "CINETRV.DAT");
  }

  std::vector<LaneResult> results(kLanes);
  test::run_lanes(kLanes, [&](int i) { results[i] = run_lane(dirs[i], kKills / kLanes, 7 + i); });

  int kills = 0, with_old_copy = 0, with_partial = 0;
  for (int i = 0; i < kLanes; ++i) {
    EXPECT_EQ(results[i].failure, "") << "lane " << i;
    kills += results[i].kills;
    with_old_copy += results[i].with_old_copy;
    with_partial += results[i].with_partial_new_file;
  }
  EXPECT_EQ(kills, kKills);
  std::printf("%d kills: %d with the old copy there, %d of them beside an unfinished new file\n",
              kills, with_old_copy, with_partial);
  // The kills did reach the moments that matter: the records only in the
  // old copy, the new file being written.
  EXPECT_GT(with_old_copy, 0);
  EXPECT_GT(with_partial, 0);
}

}  // namespace
}  // namespace cinetrove::testing
