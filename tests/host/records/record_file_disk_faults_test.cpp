// Record files on a disk that fails: a claim held by another program, a
// rename that fails half way through the companions, a replacement that
// cannot be moved over the file, a removal refused, and a change the disk
// refuses. Each must say why and leave the file as it was, readable with
// its records.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "helpers/faulting_disk.h"
#include "host/records/record_file.h"
#include "host/records/record_file_fixture.h"

namespace cinetrove::host {
namespace {

using cinetrove::testing::FaultingDisk;
using testing::Buffers;
using testing::FilmSet;
using testing::TempDir;
namespace film = testing::film;
using Names = std::vector<std::string>;
using Op = FaultingDisk::Op;

// Orders faults from a fake disk by operation and file name, and checks that a refused operation
// tells its cause and leaves the directory unchanged. The fixture writes and closes a two-film
// file first and installs the fake disk last, so the setup itself cannot fail by it. A test then
// orders a fault, calls the closed or opened f.file, and compares status, text and directory
// listing. Several end in expect_both_films(), which drops the faults and reads the films back
// through a second file object.
class FaultingDiskFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f.file.create().good());
    ASSERT_TRUE(f.add({.title = "Casablanca", .memo = "Play it"}).good());
    ASSERT_TRUE(f.add({.title = "Vertigo"}).good());
    ASSERT_TRUE(f.file.close().good());
    f.store.set_disk(disk);
  }

  // The two films are there under `name`, read through a fresh file.
  void expect_both_films(const std::string& name) {
    // Separate buffers, so that what is compared below was read from the disk and is not left over
    // in f.b from the setup.
    Buffers b(film::kRecord, film::kMemo);
    RecordFile file(f.store, film::layout(name), b.rec_span(), b.memo_span());
    // Faults still ordered would make this open fail for the wrong reason. Callers that loop over
    // cases also rely on this to start the next one without the old fault.
    disk.clear();
    ASSERT_TRUE(file.open().good()) << name << ": " << file.last().text;
    EXPECT_EQ(file.records(), 2) << name;
    ASSERT_TRUE(file.get_no(1).good());
    EXPECT_EQ(b.text(film::kTitleHead, 50), "Casablanca");
    EXPECT_EQ(b.memo_text(), "Play it");
  }

  // The order counts: f is built from dir.path(), and since members are destroyed in reverse, f
  // and its store go before the disk and the directory.
  TempDir dir;
  FaultingDisk disk;
  FilmSet f{dir.path()};
};

// The same held claim has two outcomes: open() falls back to reading, while create(), remove() and
// rename() refuse outright.
TEST_F(FaultingDiskFiles, AClaimHeldElsewhereGivesAReadOnlyFileAndRefusesEveryChange) {
  disk.hold("CINETRV.DAT");
  ASSERT_TRUE(f.file.open().good()) << f.file.last().text;
  EXPECT_TRUE(f.file.read_only());
  EXPECT_EQ(f.file.records(), 2);
  const Status added = f.add({.title = "Metropolis"});
  EXPECT_EQ(added.text, "read-only: in use elsewhere");
  ASSERT_TRUE(f.file.close().good());

  // The file was closed just before, so these three refusals come from the held claim and not from
  // the file being open.
  EXPECT_EQ(f.file.create().text, "in use by another program");
  EXPECT_EQ(f.file.remove().text, "in use by another program");
  EXPECT_EQ(f.file.rename("OldFilms").text, "in use by another program");
  EXPECT_EQ(testing::listing(dir.path()), Names{"CINETRV.DAT"});
  expect_both_films("CINETRV.DAT");
}

TEST_F(FaultingDiskFiles, AClaimThatFailsOutrightIsAnErrorNotAReadOnlyFile) {
  // Unlike hold(), this makes the claim fail with an errno, which open() must turn into words.
  disk.fail(Op::Claim, "CINETRV.DAT", EACCES);
  const Status s = f.file.open();
  EXPECT_EQ(s.code, err::kOther);
  EXPECT_EQ(s.text, "cannot open: no permission");
  EXPECT_FALSE(f.file.is_open());
}

// The stop box shows the disk name, ": " and the text: the cause must be in
// the text, short enough to be shown whole.
TEST_F(FaultingDiskFiles, AFileThatCannotBeMadeSaysWhy) {
  // ENOSPC and EDQUOT share one text. The last row lets the claim pass and fails at the rename,
  // yet must read like a refused claim with the same errno.
  const struct {
    const char* what;
    Op op;
    int error;
    const char* says;
  } cases[] = {
      {"a read-only disk", Op::Claim, EROFS, "cannot create: read-only disk"},
      {"a folder without write permission", Op::Claim, EACCES, "cannot create: no permission"},
      {"a full disk", Op::Claim, ENOSPC, "cannot create: the disk is full"},
      {"a full quota", Op::Claim, EDQUOT, "cannot create: the disk is full"},
      {"a disk that fails", Op::Claim, EIO, "cannot create: disk error"},
      {"a new file that cannot take the old one's place", Op::Rename, EACCES,
       "cannot create: no permission"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    disk.clear();
    disk.fail(c.op, "NEWFILMS.DAT", c.error);
    Buffers b(film::kRecord, film::kMemo);
    RecordFile file(f.store, film::layout("NEWFILMS.DAT"), b.rec_span(), b.memo_span());
    const Status s = file.create();
    EXPECT_EQ(s.code, err::kOther);
    EXPECT_EQ(s.text, c.says);
    EXPECT_LE(s.text.size(), kTextMax);
    // Nothing of the new name may remain, not even in the last row, where the failure comes after
    // the claim.
    EXPECT_EQ(testing::listing(dir.path()), Names{"CINETRV.DAT"});
  }
}

TEST_F(FaultingDiskFiles, ARenameThatFailsHalfWayPutsBackWhatItMoved) {
  testing::write_file_bytes(dir.file("CINETRV.DAT-keys"), "keys damaged: rebuild them\n");
  testing::write_file_bytes(dir.file("CINETRV.DAT-new"), "a replacement being made");
  // The database and its keys mark move; the replacement cannot.
  disk.fail(Op::Rename, "CINETRV.DAT-new", EIO);
  const Names before = testing::listing(dir.path());
  // The argument becomes the disk name OLDFILMS.DAT, and a companion keeps its suffix, hence the
  // OLDFILMS.DAT-new in the text below.
  const Status s = f.file.rename("OldFilms");
  EXPECT_EQ(s.code, err::kOther);
  EXPECT_NE(s.text.find("cannot rename to OLDFILMS.DAT-new"), std::string::npos) << s.text;
  EXPECT_EQ(testing::listing(dir.path()), before);
  // Database, keys mark and the refused replacement make three; putting the first two back makes
  // five. The setup's own renames are not counted, as the disk was installed after it.
  EXPECT_EQ(disk.calls(Op::Rename), 5);  // three forward, two back
  std::filesystem::remove(dir.file("CINETRV.DAT-keys"));
  std::filesystem::remove(dir.file("CINETRV.DAT-new"));
  expect_both_films("CINETRV.DAT");
}

TEST_F(FaultingDiskFiles, AFailedMoveOrRemovalLeavesTheFileAsItWas) {
  const struct {
    const char* what;
    Op op;
    const char* part;
    std::function<Status(RecordFile&)> step;
    const char* says;
  } cases[] = {
      {"a new file that cannot replace the old", Op::Rename, "CINETRV.DAT-new",
       [](RecordFile& file) { return file.create(); }, "cannot create"},
      {"a rebuilt file that cannot replace the old", Op::Rename, "CINETRV.DAT-new",
       [](RecordFile& file) {
         // build() needs an open file. Its status is kept across close(), because the file must be
         // closed again for the remove() of the next case.
         if (Status s = file.open(); !s.good()) return s;
         Status s = file.build();
         file.close();
         return s;
       },
       "cannot replace"},
      {"a file that cannot be deleted", Op::Remove, "CINETRV.DAT",
       [](RecordFile& file) { return file.remove(); }, "cannot delete CINETRV.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // No clear() comes first: expect_both_films() at the end of the previous case has already done
    // it.
    disk.fail(c.op, c.part, EIO);
    const Status s = c.step(f.file);
    EXPECT_EQ(s.code, err::kOther);
    EXPECT_NE(s.text.find(c.says), std::string::npos) << s.text;
    EXPECT_EQ(testing::listing(dir.path()), Names{"CINETRV.DAT"});
    expect_both_films("CINETRV.DAT");
  }
}

TEST_F(FaultingDiskFiles, TheDiskCanRefuseOneKindOfChangeOnOneFile) {
  // For a change, the name is the kind of change followed by the file, so adds to the same file
  // still pass.
  disk.fail(Op::Change, "put CINETRV.DAT", EIO);
  ASSERT_TRUE(f.file.open().good());
  // put() rewrites the current record, so one has to be read first.
  ASSERT_TRUE(f.file.get_no(2).good());
  const Status put = f.file.put();
  EXPECT_EQ(put.code, err::kOther);
  EXPECT_NE(put.text.find("put CINETRV.DAT refused"), std::string::npos) << put.text;
  EXPECT_TRUE(f.add({.title = "Metropolis"}).good()) << "only rewrites were refused";
  EXPECT_EQ(f.file.records(), 3);
  f.file.close();
}

}  // namespace
}  // namespace cinetrove::host
