// Re-enciphering killed at random moments: a child process opens a file
// made under the delivered default identifier, which re-enciphers all of
// its pages under the owner's key, and is killed with SIGKILL at a random
// moment of it, again and again. After every kill the file, as the kill
// left it (journal and all), opens under one identifier or the other and is
// whole: every record and every key's count; and the next open with both
// identifiers finishes the job, leaving the file under the owner's key
// alone with nothing set aside.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "helpers/child_process.h"
#include "host/records/record_file.h"
#include "host/records/record_file_fixture.h"

namespace cinetrove::host {
namespace {

namespace fs = std::filesystem;
namespace crash = testing::crash;

constexpr std::string_view kDefault = "CTROVE7";
constexpr std::string_view kOwn = "K7QX2MP";
constexpr int kRecords = 15000;  // about 7 MB: the rekey takes a while
constexpr int kKills = 36;       // in all lanes together
constexpr int kLanes = 4;

const std::string kChild = std::string(CINETROVE_BINARY_DIR) + "/reencipher_child_main";

// "" when the file in dir opens under `owner` alone (no default) and holds
// every record whole, each key as many as the records; else what is wrong.
std::string whole_under(const std::string& dir, std::string_view owner, std::string_view fallback) {
  RecordStore store(dir, owner);
  if (!fallback.empty()) store.set_default_owner(fallback);
  testing::Buffers b(crash::kRecord, crash::kMemo);
  RecordFile file(store, crash::layout(), b.rec_span(), b.memo_span());
  if (Status s = file.open(); !s.good()) return "open: " + s.text;
  std::vector<bool> seen(kRecords + 1, false);
  file.set(RecordFile::kRecordOrder);
  while (!file.eof()) {
    if (Status s = file.next(); !s.good()) return "read: " + s.text;
    std::int64_t id = 0, gen = 0;
    if (!crash::decode(b, id, gen) || id < 1 || id > kRecords || gen != 0 ||
        seen[static_cast<std::size_t>(id)])
      return "record " + std::to_string(file.pointer()) + " is not whole";
    seen[static_cast<std::size_t>(id)] = true;
  }
  for (int id = 1; id <= kRecords; ++id)
    if (!seen[static_cast<std::size_t>(id)]) return "record " + std::to_string(id) + " missing";
  for (int key : {crash::KID, crash::KGROUP}) {  // the kept keys
    long n = 0;
    file.set(key);
    while (!file.eof()) {
      if (Status s = file.next(); !s.good()) return "read by key: " + s.text;
      ++n;
    }
    if (n != kRecords) return "key " + std::to_string(key) + " holds " + std::to_string(n);
  }
  if (!file.notice().empty() && file.notice() != RecordFile::kReencipheredNotice)
    return "notice: " + file.notice();
  return "";
}

void copy_dir(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from))
    fs::copy_file(e.path(), to / e.path().filename());
}

std::vector<std::string> names(const fs::path& dir) { return testing::listing(dir.string()); }

struct Lane {
  std::string failure;
  int kills = 0, under_default = 0, under_own = 0, with_journal = 0;
};

// Starts the child on dir and returns once it is about to open the file.
std::unique_ptr<test::Child> start(const fs::path& dir) {
  auto child = std::make_unique<test::Child>(kChild, std::vector<std::string>{dir.string()});
  if (!child->started()) return nullptr;
  child->send(std::string(kOwn));
  child->send(std::string(kDefault));
  if (child->line().value_or("") != "R") return nullptr;
  return child;
}

Lane run_lane(const fs::path& dir, const fs::path& base, int kills, unsigned seed) {
  Lane r;
  auto fail = [&](std::string what) {
    r.failure = "kill " + std::to_string(r.kills) + ": " + what;
    return r;
  };
  const fs::path work = dir / "work", probe = dir / "probe";
  auto reset = [&] {
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy_file(base, work / "CRASH.DAT");
  };
  reset();
  // One whole run to learn how long it takes here.
  std::chrono::steady_clock::time_point t0;
  {
    auto child = start(work);
    if (!child) return fail("cannot start " + kChild);
    t0 = std::chrono::steady_clock::now();
    const std::string said = child->line().value_or("ended");
    if (said != RecordFile::kReencipheredNotice) return fail("a whole run said " + said);
  }
  const auto took =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
  if (auto e = whole_under(work.string(), kOwn, ""); !e.empty()) return fail("whole run: " + e);

  std::mt19937 rng(seed);
  std::uniform_int_distribution<long long> delay(0, took.count());
  for (; r.kills < kills; ++r.kills) {
    reset();
    auto child = start(work);
    if (!child) return fail("cannot start " + kChild);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
    child->kill_now();
    if (fs::exists(work / "CRASH.DAT-journal")) ++r.with_journal;
    // The file as the kill left it opens under one identifier alone, whole
    // (each tried on a copy: a failed try may set a journal aside).
    copy_dir(work, probe);
    const std::string own = whole_under(probe.string(), kOwn, "");
    copy_dir(work, probe);
    const std::string dflt = whole_under(probe.string(), kDefault, "");
    if (own.empty()) {
      ++r.under_own;
    } else if (dflt.empty()) {
      ++r.under_default;
    } else {
      return fail("under the owner's key: " + own + "; under the default: " + dflt);
    }
    // The next open finishes the job.
    if (auto e = whole_under(work.string(), kOwn, kDefault); !e.empty())
      return fail("next open: " + e);
    if (auto e = whole_under(work.string(), kOwn, ""); !e.empty())
      return fail("after the next open: " + e);
    if (names(work) != std::vector<std::string>{"CRASH.DAT"})
      return fail("left beside the file: " + std::to_string(names(work).size() - 1) + " more");
  }
  return r;
}

TEST(ReencipherKill, AKilledRekeyLeavesTheFileWholeUnderOneKeyAndTheNextOpenFinishesIt) {
  ASSERT_TRUE(fs::exists(kChild)) << kChild;
  testing::TempDir root;
  const fs::path base = fs::path(root.path()) / "CRASH.DAT";
  {
    RecordStore store(root.path(), kDefault);
    testing::Buffers b(crash::kRecord, crash::kMemo);
    RecordFile file(store, crash::layout(), b.rec_span(), b.memo_span());
    ASSERT_TRUE(file.create().good());
    ASSERT_TRUE(file.begin_batch().good());
    for (int id = 1; id <= kRecords; ++id) {
      crash::fill(b, id, 0);
      ASSERT_TRUE(file.add().good());
    }
    ASSERT_TRUE(file.commit_batch().good());
    ASSERT_TRUE(file.close().good());
  }
  std::vector<Lane> results(kLanes);
  std::vector<std::thread> lanes;
  for (int i = 0; i < kLanes; ++i) {
    const fs::path dir = fs::path(root.path()) / ("lane" + std::to_string(i));
    fs::create_directories(dir);
    lanes.emplace_back([&, i, dir] {
      results[i] = run_lane(dir, base, kKills / kLanes, 23 + static_cast<unsigned>(i));
    });
  }
  for (auto& t : lanes) t.join();
  int kills = 0, under_default = 0, under_own = 0, with_journal = 0;
  for (int i = 0; i < kLanes; ++i) {
    EXPECT_EQ(results[i].failure, "") << "lane " << i;
    kills += results[i].kills;
    under_default += results[i].under_default;
    under_own += results[i].under_own;
    with_journal += results[i].with_journal;
  }
  EXPECT_EQ(kills, kKills);
  std::printf(
      "%d kills: %d left the file under the default (%d with a journal), %d under the owner's "
      "key\n",
      kills, under_default, with_journal, under_own);
  // The kills fell inside the rekey, not only before or after it.
  EXPECT_GT(with_journal, kKills / 6);
}

}  // namespace
}  // namespace cinetrove::host
