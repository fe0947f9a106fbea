// Sequences and reads: set, next, previous, skip, eof, bof, get, get_no,
// in record order and through kept, duplicate, unique, blank-excluding and
// on-demand keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/records/record_file.h"
#include "host/records/record_file_fixture.h"

namespace cinetrove::host {
namespace {

using testing::FilmSet;
using testing::TempDir;
namespace film = testing::film;

// Stands in for a key wherever a test wants record order. set() takes it like a key, but get()
// refuses it, because there is no key value to look up.
constexpr int kOrder = RecordFile::kRecordOrder;

class Sequences : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a file that
  // was not created.
  void SetUp() override { ASSERT_TRUE(f.file.create().good()) << f.file.last().text; }

  // A failed assertion here returns from add alone and not from the calling test, which goes on
  // with the record missing but is still reported as failed.
  void add(FilmSet::Film film) { ASSERT_TRUE(f.add(film).good()) << f.file.last().text; }

  // "title/episode#no" of every record read forward from set(key).
  std::vector<std::string> forward(int key) {
    // The loop is steered by eof() and not by a failing next(), so this also checks that eof()
    // turns true exactly with the last record read: too late and next() fails, too early and
    // records are missing from the result.
    std::vector<std::string> out;
    EXPECT_TRUE(f.file.set(key).good());
    while (!f.file.eof()) {
      if (!f.file.next().good()) {
        ADD_FAILURE() << "next failed: " << f.file.last().text;
        // Without the break, a next() that fails while eof() stays false would loop for ever.
        break;
      }
      out.push_back(here());
    }
    return out;
  }
  std::vector<std::string> backward(int key) {
    std::vector<std::string> out;
    // The same set() serves both directions: the first previous() after it reads the last record
    // of the order, so no separate positioning at the end is needed.
    EXPECT_TRUE(f.file.set(key).good());
    while (!f.file.bof()) {
      if (!f.file.previous().good()) {
        ADD_FAILURE() << "previous failed: " << f.file.last().text;
        break;
      }
      out.push_back(here());
    }
    return out;
  }
  // Joins the buffer's fields with the number of the record last read, so it means something only
  // after a good read. The number tells duplicates apart: two films titled Bravo without an
  // episode give "Bravo/#2" and "Bravo/#3".
  std::string here() const {
    return f.title() + "/" + f.episode() + "#" + std::to_string(f.file.pointer());
  }

  // Declared before the film set, which is built from its path. Members are destroyed in reverse
  // order, so the directory also outlives the file opened in it.
  TempDir dir;
  FilmSet f{dir.path()};
};

TEST_F(Sequences, EmptyFileIsAtBothEndsRightAfterSet) {
  // Covers record order, a key kept up to date by each add, and an on-demand key that has not been
  // built yet.
  for (int key : {kOrder, int{film::KTITLE}, int{film::CAT_MAIN}}) {
    ASSERT_TRUE(f.file.set(key).good());
    EXPECT_TRUE(f.file.eof()) << key;
    EXPECT_TRUE(f.file.bof()) << key;
    EXPECT_EQ(f.file.next().code, err::kNoRecord) << key;
    EXPECT_EQ(f.file.previous().code, err::kNoRecord) << key;
  }
  EXPECT_EQ(f.file.records(), 0);
}

TEST_F(Sequences, OneRecordFileEndsAfterItsOnlyRecordEitherWay) {
  add({.title = "Alone", .memo = "only memo"});
  for (int key : {kOrder, int{film::KTITLE}}) {
    // Wipes what add() or the previous pass left in the buffer, so the title and memo checked
    // below can only come from next().
    f.b.clear();
    ASSERT_TRUE(f.file.set(key).good());
    EXPECT_FALSE(f.file.eof());
    EXPECT_FALSE(f.file.bof());
    ASSERT_TRUE(f.file.next().good());
    EXPECT_EQ(f.title(), "Alone");
    EXPECT_EQ(f.b.memo_text(), "only memo");
    EXPECT_TRUE(f.file.eof());
    EXPECT_TRUE(f.file.bof());  // nothing before the record read
    EXPECT_EQ(f.file.next().code, err::kNoRecord);
    EXPECT_EQ(f.title(), "Alone");  // a failed read leaves the buffer

    // A second set() drops the position at the record read; without it previous() would find
    // nothing before that record.
    ASSERT_TRUE(f.file.set(key).good());
    ASSERT_TRUE(f.file.previous().good());  // from the start, previous reads from the end
    EXPECT_EQ(f.title(), "Alone");
    EXPECT_TRUE(f.file.bof());
    EXPECT_TRUE(f.file.eof());
  }
}

TEST_F(Sequences, KeyOrderFoldsCaseAndUsesTitleHeadsThenEpisodeHeadsThenRecordNumber) {
  add({.title = "cherry"});                                          // 1
  add({.title = "The Magnificent Seven", .episode = "Part B"});      // 2
  add({.title = "apple"});                                           // 3
  add({.title = "The Magnificent Ambersons", .episode = "Part A"});  // 4
  add({.title = "THE MAGNIFICENT Seven", .episode = "part a"});      // 5: same heads as 4
  add({.title = "Banana"});                                          // 6
  // The title heads "The Magnif" agree: episode heads decide, then record number.
  const std::vector<std::string> expected = {
      "apple/#3",
      "Banana/#6",
      "cherry/#1",
      "The Magnificent Ambersons/Part A#4",
      "THE MAGNIFICENT Seven/part a#5",
      "The Magnificent Seven/Part B#2",
  };
  EXPECT_EQ(forward(film::KTITLE), expected);
  // Backward must be the exact mirror, duplicates included: records 4 and 5 have equal keys and
  // come out as 5, then 4.
  std::vector<std::string> reversed(expected.rbegin(), expected.rend());
  EXPECT_EQ(backward(film::KTITLE), reversed);
  // Record order ignores the titles: the first film added comes first and the sixth comes last.
  EXPECT_EQ(forward(kOrder).front(), "cherry/#1");
  EXPECT_EQ(forward(kOrder).back(), "Banana/#6");
}

TEST_F(Sequences, GetFindsALongTitleByItsFirstTenCharactersAndTheFirstOfDuplicates) {
  add({.title = "Zorro"});
  add({.title = "The Magnificent Seven", .episode = "A"});  // 2
  add({.title = "The Magnificent Seven", .episode = "A"});  // 3
  // get() takes the value sought from the buffer's key fields, so whatever the last add left there
  // has to go first.
  f.b.clear();
  f.b.put(film::kTitleHead, 10, "the magnif");
  f.b.put(film::kEpisodeHead, 10, "a");
  ASSERT_TRUE(f.file.get(film::KTITLE).good()) << f.file.last().text;
  // Records 2 and 3 match equally, and the lower number wins.
  EXPECT_EQ(f.file.pointer(), 2);
  EXPECT_EQ(f.title(), "The Magnificent Seven");

  // get() wants the whole key to be equal: a right title head with another episode fails, nine of
  // the ten characters are not enough as a prefix, and a blank value finds nothing because no
  // blank record was added.
  const struct {
    const char* title;
    const char* episode;
    int code;
  } misses[] = {{"The Magnif", "B", err::kNoRecord},
                {"The Magni", "A", err::kNoRecord},
                {"", "", err::kNoRecord}};
  for (const auto& m : misses) {
    f.b.clear();
    f.b.put(film::kTitleHead, 10, m.title);
    f.b.put(film::kEpisodeHead, 10, m.episode);
    EXPECT_EQ(f.file.get(film::KTITLE).code, m.code) << m.title << "/" << m.episode;
  }
}

TEST_F(Sequences, SetAtValueReadsAtOrAfterForwardAndAtOrBeforeBackward) {
  for (const char* t : {"Alpha", "Bravo", "Bravo", "Charlie", "Delta"}) add({.title = t});
  // The value need not exist. "b" sorts between Alpha and Bravo, so next gives Bravo/#2 and
  // previous gives Alpha/#1. A blank value sorts before all five titles, so nothing lies behind
  // it, and "Zulu" sorts after them, so nothing lies ahead.
  const struct {
    const char* value;
    bool forward;
    const char* expect;  // nullptr: 33
  } cases[] = {
      {"bravo", true, "Bravo/#2"}, {"bravo", false, "Bravo/#3"},  // every duplicate is at the value
      {"b", true, "Bravo/#2"},     {"b", false, "Alpha/#1"},     {"Bz", true, "Charlie/#4"},
      {"Bz", false, "Bravo/#3"},   {"", true, "Alpha/#1"},       {"", false, nullptr},
      {"Zulu", true, nullptr},     {"Zulu", false, "Delta/#5"},
  };
  for (const auto& c : cases) {
    f.b.clear();
    // The episode head stays blank from the clear, just as in the records added, so "bravo" equals
    // both parts of the Bravo keys.
    f.b.put(film::kTitleHead, 10, c.value);
    ASSERT_TRUE(f.file.set_at(film::KTITLE).good());
    Status s = c.forward ? f.file.next() : f.file.previous();
    if (c.expect) {
      EXPECT_TRUE(s.good()) << c.value << " " << s.text;
      EXPECT_EQ(here(), c.expect) << c.value << (c.forward ? " next" : " previous");
    } else {
      EXPECT_EQ(s.code, err::kNoRecord) << c.value;
    }
  }
}

// The tables page through a key by positioning at the last entry's value
// and record number plus one (forward) or the first entry's minus one
// (backward): no duplicate may be skipped or repeated.
TEST_F(Sequences, SetAtValueAndRecordNumberPagesThroughDuplicates) {
  for (const char* t : {"Same", "Other", "Same", "Same", "Zed"})
    add({.title = t});  // Same: 1, 3, 4
  // Positions at the pair of value and record number, then reads one record in the given
  // direction. The number need not belong to a record with that value: 2 is Other's, and reading
  // forward from (SAME, 2) gives Same/#3.
  auto at = [&](std::int64_t n, bool fwd) {
    f.b.clear();
    f.b.put(film::kTitleHead, 10, "SAME");
    EXPECT_TRUE(f.file.set_at(film::KTITLE, n).good());
    Status s = fwd ? f.file.next() : f.file.previous();
    return s.good() ? here() : std::string("33");
  };
  EXPECT_EQ(at(1, true), "Same/#1");
  EXPECT_EQ(at(2, true), "Same/#3");
  EXPECT_EQ(at(3 + 1, true), "Same/#4");
  // The value is compared before the number: past (SAME, 5) there is no further Same, so the next
  // value follows.
  EXPECT_EQ(at(4 + 1, true), "Zed/#5");
  EXPECT_EQ(at(4, false), "Same/#4");
  EXPECT_EQ(at(4 - 1, false), "Same/#3");
  // Number 0 lies before the first Same, so reading backward leaves that value altogether and
  // lands on Other.
  EXPECT_EQ(at(1 - 1, false), "Other/#2");

  // A whole walk in pages of two, forward then backward, meets each once.
  std::vector<std::string> seen;
  f.b.clear();
  ASSERT_TRUE(f.file.set(film::KTITLE).good());
  for (;;) {
    int n = 0;
    while (n < 2 && f.file.next().good()) {
      seen.push_back(here());
      ++n;
    }
    // A short page means the key is exhausted. Five records make pages of two, two and one; with
    // an even count the last page would be empty and end the loop in the same way.
    if (n < 2) break;
    // Adding one to the number steps past the record just read. After Other/#2 and Same/#1 the
    // position is (Same, 2), so the next page starts at Same/#3.
    ASSERT_TRUE(
        f.file.set_at(film::KTITLE, f.file.pointer() + 1).good());  // buffer holds the last read
  }
  EXPECT_EQ(seen,
            (std::vector<std::string>{"Other/#2", "Same/#1", "Same/#3", "Same/#4", "Zed/#5"}));
}

// A value occurs once in a unique key, yet the number still decides on which side of that entry
// the position falls. Key order is Adams 2, Brown 3, Cooper 1: from (brown, 4) next passes Brown
// and gives Cooper, and from (brown, 2) previous gives Adams.
TEST(SequencesUniqueKey, SetAtValueAndRecordNumberOnAUniqueKeyHonoursTheNumber) {
  TempDir dir;
  RecordStore store(dir.path(), testing::kOwner);
  testing::Buffers b(testing::names::kRecord);
  RecordFile file(store, testing::names::layout(), b.rec_span());
  ASSERT_TRUE(file.create().good());
  for (const char* n : {"Cooper", "Adams", "Brown"}) {
    b.put(0, 20, n);
    ASSERT_TRUE(file.add().good());
  }
  // Brown is record 3.
  const struct {
    std::int64_t no;
    bool forward;
    const char* expect;
  } cases[] = {{3, true, "Brown"},  {4, true, "Cooper"}, {2, true, "Brown"},
               {3, false, "Brown"}, {2, false, "Adams"}, {4, false, "Brown"}};
  for (const auto& c : cases) {
    // Filled again on each pass, because the read at the end of the last one replaced the name in
    // the buffer.
    b.put(0, 20, "brown");
    ASSERT_TRUE(file.set_at(0, c.no).good());
    ASSERT_TRUE((c.forward ? file.next() : file.previous()).good());
    EXPECT_EQ(b.text(0, 20), c.expect) << c.no << (c.forward ? " next" : " previous");
  }
}

TEST_F(Sequences, DirectionCanTurnAndSkipMovesWithoutReading) {
  for (const char* t : {"A", "B", "C", "D", "E"}) add({.title = t});
  ASSERT_TRUE(f.file.set(film::KTITLE).good());
  ASSERT_TRUE(f.file.next().good());
  ASSERT_TRUE(f.file.next().good());
  ASSERT_TRUE(f.file.next().good());
  ASSERT_TRUE(f.file.previous().good());
  EXPECT_EQ(f.title(), "B");  // the record before the one last read

  // Skips count from the position set() leaves. Skipping 2 passes A and B, so next gives C. A
  // negative skip counts back from the end: -1 passes E, so previous gives D, and -5 passes all
  // five records.
  const struct {
    std::int64_t skip;
    bool forward;
    const char* expect;  // nullptr: 33
  } cases[] = {{0, true, "A"},     {2, true, "C"},   {4, true, "E"},   {5, true, nullptr},
               {9, true, nullptr}, {-1, false, "D"}, {-4, false, "A"}, {-5, false, nullptr}};
  for (const auto& c : cases) {
    f.b.clear();
    ASSERT_TRUE(f.file.set(film::KTITLE).good());
    ASSERT_TRUE(f.file.skip(c.skip).good());
    EXPECT_EQ(f.title(), "");  // skipping reads nothing
    Status s = c.forward ? f.file.next() : f.file.previous();
    if (c.expect) {
      EXPECT_EQ(f.title(), c.expect) << c.skip;
    } else {
      EXPECT_EQ(s.code, err::kNoRecord) << c.skip;
      EXPECT_TRUE(c.forward ? f.file.eof() : f.file.bof()) << c.skip;
    }
  }
}

TEST_F(Sequences, LongReadsCrossManyWindows) {
  // More records than any one window holds, added in an order unlike key order.
  const int n = 1300;
  for (int i = 0; i < n; ++i) {
    char t[16];
    // 7919 shares no factor with 1300, so the remainders run through 0 to 1299 once each in
    // scattered order: T00000, T00119, T00238 and so on. No title repeats, and the zero padding
    // makes text order the same as number order.
    std::snprintf(t, sizeof t, "T%05d", (i * 7919) % n);
    add({.title = t, .tape = std::to_string(i % 10)});
  }
  std::vector<std::string> fwd = forward(film::KTITLE);
  ASSERT_EQ(fwd.size(), static_cast<std::size_t>(n));
  EXPECT_TRUE(std::is_sorted(fwd.begin(), fwd.end()));
  std::vector<std::string> back = backward(film::KTITLE);
  std::reverse(back.begin(), back.end());
  EXPECT_EQ(back, fwd);
  // Duplicates of the tape key come in record order.
  ASSERT_TRUE(f.file.set(film::KTAPE).good());
  std::int64_t last = 0;
  int count = 0;
  // Tape "0" is the lowest value, so its records come first in the key and the loop stops at the
  // first "1". One film in ten has it, which makes 130.
  while (f.file.next().good() && f.b.text(film::kTape, 4) == "0") {
    // Strictly greater, so a record returned twice where two windows meet fails as well as one out
    // of order.
    EXPECT_GT(f.file.pointer(), last);
    last = f.file.pointer();
    ++count;
  }
  EXPECT_EQ(count, n / 10);
  ASSERT_TRUE(f.file.set(film::KTITLE).good());
  // Passes 1299 entries in one call, which leaves just the last title to read.
  ASSERT_TRUE(f.file.skip(n - 1).good());
  ASSERT_TRUE(f.file.next().good());
  EXPECT_EQ(f.title(), "T01299");
  EXPECT_TRUE(f.file.eof());
  EXPECT_EQ(f.file.records(), n);
}

// A record is left out of a blank-excluding key only when every component
// of that key is blank: CAT_MAIN (category, title head) still holds a film
// without category that has a title.
TEST_F(Sequences, BlankExcludingKeysLeaveOutRecordsWhoseLeadingComponentIsBlank) {
  add({.title = "Has both", .category = "WESTERN", .rating = "PG"});  // 1
  add({.title = "No category", .rating = "R"});                       // 2
  add({.title = "Neither"});                                          // 3
  add({});                                                            // 4: title and tape blank too
  // On-demand keys are empty until they are built; the title and tape keys checked below need no
  // build.
  ASSERT_TRUE(f.file.build(film::CAT_MAIN).good()) << f.file.last().text;
  ASSERT_TRUE(f.file.build(film::RAT_CAT).good()) << f.file.last().text;
  // A film without a category is in no index that begins with the category,
  // even with a title; one with a rating stays in the rating's index.
  EXPECT_EQ(forward(film::CAT_MAIN), (std::vector<std::string>{"Has both/#1"}));
  // Record 2 has a blank category, but here that is the second component, so its rating keeps it
  // in. PG sorts before R.
  EXPECT_EQ(forward(film::RAT_CAT), (std::vector<std::string>{"Has both/#1", "No category/#2"}));
  EXPECT_EQ(forward(film::KTITLE).size(), 4u);  // included keys hold even the blank record
  EXPECT_EQ(forward(film::KTAPE).size(), 4u);
  // Blanks sort first, so the film without a title heads the title key.
  EXPECT_EQ(forward(film::KTITLE).front(), "/#4");
  // A blank record is never reached through the key, not even by get.
  f.b.clear();
  // The cleared buffer asks for a blank rating. Records 3 and 4 have one, but neither has an entry
  // in this key.
  EXPECT_EQ(f.file.get(film::RAT_CAT).code, err::kNoRecord);
}

TEST_F(Sequences, KeysBuiltOnDemandHoldWhatTheLastBuildFound) {
  add({.title = "One", .category = "DRAMA"});    // 1
  add({.title = "Two", .category = "COMEDY"});   // 2
  EXPECT_TRUE(forward(film::CAT_MAIN).empty());  // never built
  ASSERT_TRUE(f.file.build(film::CAT_MAIN).good());
  EXPECT_EQ(forward(film::CAT_MAIN), (std::vector<std::string>{"Two/#2", "One/#1"}));

  add({.title = "Three", .category = "ACTION"});  // 3: not in the index until a build
  // Reading the record first makes it the current one for put() and fills the other fields, so
  // only the category changes.
  ASSERT_TRUE(f.file.get_no(1).good());
  f.b.put(film::kCategory, 10, "WAR");  // stays under its old value until a build
  ASSERT_TRUE(f.file.put().good());
  ASSERT_TRUE(f.file.get_no(2).good());
  ASSERT_TRUE(f.file.del().good());  // leaves the index with its record
  EXPECT_EQ(forward(film::CAT_MAIN), (std::vector<std::string>{"One/#1"}));
  // Looks record 1 up by its old category: the entry still says DRAMA, but the record it leads to
  // is read as it is now, with WAR.
  f.b.clear();
  f.b.put(film::kCategory, 10, "drama");
  f.b.put(film::kTitleHead, 10, "one");
  ASSERT_TRUE(f.file.get(film::CAT_MAIN).good());
  EXPECT_EQ(f.b.text(film::kCategory, 10), "WAR");

  ASSERT_TRUE(f.file.build(film::CAT_MAIN).good());
  // The build takes in record 3 and moves record 1 to its new value, so ACTION comes before WAR.
  EXPECT_EQ(forward(film::CAT_MAIN), (std::vector<std::string>{"Three/#3", "One/#1"}));
  // build() of every key leaves the same.
  ASSERT_TRUE(f.file.build().good());
  EXPECT_EQ(forward(film::CAT_MAIN), (std::vector<std::string>{"Three/#3", "One/#1"}));
}

TEST_F(Sequences, GetByNumberPointerAndRecordsCount) {
  add({.title = "First", .memo = "m1"});
  add({.title = "Second", .memo = "m2"});
  add({.title = "Third", .memo = "m3"});
  EXPECT_EQ(f.file.pointer(), 3);  // the record just added
  ASSERT_TRUE(f.file.get_no(2).good());
  ASSERT_TRUE(f.file.del().good());
  // The number 2 freed by the delete is not given out again; the new film gets 4.
  add({.title = "Fourth"});
  EXPECT_EQ(f.file.pointer(), 4);  // numbers of the others stay as they were
  const struct {
    std::int64_t no;
    const char* title;  // nullptr: 33
    const char* memo;
  } cases[] = {{1, "First", "m1"}, {2, nullptr, ""},  {3, "Third", "m3"}, {4, "Fourth", ""},
               {0, nullptr, ""},   {99, nullptr, ""}, {-1, nullptr, ""}};
  for (const auto& c : cases) {
    Status s = f.file.get_no(c.no);
    if (c.title) {
      ASSERT_TRUE(s.good()) << c.no;
      EXPECT_EQ(f.title(), c.title);
      EXPECT_EQ(f.b.memo_text(), c.memo);
      EXPECT_EQ(f.file.pointer(), c.no);
    } else {
      EXPECT_EQ(s.code, err::kNoRecord) << c.no;
      EXPECT_FALSE(s.text.empty());
    }
  }
  EXPECT_EQ(f.file.records(), 3);
  // The last get_no() asked for -1. The call to records() just above has not replaced its outcome.
  EXPECT_EQ(f.file.last().code, err::kNoRecord);  // last() is the last operation's outcome
}

TEST_F(Sequences, BadKeysAndClosedFilesGiveATextNotACrash) {
  // Each call gets a key it cannot use: numbers without a key behind them, and record order for
  // get(), which needs a value to find.
  EXPECT_EQ(f.file.set(7).code, err::kOther);
  EXPECT_EQ(f.file.set_at(-2).code, err::kOther);
  EXPECT_EQ(f.file.get(kOrder).code, err::kOther);
  EXPECT_EQ(f.file.build(9).code, err::kOther);
  ASSERT_TRUE(f.file.close().good());
  // The calls in a braced list run from left to right and their outcomes are kept, so all of them
  // act on the closed file; closing it a second time is refused too.
  for (Status s : {f.file.set(0), f.file.next(), f.file.previous(), f.file.get_no(1), f.file.add(),
                   f.file.put(), f.file.del(), f.file.skip(1), f.file.close()}) {
    EXPECT_EQ(s.code, err::kOther);
    EXPECT_FALSE(s.text.empty());
  }
  // A closed file reports its end, so a loop that runs until eof() stops instead of spinning on
  // failing reads.
  EXPECT_TRUE(f.file.eof());
  EXPECT_EQ(f.file.records(), 0);
}

TEST_F(Sequences, TheReadCacheHoldsTheShareOfTheFileAskedForWithinItsBounds) {
  // Puts the 6000 adds into a single commit.
  ASSERT_TRUE(f.file.begin_batch().good());
  for (int i = 0; i < 6000; ++i) {
    char title[32];
    // 37 shares no factor with 6000, so each number from 0 to 5999 is used once, in an order
    // unlike that of the title key.
    std::snprintf(title, sizeof title, "Film %05d", (i * 37) % 6000);
    add({.title = title, .memo = "A description long enough to take room in the file"});
  }
  ASSERT_TRUE(f.file.commit_batch().good()) << f.file.last().text;
  const std::int64_t initial = f.file.read_cache_kib();
  // Measured after the commit, when the batch's records have been written to the file.
  const auto file_kib =
      static_cast<std::int64_t>(std::filesystem::file_size(dir.file("CINETRV.DAT")) / 1024);
  // Half the file must still exceed the default size, or the case asking for half could not be
  // told from one that left the cache alone.
  ASSERT_GT(file_kib, 2 * initial) << "the file is too small to show the cache grow";

  struct Case {
    const char* what;
    int key;
    double fraction;
    // Both bounds are inclusive. Cases that size the cache by the file allow 16 KiB either way;
    // cases that keep the default set both bounds to it and so demand the exact size.
    std::int64_t low, high;
  };
  const Case cases[] = {
      {"the whole file through a key", film::KTITLE, 1.0, file_kib - 16, file_kib + 16},
      {"more than the whole file is the whole file", film::KTITLE, 4.0, file_kib - 16,
       file_kib + 16},
      {"half of it", film::KTAPE, 0.5, file_kib / 2 - 16, file_kib / 2 + 16},
      {"a share below the default keeps the default", film::KTITLE, 0.01, initial, initial},
      {"record order reads each page once: the default", RecordFile::kRecordOrder, 1.0, initial,
       initial},
      {"no such key: the default", 17, 1.0, initial, initial},
  };
  for (const Case& c : cases) {
    f.file.buffer(c.key, c.fraction);
    const std::int64_t got = f.file.read_cache_kib();
    EXPECT_GE(got, c.low) << c.what;
    EXPECT_LE(got, c.high) << c.what;
    // Gives the cache its initial size back, so no case starts from the size the one before it
    // left.
    f.file.release();
    EXPECT_EQ(f.file.read_cache_kib(), initial) << c.what << ": release";
  }
}

}  // namespace
}  // namespace cinetrove::host
