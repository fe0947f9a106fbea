// The owner identifier of a new catalogue is made with its first file: the
// store's hook runs when a file is about to be made and not before, may
// switch the store to the new identifier, and when it fails nothing is
// made (under the public default or any other key) until it succeeds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/records/record_file.h"
#include "host/records/record_file_fixture.h"

namespace cinetrove::host {
namespace {

using testing::FilmSet;
using testing::TempDir;

bool opens_under(const std::string& dir, std::string_view owner) {
  FilmSet g(dir, owner);
  return g.file.open().good();
}

TEST(FirstCreate, TheHookRunsOnceWhenTheFirstFileIsMadeAndItsKeyIsUsed) {
  TempDir dir;
  FilmSet f(dir.path(), "CTROVE7");
  int runs = 0;
  f.store.set_before_first_create([&] {
    ++runs;
    f.store.set_owner("NEWOWN1");
    return Status::ok();
  });
  // Opening a file that is not there makes nothing and asks for nothing.
  EXPECT_EQ(f.file.open().code, err::kMissing);
  EXPECT_EQ(runs, 0);
  ASSERT_TRUE(f.file.create().good()) << f.file.last().text;
  ASSERT_TRUE(f.add({.title = "Vertigo"}).good());
  ASSERT_TRUE(f.file.close().good());
  RecordFile people(f.store, testing::film::layout("PEOPLE.DAT"), f.b.rec_span(), f.b.memo_span());
  ASSERT_TRUE(people.create().good());
  ASSERT_TRUE(people.close().good());
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(opens_under(dir.path(), "NEWOWN1"));
  EXPECT_FALSE(opens_under(dir.path(), "CTROVE7"));
}

TEST(FirstCreate, AFailingHookMakesNothingAndIsAskedAgain) {
  TempDir dir;
  FilmSet f(dir.path(), "CTROVE7");
  int runs = 0;
  bool writable = false;
  f.store.set_before_first_create([&]() -> Status {
    ++runs;
    if (!writable) return {err::kOther, "cannot write the settings file /x/settings: Read-only"};
    f.store.set_owner("NEWOWN1");
    return Status::ok();
  });
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(f.file.create().text, "cannot write the settings file /x/settings: Read-only");
    EXPECT_TRUE(testing::listing(dir.path()).empty());
  }
  writable = true;
  ASSERT_TRUE(f.file.create().good());
  ASSERT_TRUE(f.file.close().good());
  EXPECT_EQ(runs, 3);
  EXPECT_TRUE(opens_under(dir.path(), "NEWOWN1"));
}

}  // namespace
}  // namespace cinetrove::host
