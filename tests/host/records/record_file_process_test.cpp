// Record files between processes: another program holding the file keeps
// this one to reading, and a writer killed at any moment loses nothing it
// had reported done.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "helpers/child_process.h"
#include "host/records/record_file.h"
#include "host/records/record_file_fixture.h"

extern char** environ;

namespace cinetrove::host {
namespace {

using cinetrove::test::Child;
using testing::Buffers;
using testing::TempDir;
namespace crash = testing::crash;

std::string helper(const char* name) { return std::string(CINETROVE_BINARY_DIR) + "/" + name; }

class TwoPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(file.create().good());
    b.put(0, 20, "Ingrid Bergman");
    ASSERT_TRUE(file.add().good());
    ASSERT_TRUE(file.close().good());
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    file.set(0);
    while (!file.eof() && file.next().good()) out.push_back(b.text(0, 20));
    return out;
  }
  TempDir dir;
  RecordStore store{dir.path(), testing::kOwner};
  Buffers b{testing::names::kRecord};
  RecordFile file{store, testing::names::layout(), b.rec_span()};
};

TEST_F(TwoPrograms, AFileHeldByAnotherProgramOpensReadOnlyAndRefusesEveryWrite) {
  Child holder(helper("record_holder_main"), {dir.path()});
  ASSERT_TRUE(holder.started());
  ASSERT_EQ(holder.line().value_or("ended"), "open 0 0");

  ASSERT_TRUE(file.open().good()) << file.last().text;
  EXPECT_TRUE(file.read_only());
  EXPECT_EQ(names(), std::vector<std::string>{"Ingrid Bergman"});
  ASSERT_TRUE(file.get_no(1).good());
  const std::string refused = "read-only: in use elsewhere";
  for (Status s : {file.add(), file.put(), file.del(), file.build(), file.build(0)}) {
    EXPECT_EQ(s.code, err::kOther);
    EXPECT_EQ(s.text, refused);
  }
  // The holder still writes, and this program reads what it wrote.
  holder.send("add Humphrey Bogart");
  ASSERT_EQ(holder.line().value_or("ended"), "add 0");
  EXPECT_EQ(file.records(), 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"Humphrey Bogart", "Ingrid Bergman"}));
  ASSERT_TRUE(file.close().good());
  // Neither can the file be replaced, removed or renamed under the holder.
  for (Status s : {file.create(), file.remove(), file.rename("OldPeople")}) {
    EXPECT_EQ(s.code, err::kOther);
    EXPECT_NE(s.text.find("in use"), std::string::npos) << s.text;
  }
  EXPECT_EQ(testing::listing(dir.path()), std::vector<std::string>{"PEOPLE.DAT"});

  holder.close_input();
  EXPECT_EQ(holder.wait_exit(), 0);
  ASSERT_TRUE(file.open().good());
  EXPECT_FALSE(file.read_only());
  b.put(0, 20, "Claude Rains");
  EXPECT_TRUE(file.add().good());
}

TEST_F(TwoPrograms, ThisProgramHoldingTheFileKeepsTheOtherToReading) {
  ASSERT_TRUE(file.open().good());
  Child reader(helper("record_holder_main"), {dir.path()});
  ASSERT_EQ(reader.line().value_or("ended"), "open 0 1");
  reader.send("add Peter Lorre");
  EXPECT_EQ(reader.line().value_or("ended"), "add 90");
  EXPECT_EQ(file.records(), 1);
}

// A program that dies holding the file leaves no claim behind: there is no
// stale lock to wait for or to clear.
TEST_F(TwoPrograms, AKilledHolderLeavesNoLockBehind) {
  Child holder(helper("record_holder_main"), {dir.path()});
  ASSERT_EQ(holder.line().value_or("ended"), "open 0 0");
  holder.kill_now();
  ASSERT_TRUE(file.open().good());
  EXPECT_FALSE(file.read_only());
}

// What the parent knows of the file from the writer's reports.
struct Expected {
  std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> records;  // id -> (no, gen)
  struct Op {
    char op;
    std::int64_t id, gen;
  };
  std::optional<Op> in_flight;  // begun, not reported done
};

void note(Expected& e, const std::string& line) {
  std::istringstream in(line);
  std::string tag;
  char op = 0;
  std::int64_t id = 0, value = 0;
  in >> tag;
  if (tag == "S") return;
  ASSERT_TRUE(tag == "B" || tag == "E") << "writer said: " << line;
  in >> op >> id >> value;
  if (tag == "B") {
    e.in_flight = Expected::Op{op, id, value};
    return;
  }
  switch (op) {
    case 'A':
      e.records[id] = {value, 0};
      break;
    case 'P':
      e.records[id].second = value;
      break;
    case 'D':
      e.records.erase(id);
      break;
    default:
      break;
  }
  e.in_flight.reset();
}

// Checks the file against the reports and returns what it holds.
std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> check(RecordStore& store,
                                                                    const Expected& e, int round) {
  Buffers b(crash::kRecord, crash::kMemo);
  RecordFile f(store, crash::layout(), b.rec_span(), b.memo_span());
  std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> found;
  Status s = f.open();
  if (s.code == err::kMissing && e.records.empty()) return found;  // killed before the first create
  EXPECT_TRUE(s.good()) << "round " << round << ": " << s.code << " " << s.text;
  if (!s.good()) return found;
  f.set();
  while (!f.eof()) {
    if (!f.next().good()) {
      ADD_FAILURE() << "round " << round << ": " << f.last().text;
      break;
    }
    std::int64_t id = 0, gen = 0;
    EXPECT_TRUE(crash::decode(b, id, gen)) << "round " << round << ": torn record " << f.pointer();
    found[id] = {f.pointer(), gen};
  }
  // Both kept keys hold exactly the records.
  for (int key : {int{crash::KID}, int{crash::KGROUP}}) {
    std::size_t n = 0;
    f.set(key);
    while (!f.eof() && f.next().good()) ++n;
    EXPECT_EQ(n, found.size()) << "round " << round << " key " << key;
  }
  for (const auto& [id, was] : e.records) {
    auto it = found.find(id);
    const bool touched = e.in_flight && e.in_flight->id == id;
    if (touched && e.in_flight->op == 'D' && it == found.end()) continue;  // the delete got through
    if (it == found.end()) {
      ADD_FAILURE() << "round " << round << ": record id " << id << " reported stored is gone";
      continue;
    }
    EXPECT_EQ(it->second.first, was.first) << "round " << round << ": record number of id " << id;
    if (touched && e.in_flight->op == 'P' && it->second.second == e.in_flight->gen)
      continue;  // put got through
    EXPECT_EQ(it->second.second, was.second) << "round " << round << ": generation of id " << id;
  }
  for (const auto& [id, now] : found) {
    if (e.records.count(id)) continue;
    const bool added = e.in_flight && e.in_flight->op == 'A' && e.in_flight->id == id;
    EXPECT_TRUE(added) << "round " << round << ": record id " << id << " was never added";
  }
  return found;
}

// SIGKILL lands at random moments in a long run of adds, puts, deletes and
// builds; after each the file must open cleanly and hold every change the
// writer reported done, each record whole.
TEST(CrashSafety, AWriterKilledAtAnyMomentLosesNothingItReportedDone) {
  TempDir dir;
  RecordStore store(dir.path(), testing::kOwner);
  Expected e;
  std::mt19937 rng(20240607);
  int kills = 0, interrupted = 0, ops = 0;
  for (int round = 0; round < 220; ++round) {
    Child writer(helper("record_writer_main"), {dir.path(), std::to_string(round + 1)});
    ASSERT_TRUE(writer.started());
    const int wait_for = static_cast<int>(rng() % 8);
    int done = 0;
    bool ended = false;
    while (done < wait_for) {
      auto l = writer.line();
      if (!l) {
        ended = true;
        break;
      }
      if (l->rfind("S ", 0) == 0) {
        EXPECT_EQ(std::stoul(l->substr(2)), e.records.size())
            << "the writer read another file than reported";
      }
      note(e, *l);
      if (l->rfind("E ", 0) == 0) ++done;
    }
    ASSERT_FALSE(ended) << "the writer ended by itself in round " << round;
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 4000));
    writer.kill_now();
    ++kills;
    while (auto l = writer.line()) {
      note(e, *l);
      if (l->rfind("E ", 0) == 0) ++done;
    }
    ops += done;
    if (e.in_flight) ++interrupted;
    e.records = check(store, e, round);
    e.in_flight.reset();
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GE(kills, 200);
  ::testing::Test::RecordProperty("kills", kills);
  ::testing::Test::RecordProperty("interrupted_operations", interrupted);
  ::testing::Test::RecordProperty("completed_operations", ops);
  std::printf(
      "[ crash    ] %d kills, %d in mid-operation, %d operations done, %zu records at the end\n",
      kills, interrupted, ops, e.records.size());
}

}  // namespace
}  // namespace cinetrove::host
