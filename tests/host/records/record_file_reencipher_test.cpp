// Files made under the delivered default identifier, opened once the owner
// has an identifier of their own: they open, are re-enciphered under the
// owner's key (told once per run), and are never left unreadable: not when
// the rekey cannot be done, not when another program holds the file, not
// when a crash left a journal beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/records/record_file.h"
#include "host/records/record_file_fixture.h"
#include "host/records/sqlite_db.h"

namespace cinetrove::host {
namespace {

using testing::FilmSet;
using testing::TempDir;

constexpr std::string_view kDefault = "CTROVE7";
constexpr std::string_view kOwn = "K7QX2MP";

// The file of `owner` in dir: n films titled "Film i", memo "Plot i".
void make_films(const std::string& dir, std::string_view owner, int n,
                std::string_view disk_name = "CINETRV.DAT") {
  FilmSet g(dir, owner);
  RecordFile file(g.store, testing::film::layout(std::string(disk_name)), g.b.rec_span(),
                  g.b.memo_span());
  ASSERT_TRUE(file.create().good());
  for (int i = 0; i < n; ++i) {
    g.fill({.title = "Film " + std::to_string(i), .memo = "Plot " + std::to_string(i)});
    ASSERT_TRUE(file.add().good());
  }
  ASSERT_TRUE(file.close().good());
}

// What the file reads in title order, and whether record order and the
// count agree with it; "error: ..." when it does not open or read.
std::vector<std::string> read_all(FilmSet& f) {
  std::vector<std::string> out;
  if (!f.file.is_open()) {
    if (Status s = f.file.open(); !s.good()) return {"error: " + s.text};
  }
  f.file.set(testing::film::KTITLE);
  while (!f.file.eof()) {
    if (Status s = f.file.next(); !s.good()) return {"error: " + s.text};
    out.push_back(f.title() + "|" + f.b.memo_text());
  }
  std::int64_t in_order = 0;
  f.file.set();
  while (!f.file.eof() && f.file.next().good()) ++in_order;
  if (in_order != static_cast<std::int64_t>(out.size()) || f.file.records() != in_order)
    out.push_back("error: counts disagree");
  std::sort(out.begin(), out.end());  // compared as a set: the key's order is its own
  return out;
}

std::vector<std::string> expected(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i)
    out.push_back("Film " + std::to_string(i) + "|Plot " + std::to_string(i));
  std::sort(out.begin(), out.end());
  return out;
}

// Which identifier the file opens under now, tried one at a time: "own",
// "default", or "neither".
std::string opens_under(const std::string& dir, std::string_view disk_name = "CINETRV.DAT") {
  for (std::string_view id : {kOwn, kDefault}) {
    FilmSet g(dir, id);
    RecordFile file(g.store, testing::film::layout(std::string(disk_name)), g.b.rec_span(),
                    g.b.memo_span());
    if (file.open().good()) return id == kOwn ? "own" : "default";
  }
  return "neither";
}

TEST(Reencipher, AFileUnderTheDefaultOpensIsReencipheredAndTheOwnerIsToldOnce) {
  TempDir dir;
  make_films(dir.path(), kDefault, 40);
  make_films(dir.path(), kDefault, 3, "PEOPLE.DAT");
  ASSERT_EQ(opens_under(dir.path()), "default");

  FilmSet f(dir.path(), kOwn);
  f.store.set_default_owner(kDefault);
  ASSERT_TRUE(f.file.open().good()) << f.file.last().text;
  EXPECT_EQ(f.file.notice(), RecordFile::kReencipheredNotice);
  EXPECT_EQ(f.file.notice().find(kOwn), std::string::npos);
  EXPECT_EQ(f.file.notice().find(kDefault), std::string::npos);
  EXPECT_EQ(read_all(f), expected(40));
  // It writes under the owner's key too.
  ASSERT_TRUE(f.add({.title = "Film 40", .memo = "Plot 40"}).good());
  ASSERT_TRUE(f.file.close().good());
  EXPECT_EQ(opens_under(dir.path()), "own");
  EXPECT_EQ(testing::listing(dir.path()), (std::vector<std::string>{"CINETRV.DAT", "PEOPLE.DAT"}));

  // A second file of the same run is re-enciphered without a second word;
  // a file already under the owner's key has nothing to tell.
  RecordFile people(f.store, testing::film::layout("PEOPLE.DAT"), f.b.rec_span(), f.b.memo_span());
  ASSERT_TRUE(people.open().good()) << people.last().text;
  EXPECT_EQ(people.notice(), "");
  ASSERT_TRUE(people.close().good());
  EXPECT_EQ(opens_under(dir.path(), "PEOPLE.DAT"), "own");
  EXPECT_EQ(f.store.reenciphered(), 2);
  ASSERT_TRUE(f.file.open().good());
  EXPECT_EQ(f.file.notice(), "");
  EXPECT_EQ(read_all(f), expected(41));
}

TEST(Reencipher, WithoutTheDefaultOrUnderAThirdKeyTheFileIsRefusedAndLeftAsItWas) {
  TempDir dir;
  make_films(dir.path(), kDefault, 5);
  const std::string before = testing::read_file_bytes(dir.file("CINETRV.DAT"));
  {
    FilmSet f(dir.path(), kOwn);  // no default given
    EXPECT_EQ(f.file.open().text, kNotUnderThisKey);
  }
  {
    FilmSet f(dir.path(), kOwn);
    f.store.set_default_owner("OTHER99");
    EXPECT_EQ(f.file.open().text, kNotUnderThisKey);
    EXPECT_EQ(f.store.reenciphered(), 0);
  }
  {
    // The owner's identifier is the default itself: nothing to try twice.
    FilmSet f(dir.path(), kDefault);
    f.store.set_default_owner(kDefault);
    ASSERT_TRUE(f.file.open().good());
    EXPECT_EQ(f.file.notice(), "");
  }
  EXPECT_EQ(testing::read_file_bytes(dir.file("CINETRV.DAT")), before);
  EXPECT_EQ(testing::listing(dir.path()), std::vector<std::string>{"CINETRV.DAT"});
}

TEST(Reencipher, ARekeyThatCannotBeDoneLeavesTheFileUsableUnderTheDefaultAndIsTriedAgain) {
  TempDir dir;
  make_films(dir.path(), kDefault, 30);
  {
    FilmSet f(dir.path(), kOwn);
    f.store.set_default_owner(kDefault);
    f.store.set_fault_hook([](std::string_view op, std::string_view) {
      return op == "rekey" ? Status{err::kOther, "disk full: nothing was stored"} : Status::ok();
    });
    ASSERT_TRUE(f.file.open().good()) << f.file.last().text;
    EXPECT_EQ(f.file.notice(),
              "CINETRV.DAT stays under the delivered identifier: disk full: nothing was stored");
    EXPECT_EQ(read_all(f), expected(30));
    ASSERT_TRUE(f.add({.title = "Film 30", .memo = "Plot 30"}).good());
    ASSERT_TRUE(f.file.close().good());
    EXPECT_EQ(f.store.reenciphered(), 0);
  }
  EXPECT_EQ(opens_under(dir.path()), "default");
  FilmSet f(dir.path(), kOwn);
  f.store.set_default_owner(kDefault);
  ASSERT_TRUE(f.file.open().good());
  EXPECT_EQ(f.file.notice(), RecordFile::kReencipheredNotice);
  EXPECT_EQ(read_all(f), expected(31));
  ASSERT_TRUE(f.file.close().good());
  EXPECT_EQ(opens_under(dir.path()), "own");
}

TEST(Reencipher, AFileAnotherProgramHoldsIsReadUnderTheDefaultAndReencipheredLater) {
  TempDir dir;
  make_films(dir.path(), kDefault, 12);
  FilmSet holder(dir.path(), kDefault);
  ASSERT_TRUE(holder.file.open().good());
  ASSERT_FALSE(holder.file.read_only());
  {
    FilmSet f(dir.path(), kOwn);
    f.store.set_default_owner(kDefault);
    ASSERT_TRUE(f.file.open().good()) << f.file.last().text;
    EXPECT_TRUE(f.file.read_only());
    EXPECT_EQ(f.file.notice(), "");
    EXPECT_EQ(read_all(f), expected(12));
    // The holder goes on writing under the key the file is under.
    ASSERT_TRUE(holder.add({.title = "Film 12", .memo = "Plot 12"}).good());
    EXPECT_EQ(read_all(f), expected(13));
  }
  ASSERT_TRUE(holder.file.close().good());
  FilmSet f(dir.path(), kOwn);
  f.store.set_default_owner(kDefault);
  ASSERT_TRUE(f.file.open().good());
  EXPECT_EQ(f.file.notice(), RecordFile::kReencipheredNotice);
  EXPECT_EQ(read_all(f), expected(13));
}

// A crash in a change of a file still under the default: its journal is
// the file's own, and must be rolled back, not set aside as a stranger's
// because the owner's key cannot read the result.
TEST(Reencipher, AHotJournalOfAFileUnderTheDefaultIsRolledBackNotSetAside) {
  TempDir made;
  make_films(made.path(), kDefault, 60);
  const std::string before = testing::read_file_bytes(made.file("CINETRV.DAT"));
  const testing::Interrupted crash = testing::interrupted_change(before, kDefault);
  ASSERT_FALSE(crash.journal.empty());
  ASSERT_NE(crash.file, before);

  TempDir dir;
  testing::write_file_bytes(dir.file("CINETRV.DAT"), crash.file);
  testing::write_file_bytes(dir.file("CINETRV.DAT-journal"), crash.journal);
  FilmSet f(dir.path(), kOwn);
  f.store.set_default_owner(kDefault);
  ASSERT_TRUE(f.file.open().good()) << f.file.last().text;
  EXPECT_EQ(f.file.notice(), RecordFile::kReencipheredNotice);
  EXPECT_EQ(read_all(f), expected(60));
  ASSERT_TRUE(f.file.close().good());
  EXPECT_EQ(testing::listing(dir.path()), std::vector<std::string>{"CINETRV.DAT"});
  EXPECT_EQ(opens_under(dir.path()), "own");
}

}  // namespace
}  // namespace cinetrove::host
