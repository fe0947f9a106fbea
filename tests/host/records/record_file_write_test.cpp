// Writing: add, put and delete with their keys, the duplicate-key refusal,
// and failures (injected and real) that must leave the file unchanged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/records/record_file.h"
#include "host/records/record_file_fixture.h"

namespace cinetrove::host {
namespace {

using testing::Buffers;
using testing::FilmSet;
using testing::TempDir;
namespace film = testing::film;

// Every record as "no:record bytes|memo", in record order, read through a
// fresh open so that nothing cached can hide a change.
std::vector<std::string> dump(RecordStore& store, const FileLayout& layout) {
  // The buffers take their sizes from the layout, so one function serves both the film and the
  // names files. The record walk comes first, then one line of record numbers for each key.
  Buffers b(layout.record_size, layout.memo_size);
  RecordFile f(store, layout, b.rec_span(), b.memo_span());
  std::vector<std::string> out;
  // A failed open becomes a line of the result, so a comparison with an earlier dump shows its
  // text.
  Status s = f.open();
  if (!s.good()) return {"open failed: " + s.text};
  f.set();
  while (!f.eof() && f.next().good()) {
    out.push_back(std::to_string(f.pointer()) + ":" + std::string(b.rec.begin(), b.rec.end()) +
                  "|" + std::string(b.memo.begin(), b.memo.end()));
  }
  // A key adds one line however many records it holds, so the size of a dump is records plus keys.
  for (int k = 0; k < static_cast<int>(layout.keys.size()); ++k) {
    f.set(k);
    std::string keyed = "key " + layout.keys[static_cast<std::size_t>(k)].name + ":";
    while (!f.eof() && f.next().good()) keyed += " " + std::to_string(f.pointer());
    out.push_back(keyed);
  }
  return out;
}

// Members are made in the order written: the store needs the directory's path, and the file is
// bound to both the store and the bytes of b. Moving file up would bind it to members not yet
// made.
class NamesFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(file.create().good()); }
  Status add(std::string_view name) {
    b.put(0, 20, name);
    return file.add();
  }
  TempDir dir;
  RecordStore store{dir.path(), testing::kOwner};
  Buffers b{testing::names::kRecord};
  RecordFile file{store, testing::names::layout(), b.rec_span()};
};

TEST_F(NamesFile, AUniqueKeyIgnoresLetterCaseAndRefusesTheSecondNameWithNothingStored) {
  ASSERT_TRUE(add("john wayne").good());
  Status s = add("JOHN WAYNE");
  EXPECT_EQ(s.code, err::kDuplicate);
  EXPECT_FALSE(s.text.empty());
  EXPECT_EQ(file.last().code, err::kDuplicate);
  EXPECT_EQ(file.records(), 1);
  ASSERT_TRUE(add("John Ford").good());
  EXPECT_EQ(file.records(), 2);
  ASSERT_TRUE(file.close().good());
  // Two adds succeeded and one was refused: 2 record lines + 1 key line = 3. A refused record left
  // behind would make it 4.
  EXPECT_EQ(dump(store, testing::names::layout()).size(), 3u);  // two records and one key line
}

TEST_F(NamesFile, PutThatWouldDuplicateAUniqueKeyChangesNothing) {
  ASSERT_TRUE(add("Ann").good());
  ASSERT_TRUE(add("Bob").good());
  ASSERT_TRUE(file.close().good());
  // The file is closed around each dump, which opens the same disk file through a RecordFile and
  // buffers of its own.
  const auto before = dump(store, testing::names::layout());
  ASSERT_TRUE(file.open().good());
  // This read makes record 2 the one that every put below rewrites. The refused put must leave it
  // current, as nothing reads it again.
  ASSERT_TRUE(file.get_no(2).good());
  b.put(0, 20, "ANN");
  EXPECT_EQ(file.put().code, err::kDuplicate);
  // The same record may keep its own value, in another letter case.
  b.put(0, 20, "BOB");
  EXPECT_TRUE(file.put().good());
  // Back to the first spelling, because the dump compares record bytes and "BOB" would differ from
  // "Bob".
  b.put(0, 20, "Bob");
  EXPECT_TRUE(file.put().good());
  ASSERT_TRUE(file.close().good());
  EXPECT_EQ(dump(store, testing::names::layout()), before);
}

TEST(CodesFile, SameCodeTextOnceForEachTypeAndBlankCodesOutsideTheKey) {
  TempDir dir;
  RecordStore store(dir.path(), testing::kOwner);
  Buffers b(testing::codes::kRecord);
  RecordFile file(store, testing::codes::layout(), b.rec_span());
  ASSERT_TRUE(file.create().good());
  // The type takes byte 0 and the code bytes 1 to 10, so both are set anew on every call and
  // nothing stays from the case before.
  auto add = [&](std::string_view type, std::string_view code) {
    b.put(0, 1, type);
    b.put(1, 10, code);
    return file.add().code;
  };
  // The order matters, since each case is judged against the records stored before it: "c/western"
  // is refused because "C/WESTERN" is already there.
  const struct {
    const char* type;
    const char* code;
    int result;
  } cases[] = {
      {"C", "WESTERN", err::kNone},
      {"S", "WESTERN", err::kNone},
      {"c", "western", err::kDuplicate},
      {"", "", err::kNone},
      {"", "", err::kNone},  // blank records are outside the unique
                             // key
      {"S", "", err::kNone},
      {"s", "", err::kDuplicate},
  };
  for (const auto& c : cases) EXPECT_EQ(add(c.type, c.code), c.result) << c.type << "/" << c.code;
  // Seven cases less two duplicates; the two blank records count here though the key leaves them
  // out.
  EXPECT_EQ(file.records(), 5);
  std::vector<std::string> keyed;
  ASSERT_TRUE(file.set(0).good());
  while (!file.eof() && file.next().good()) keyed.push_back(b.field(0, 11));
  // A blank sorts before a letter, so "S" with no code comes ahead of "SWESTERN". Three of the
  // five records appear.
  EXPECT_EQ(keyed, (std::vector<std::string>{"CWESTERN   ", "S          ", "SWESTERN   "}));
  // Looking up the blank value finds nothing, although two blank records are stored.
  b.put(0, 11, "");
  EXPECT_EQ(file.get(0).code, err::kNoRecord);
}

class FilmWrites : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(f.file.create().good()); }
  // Walks the shared file itself, so it changes the order in use, the current record and the
  // buffers. A test must read its record again before a put or del.
  std::vector<std::int64_t> through(int key) {
    std::vector<std::int64_t> out;
    f.file.set(key);
    while (!f.file.eof() && f.file.next().good()) out.push_back(f.file.pointer());
    return out;
  }
  TempDir dir;
  FilmSet f{dir.path()};
};

TEST_F(FilmWrites, PutRewritesTheRecordLastReadWithItsKeysAndDeleteRemovesItFromEveryKey) {
  ASSERT_TRUE(f.add({.title = "Bravo", .tape = "0002", .memo = "old memo"}).good());  // 1
  ASSERT_TRUE(f.add({.title = "Alpha", .tape = "0001"}).good());                      // 2
  ASSERT_TRUE(f.add({.title = "Charlie", .tape = "0003"}).good());                    // 3
  // Built before the rewrite and the delete, so that both run with this key in place.
  ASSERT_TRUE(f.file.build(film::CAT_MAIN).good());
  EXPECT_EQ(through(film::KTITLE), (std::vector<std::int64_t>{2, 1, 3}));

  ASSERT_TRUE(f.file.get_no(1).good());
  f.b.put(film::kTitleHead, 50, "Zulu");
  f.b.put(film::kTape, 4, "0000");
  f.b.put_memo("new memo");
  ASSERT_TRUE(f.file.put().good());
  EXPECT_EQ(f.file.pointer(), 1);
  // "Zulu" moves record 1 from the middle to the end by title, while tape "0000" moves it from
  // second to first.
  EXPECT_EQ(through(film::KTITLE), (std::vector<std::int64_t>{2, 3, 1}));
  EXPECT_EQ(through(film::KTAPE), (std::vector<std::int64_t>{1, 2, 3}));
  // Emptied first, so the memo found below can only have come from the file.
  f.b.clear();
  ASSERT_TRUE(f.file.get_no(1).good());
  EXPECT_EQ(f.b.memo_text(), "new memo");

  ASSERT_TRUE(f.file.get_no(3).good());
  ASSERT_TRUE(f.file.del().good());
  // A delete leaves no current record, which is why the second del and the put are both refused
  // until another read.
  EXPECT_EQ(f.file.pointer(), 0);
  EXPECT_EQ(f.file.del().code, err::kNoRecord);  // nothing read since
  EXPECT_EQ(f.file.put().code, err::kNoRecord);
  for (int key :
       {RecordFile::kRecordOrder, int{film::KTITLE}, int{film::KTAPE}, int{film::CAT_MAIN}}) {
    auto nos = through(key);
    EXPECT_EQ(std::count(nos.begin(), nos.end(), 3), 0) << key;
  }
  EXPECT_EQ(f.file.records(), 2);
  EXPECT_EQ(f.file.get_no(3).code, err::kNoRecord);
}

TEST_F(FilmWrites, ARecordReadInTheSequenceCanBeDeletedAndTheSequenceGoesOn) {
  for (const char* t : {"A", "B", "C", "D"}) ASSERT_TRUE(f.add({.title = t}).good());
  ASSERT_TRUE(f.file.set(film::KTITLE).good());
  std::string seen;
  // Each delete takes away the entry the walk stands on. The next read must still go to the
  // following title, neither skipping one nor starting again.
  while (!f.file.eof() && f.file.next().good()) {
    seen += f.title();
    if (f.title() == "B" || f.title() == "C") {
      ASSERT_TRUE(f.file.del().good());
    }
  }
  EXPECT_EQ(seen, "ABCD");
  EXPECT_EQ(through(film::KTITLE), (std::vector<std::int64_t>{1, 4}));
}

// The fault hook stands for any failure before a write: the operation
// reports it and the file (and the directory) stay as they were.
TEST_F(FilmWrites, AFailingWriteHookLeavesTheFileUnchanged) {
  ASSERT_TRUE(f.add({.title = "Keep", .memo = "kept"}).good());
  ASSERT_TRUE(f.add({.title = "Also"}).good());
  ASSERT_TRUE(f.file.close().good());
  const auto before = dump(f.store, film::layout());
  // The listing catches what a dump can't: a file left behind, renamed or removed.
  const auto files_before = testing::listing(dir.path());
  // Shared with the hook by reference: it names the one operation to fail, and while empty lets
  // every operation through.
  std::string failing;
  f.store.set_fault_hook([&](std::string_view op, std::string_view disk) -> Status {
    EXPECT_EQ(disk, "CINETRV.DAT");
    if (op == failing) return {err::kOther, "disk full (injected)"};
    return Status::ok();
  });
  // Each case does its own preparation and returns only the status of the operation under test.
  // Create, rename and remove close the file first.
  const struct {
    const char* op;
    std::function<Status()> run;
  } cases[] = {
      {"add",
       [&] {
         f.fill({.title = "New"});
         return f.file.add();
       }},
      {"put",
       [&] {
         f.file.get_no(1);
         f.b.put(film::kTitleHead, 4, "Lost");
         return f.file.put();
       }},
      {"delete",
       [&] {
         f.file.get_no(1);
         return f.file.del();
       }},
      {"build", [&] { return f.file.build(); }},
      {"create",
       [&] {
         f.file.close();
         return f.file.create();
       }},
      {"rename",
       [&] {
         f.file.close();
         return f.file.rename("OldFilms");
       }},
      {"remove",
       [&] {
         f.file.close();
         return f.file.remove();
       }},
  };
  for (const auto& c : cases) {
    // The last three cases leave the file closed, so it is opened again where needed.
    ASSERT_TRUE(f.file.is_open() || f.file.open().good());
    failing = c.op;
    Status s = c.run();
    EXPECT_EQ(s.code, err::kOther) << c.op;
    EXPECT_EQ(s.text, "disk full (injected)") << c.op;
    // Cleared before the checks, so that the hook refuses nothing while the file is closed and
    // dumped.
    failing.clear();
    if (f.file.is_open()) {
      ASSERT_TRUE(f.file.close().good());
    }
    EXPECT_EQ(dump(f.store, film::layout()), before) << c.op;
    EXPECT_EQ(testing::listing(dir.path()), files_before) << c.op;
  }
  ASSERT_TRUE(f.file.open().good());
  ASSERT_TRUE(f.file.build(film::CAT_MAIN).good());  // a hook that passes lets the write through
}

// A real failure: the file may not grow past its size, as on a full disk.
TEST_F(FilmWrites, ARealWriteFailureComesBackAsATextWithTheFileUnchanged) {
  ASSERT_TRUE(f.add({.title = "Before", .memo = "safe"}).good());
  ASSERT_TRUE(f.file.close().good());
  const auto before = dump(f.store, film::layout());
  ASSERT_TRUE(f.file.open().good());

  // By default SIGXFSZ ends the process. Once ignored, a write past the limit returns an error
  // that the store can report.
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit tight = saved;
  // Only the soft limit is lowered; the hard one stays, so the process may raise it again
  // afterwards.
  tight.rlim_cur = static_cast<rlim_t>(std::filesystem::file_size(dir.file("CINETRV.DAT")));
  setrlimit(RLIMIT_FSIZE, &tight);
  std::vector<Status> results;
  // The first adds may fit in pages the file already has, so the loop goes on until one fails, at
  // most 20 times.
  for (int i = 0; i < 20; ++i) {
    f.fill({.title = "Grow " + std::to_string(i), .memo = std::string(400, 'x')});
    results.push_back(f.file.add());
    if (!results.back().good()) break;
  }
  // The limit holds for every file the process writes, so it is lifted before any assertion can
  // leave the test early.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &old, nullptr);

  ASSERT_FALSE(results.back().good()) << "the file never needed to grow";
  EXPECT_EQ(results.back().code, err::kOther);
  EXPECT_FALSE(results.back().text.empty());
  // The loop stops at the first failure, so only the last result is bad: with 4 results, 3 records
  // were stored.
  const std::size_t stored = results.size() - 1;  // those that fitted in free pages
  ASSERT_TRUE(f.file.close().good());
  auto after = dump(f.store, film::layout());
  // Each stored record adds one line, while the number of key lines stays the same. The failed add
  // must add none.
  ASSERT_EQ(after.size(), before.size() + stored);
  EXPECT_EQ(after.front(), before.front());
}

TEST_F(FilmWrites, TheWholeMemoIsStoredAndReadBack) {
  f.fill({.title = "Memo"});
  // Filled to the last byte, with no blanks at the end, so a memo cut short by even one byte would
  // show.
  std::fill(f.b.memo.begin(), f.b.memo.end(), 'm');
  ASSERT_TRUE(f.file.add().good());
  f.b.clear();
  ASSERT_TRUE(f.file.get_no(1).good());
  EXPECT_EQ(f.b.memo_text(), std::string(film::kMemo, 'm'));
}

}  // namespace
}  // namespace cinetrove::host
