// The disk files of a record file: create, remove and rename, each acting on
// the database together with its companions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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
using Names = std::vector<std::string>;

// Checks which directory entries create, remove and rename leave behind, and what can be read from
// them afterwards. The fixture leaves a closed file of two films, since remove and rename refuse
// an open one. Tests place companions or obstacles beside it as plain bytes, call f.file, and
// compare the sorted listing. Where contents matter, a second RecordFile with its own buffers
// reads the file under its new name.
class DiskFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f.file.create().good());
    ASSERT_TRUE(f.add({.title = "Casablanca", .memo = "Play it"}).good());
    ASSERT_TRUE(f.add({.title = "Vertigo"}).good());
    ASSERT_TRUE(f.file.close().good());
  }
  TempDir dir;
  FilmSet f{dir.path()};
};

TEST_F(DiskFiles, CreateMakesAnEmptyOpenFileAndReplacesAnExistingOne) {
  EXPECT_EQ(testing::listing(dir.path()), Names{"CINETRV.DAT"});
  // A damage mark and an empty journal of the old contents go with them.
  testing::write_file_bytes(dir.file("CINETRV.DAT-keys"), "x");
  testing::write_file_bytes(dir.file("CINETRV.DAT-journal"), "");
  ASSERT_TRUE(f.file.create().good()) << f.file.last().text;
  EXPECT_TRUE(f.file.is_open());
  EXPECT_EQ(f.file.records(), 0);
  // In an empty file, starting a pass by title is at the end at once, so a loop on eof() never
  // calls next().
  ASSERT_TRUE(f.file.set(film::KTITLE).good());
  EXPECT_TRUE(f.file.eof());
  ASSERT_TRUE(f.add({.title = "New"}).good());
  // Numbering starts afresh: the first film added is record 1, not 3 after the two replaced ones.
  EXPECT_EQ(f.file.pointer(), 1);
  ASSERT_TRUE(f.file.close().good());
  EXPECT_EQ(testing::listing(dir.path()), Names{"CINETRV.DAT"});
  ASSERT_TRUE(f.file.open().good());
  EXPECT_EQ(f.file.records(), 1);
}

TEST_F(DiskFiles, CreateUsesTheDosNameAndFindsAFileOfAnyCase) {
  // Only the case changes, so create() must match the name without regard to case, or a second
  // file would appear beside this one.
  std::filesystem::rename(dir.file("CINETRV.DAT"), dir.file("Cinetrv.Dat"));
  ASSERT_TRUE(f.file.create().good());
  ASSERT_TRUE(f.file.close().good());
  EXPECT_EQ(testing::listing(dir.path()), Names{"Cinetrv.Dat"});  // replaced where it was

  Buffers b(testing::names::kRecord);
  FileLayout helpish = testing::names::layout();
  // The layout's disk name is given in small letters and without an extension; the file object
  // makes it HELP.DAT, both as its name and on the disk.
  helpish.disk_name = "help";
  RecordFile help(f.store, helpish, b.rec_span());
  ASSERT_TRUE(help.create().good());
  EXPECT_EQ(help.name(), "HELP.DAT");
  EXPECT_TRUE(std::filesystem::exists(dir.file("HELP.DAT")));
}

TEST_F(DiskFiles, RemoveDeletesTheFileWithItsCompanions) {
  // Companions go by their names alone; empty ones are deleted too.
  for (const char* c : {"-keys", "-journal", "-new"})
    testing::write_file_bytes(dir.file(std::string("CINETRV.DAT") + c), "");
  testing::write_file_bytes(dir.file("PEOPLE.DAT"), "another file stays");
  ASSERT_TRUE(f.file.remove().good()) << f.file.last().text;
  EXPECT_EQ(testing::listing(dir.path()), Names{"PEOPLE.DAT"});
  EXPECT_EQ(f.file.open().code, err::kMissing);
  EXPECT_EQ(f.file.remove().code, err::kMissing);
}

TEST_F(DiskFiles, RemoveAndRenameRefuseAnOpenFile) {
  ASSERT_TRUE(f.file.open().good());
  // Both calls run, in this order, before the loop body starts, so the rename is tried after the
  // remove was refused.
  for (Status s : {f.file.remove(), f.file.rename("OldFilms")}) {
    EXPECT_EQ(s.code, err::kOther);
    EXPECT_FALSE(s.text.empty());
  }
  EXPECT_EQ(testing::listing(dir.path()), Names{"CINETRV.DAT"});
  // The refusals also leave the file open and usable, with its two records.
  EXPECT_EQ(f.file.records(), 2);
}

TEST_F(DiskFiles, RenameMovesTheFileAndItsCompanionsToTheDosName) {
  testing::write_file_bytes(dir.file("CINETRV.DAT-keys"), "x");
  ASSERT_TRUE(f.file.rename("OldFilms").good()) << f.file.last().text;
  // The suffix is carried over unchanged behind the new name.
  EXPECT_EQ(testing::listing(dir.path()), (Names{"OLDFILMS.DAT", "OLDFILMS.DAT-keys"}));
  // The renamed file is the old copy; the file object keeps its own name.
  EXPECT_EQ(f.file.name(), "CINETRV.DAT");
  EXPECT_EQ(f.file.open().code, err::kMissing);
  std::filesystem::remove(dir.file("OLDFILMS.DAT-keys"));
  Buffers b(film::kRecord, film::kMemo);
  RecordFile old(f.store, film::layout("OLDFILMS.DAT"), b.rec_span(), b.memo_span());
  ASSERT_TRUE(old.open().good()) << old.last().text;
  EXPECT_EQ(old.records(), 2);
  ASSERT_TRUE(old.get_no(1).good());
  EXPECT_EQ(b.text(film::kTitleHead, 50), "Casablanca");
  EXPECT_EQ(b.memo_text(), "Play it");
}

TEST_F(DiskFiles, RenameRefusesATakenNameOrAnInterruptedChangeAndMovesNothing) {
  // The second row is refused even where the file system would let both spellings exist. In the
  // third, 512 bytes of filler count as an interrupted change: a journal with contents blocks the
  // rename, whatever they are.
  const struct {
    const char* what;
    const char* existing;  // made before the rename
    std::string content;
    const char* text;
  } cases[] = {
      {"target exists", "OLDFILMS.DAT", "x", "already exists"},
      {"target exists in another case", "oldfilms.dat", "x", "already exists"},
      {"hot journal", "CINETRV.DAT-journal", std::string(512, 'j'), "interrupted"},
  };
  for (const auto& c : cases) {
    testing::write_file_bytes(dir.file(c.existing), c.content);
    // Taken after the obstacle is made, so the comparison covers it as well: a refused rename must
    // neither move the file nor overwrite what was in its way.
    const Names before = testing::listing(dir.path());
    Status s = f.file.rename("OldFilms");
    EXPECT_EQ(s.code, err::kOther) << c.what;
    EXPECT_NE(s.text.find(c.text), std::string::npos) << c.what << ": " << s.text;
    EXPECT_EQ(testing::listing(dir.path()), before) << c.what;
    // Each obstacle goes before the next case, which would otherwise be refused for the earlier
    // reason.
    std::filesystem::remove(dir.file(c.existing));
  }
  EXPECT_EQ(f.file.rename("CINETRV").code, err::kOther);  // its own name is taken too
  // With no file to rename the code is kMissing, which callers can tell from the kOther of a
  // refusal.
  TempDir empty;
  FilmSet none(empty.path());
  EXPECT_EQ(none.file.rename("OldFilms").code, err::kMissing);
}

// The sorter's cycle: rename to the old copy, create anew, copy in order,
// remove the old copy.
TEST_F(DiskFiles, TheSorterCycleOfRenameCreateCopyAndRemove) {
  ASSERT_TRUE(f.file.rename("OldFilms").good());
  Buffers ob(film::kRecord, film::kMemo);
  RecordFile old(f.store, film::layout("OLDFILMS.DAT"), ob.rec_span(), ob.memo_span());
  ASSERT_TRUE(old.open().good());
  ASSERT_TRUE(f.file.create().good());
  // Reading by title sets the order in which the records are added to the new file: Casablanca,
  // then Vertigo.
  ASSERT_TRUE(old.set(film::KTITLE).good());
  // eof() is asked before each next(), so the loop ends after the last record without a failing
  // read, and an empty old copy would be copied as nothing.
  while (!old.eof()) {
    ASSERT_TRUE(old.next().good());
    // Each file object works in its own buffers, so record and memo are carried across before
    // add(). Both sides use the film sizes, 596 and 455 bytes, so the copies fit exactly.
    std::copy(ob.rec.begin(), ob.rec.end(), f.b.rec.begin());
    std::copy(ob.memo.begin(), ob.memo.end(), f.b.memo.begin());
    ASSERT_TRUE(f.file.add().good());
  }
  ASSERT_TRUE(f.file.close().good());
  // remove() refuses an open file, so the old copy is closed first.
  ASSERT_TRUE(old.close().good());
  ASSERT_TRUE(old.remove().good());
  EXPECT_EQ(testing::listing(dir.path()), Names{"CINETRV.DAT"});
  ASSERT_TRUE(f.file.open().good());
  EXPECT_EQ(f.file.records(), 2);
}

}  // namespace
}  // namespace cinetrove::host
