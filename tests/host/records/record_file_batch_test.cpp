// Batches: many writes in one transaction, kept whole at the commit and
// not at all after a rollback, a close, a doomed write or a crash.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/records/record_file.h"
#include "host/records/record_file_fixture.h"

namespace cinetrove::host {
namespace {

using testing::Buffers;
using testing::TempDir;

// Runs batches on a small file of names and judges them by what a second reader finds in the file
// afterwards, not just by what the writing object reports. The add helper fills the shared record
// buffer and adds from it, so whatever was in the buffer's name field is overwritten by each call.
class NamesBatch : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(file.create().good()); }
  Status add(std::string_view name) {
    b.put(0, 20, name);
    return file.add();
  }
  // Reads through its own RecordFile and buffer, which leaves the position and record of the file
  // under test alone. The names come in the order of key 0, not in the order they were added.
  std::vector<std::string> names_on_disk() {
    Buffers rb(testing::names::kRecord);
    RecordFile reader(store, testing::names::layout(), rb.rec_span());
    std::vector<std::string> out;
    // An impossible name makes the comparison fail, where an empty list could pass for an empty
    // file.
    if (!reader.open().good()) return {"not opened"};
    reader.set(0);
    while (!reader.eof() && reader.next().good()) out.push_back(rb.field(0, 20));
    return out;
  }
  // The order of these members matters: the store needs the directory, and the file needs the
  // store and the buffer. They are destroyed in reverse.
  TempDir dir;
  RecordStore store{dir.path(), testing::kOwner};
  Buffers b{testing::names::kRecord};
  RecordFile file{store, testing::names::layout(), b.rec_span()};
};

// Fields come back at their full 20 characters, so expected names need the same trailing blanks.
std::string padded(std::string s) {
  s.resize(20, ' ');
  return s;
}

TEST_F(NamesBatch, ACommittedBatchIsKeptWholeAndItsWritesAreReadInsideIt) {
  ASSERT_TRUE(add("Ann").good());
  ASSERT_TRUE(file.begin_batch().good());
  EXPECT_TRUE(file.in_batch());
  ASSERT_TRUE(add("Cid").good());
  ASSERT_TRUE(add("Bob").good());
  // Inside the batch the file reads as written so far, through its keys.
  EXPECT_EQ(file.records(), 3);
  // Finding Bob by BOB shows that the key ignores case, which is also why "ann" below is a
  // duplicate of Ann.
  b.put(0, 20, "BOB");
  EXPECT_TRUE(file.get(0).good());
  // A duplicate fails alone and leaves the batch going.
  EXPECT_EQ(add("ann").code, err::kDuplicate);
  ASSERT_TRUE(add("Dee").good());
  ASSERT_TRUE(file.commit_batch().good());
  EXPECT_FALSE(file.in_batch());
  EXPECT_EQ(names_on_disk(),
            (std::vector<std::string>{padded("Ann"), padded("Bob"), padded("Cid"), padded("Dee")}));
}

TEST_F(NamesBatch, NothingOfABatchStaysAfterARollbackOrAClose) {
  ASSERT_TRUE(add("Ann").good());
  // The second round relies on the first having undone everything: record 1 must be Ann again and
  // Bob must be free to add.
  for (bool by_close : {false, true}) {
    ASSERT_TRUE(file.begin_batch().good());
    ASSERT_TRUE(add("Bob").good());
    // Makes record 1 current so that put rewrites it. The batch then holds both an addition and a
    // change, and both must vanish.
    ASSERT_TRUE(file.get_no(1).good());
    b.put(0, 20, "Zed");
    ASSERT_TRUE(file.put().good());
    if (by_close) {
      ASSERT_TRUE(file.close().good());
      ASSERT_TRUE(file.open().good());
    } else {
      file.rollback_batch();
    }
    EXPECT_FALSE(file.in_batch());
    EXPECT_EQ(file.records(), 1) << (by_close ? "close" : "rollback");
    EXPECT_EQ(names_on_disk(), std::vector<std::string>{padded("Ann")})
        << (by_close ? "close" : "rollback");
  }
  // Writes after the batch are their own again.
  ASSERT_TRUE(add("Eve").good());
  EXPECT_EQ(names_on_disk(), (std::vector<std::string>{padded("Ann"), padded("Eve")}));
}

// A second begin is refused rather than nested, and a closed file cannot start a batch.
TEST_F(NamesBatch, BatchCallsOutOfTurnAreRefused) {
  EXPECT_FALSE(file.commit_batch().good());
  ASSERT_TRUE(file.begin_batch().good());
  EXPECT_FALSE(file.begin_batch().good());
  file.rollback_batch();
  file.rollback_batch();  // nothing open: nothing happens
  ASSERT_TRUE(file.close().good());
  EXPECT_FALSE(file.begin_batch().good());
}

TEST_F(NamesBatch, AFaultedWriteInsideABatchFailsAloneAndTheCommitKeepsTheRest) {
  ASSERT_TRUE(file.begin_batch().good());
  ASSERT_TRUE(add("Ann").good());
  // The hook fails add operations only, so the commit itself is untouched. Setting an empty hook
  // afterwards lets Cid through.
  store.set_fault_hook([](std::string_view op, std::string_view) {
    return op == "add" ? Status{err::kOther, "injected"} : Status::ok();
  });
  EXPECT_FALSE(add("Bob").good());
  store.set_fault_hook({});
  ASSERT_TRUE(add("Cid").good());
  ASSERT_TRUE(file.commit_batch().good());
  EXPECT_EQ(names_on_disk(), (std::vector<std::string>{padded("Ann"), padded("Cid")}));
}

// A full disk, met when the batch spills to the file or at its commit,
// undoes the whole batch, and the commit says so.
TEST(FilmBatch, AFullDiskDoomsTheBatchAndTheCommitSaysSo) {
  TempDir dir;
  testing::FilmSet f{dir.path()};
  ASSERT_TRUE(f.file.create().good());
  ASSERT_TRUE(f.add({.title = "Kept"}).good());
  ASSERT_TRUE(f.file.begin_batch().good());
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  const std::int64_t size =
      static_cast<std::int64_t>(std::filesystem::file_size(dir.file("CINETRV.DAT")));
  rlimit small = old;
  // The file may grow by 8,192 bytes, while 400 memos of 400 characters need about 160,000. Only
  // the soft limit is lowered, so it can be raised again afterwards.
  small.rlim_cur = static_cast<rlim_t>(size + 8192);
  // By default this signal ends the process. Ignored, it lets the write past the limit fail with
  // an error that the code can report.
  signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  for (int i = 0; i < 400; ++i) {
    // The failure may show in an add or not until the commit, so stopping early is allowed and not
    // itself checked.
    if (!f.add({.title = "Film " + std::to_string(i), .memo = std::string(400, 'm')}).good()) break;
  }
  Status commit = f.file.commit_batch();
  // The limit holds for the whole process, so it is restored before the file is used again.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(commit.good());
  EXPECT_FALSE(commit.text.empty());
  EXPECT_FALSE(f.file.in_batch());
  // Reopening makes the count come from the file itself: just the film added before the batch.
  ASSERT_TRUE(f.file.close().good());
  ASSERT_TRUE(f.file.open().good());
  EXPECT_EQ(f.file.records(), 1);
}

}  // namespace
}  // namespace cinetrove::host
