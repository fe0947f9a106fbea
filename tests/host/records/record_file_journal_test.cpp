// Opening after a crash: the file's own hot journal is rolled back and
// kept; a journal that is not the file's own is not let to destroy it. And
// a link that leads nowhere is an error, never a new empty file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/records/owner_key.h"
#include "host/records/record_file.h"
#include "host/records/record_file_fixture.h"

namespace cinetrove::host {
namespace {

using testing::FilmSet;
using testing::TempDir;

// A film file of `n` films titled prefix + i, memo prefix + i.
std::string film_file(int n, const std::string& prefix) {
  TempDir t;
  FilmSet g(t.path());
  EXPECT_TRUE(g.file.create().good());
  for (int i = 0; i < n; ++i) {
    EXPECT_TRUE(
        g.add({.title = prefix + std::to_string(i), .memo = prefix + " memo " + std::to_string(i)})
            .good());
  }
  g.file.close();
  return testing::read_file_bytes(t.file("CINETRV.DAT"));
}

std::vector<std::string> titles_and_memos(FilmSet& f) {
  std::vector<std::string> out;
  EXPECT_TRUE(f.file.set().good());
  while (!f.file.eof()) {
    if (!f.file.next().good()) {
      out.push_back("error: " + f.file.last().text);
      break;
    }
    out.push_back(f.title() + "|" + f.b.memo_text());
  }
  return out;
}

TEST(HotJournal, TheFilesOwnJournalIsRolledBackAndTheRollbackKept) {
  const std::string before = film_file(60, "Ours ");
  const testing::Interrupted crash = testing::interrupted_change(before);
  ASSERT_FALSE(crash.journal.empty());
  ASSERT_NE(crash.file, before)
      << "the change must have reached the file for the test to mean anything";

  TempDir dir;
  testing::write_file_bytes(dir.file("CINETRV.DAT"), crash.file);
  testing::write_file_bytes(dir.file("CINETRV.DAT-journal"), crash.journal);
  FilmSet f(dir.path());
  ASSERT_TRUE(f.file.open().good()) << f.file.last().text;
  EXPECT_EQ(f.file.notice(), "");
  const std::vector<std::string> got = titles_and_memos(f);
  ASSERT_EQ(got.size(), 60u);
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(got[static_cast<std::size_t>(i)],
              "Ours " + std::to_string(i) + "|Ours  memo " + std::to_string(i));
  }
  ASSERT_TRUE(f.file.close().good());
  EXPECT_EQ(testing::listing(dir.path()), std::vector<std::string>{"CINETRV.DAT"});
  ASSERT_TRUE(f.file.open().good());
  EXPECT_EQ(titles_and_memos(f).size(), 60u);
}

TEST(HotJournal, AJournalOfAnotherCatalogueIsSetAsideAndTheFileKeptAsItWas) {
  const testing::Interrupted theirs = testing::interrupted_change(film_file(60, "Theirs "));
  ASSERT_FALSE(theirs.journal.empty());
  const std::string mine = film_file(25, "Mine ");

  TempDir dir;
  testing::write_file_bytes(dir.file("CINETRV.DAT"), mine);
  testing::write_file_bytes(dir.file("CINETRV.DAT-journal"), theirs.journal);
  FilmSet f(dir.path());
  ASSERT_TRUE(f.file.open().good()) << f.file.last().text;
  EXPECT_EQ(f.file.notice(), "Stray journal of CINETRV.DAT set aside as CINETRV.DAT-stray");
  const std::vector<std::string> got = titles_and_memos(f);
  ASSERT_EQ(got.size(), 25u);
  EXPECT_EQ(got.front(), "Mine 0|Mine  memo 0");
  EXPECT_EQ(got.back(), "Mine 24|Mine  memo 24");
  ASSERT_TRUE(f.file.close().good());
  EXPECT_EQ(testing::read_file_bytes(dir.file("CINETRV.DAT")), mine);
  EXPECT_EQ(testing::read_file_bytes(dir.file("CINETRV.DAT-stray")), theirs.journal);
  EXPECT_EQ(testing::listing(dir.path()),
            (std::vector<std::string>{"CINETRV.DAT", "CINETRV.DAT-stray"}));
  // The next open has nothing to tell.
  ASSERT_TRUE(f.file.open().good());
  EXPECT_EQ(f.file.notice(), "");
  EXPECT_EQ(f.file.records(), 25);
}

TEST(DanglingLink, ALinkThatLeadsNowhereIsAnErrorNamingItsTargetAndIsNeverReplaced) {
  TempDir dir;
  const std::string target = dir.file("tapes/CINETRV.DAT");  // on a disk not mounted
  ASSERT_EQ(symlink(target.c_str(), dir.file("CINETRV.DAT").c_str()), 0);
  FilmSet f(dir.path());
  for (Status s : {f.file.open(), f.file.create()}) {
    EXPECT_EQ(s.code, err::kOther) << s.text;
    EXPECT_NE(s.text.find(target), std::string::npos) << s.text;
    EXPECT_NE(s.text.find("is its disk mounted?"), std::string::npos) << s.text;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("CINETRV.DAT")));
  EXPECT_EQ(testing::listing(dir.path()), std::vector<std::string>{"CINETRV.DAT"});
  // Once the disk is there, the link is the file.
  std::filesystem::create_directory(dir.file("tapes"));
  testing::write_file_bytes(target, film_file(3, "Linked "));
  ASSERT_TRUE(f.file.open().good()) << f.file.last().text;
  EXPECT_EQ(f.file.records(), 3);
  // With no entry of the name at all, the file is missing (and may be made).
  ASSERT_TRUE(f.file.close().good());
  std::filesystem::remove(dir.file("CINETRV.DAT"));
  EXPECT_EQ(f.file.open().code, err::kMissing);
}

}  // namespace
}  // namespace cinetrove::host
