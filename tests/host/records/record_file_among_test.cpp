// Reading through a key among a set of records (step_among): the records
// of the set in the key's order, equal key values included, either way and
// turning back, from the start or from a point, in stretches of at most
// `most` entries passed over; and a side index read into a set.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/records/record_file.h"
#include "host/records/record_file_fixture.h"
#include "host/records/record_set.h"

namespace cinetrove::host {
namespace {

using testing::Buffers;
using testing::TempDir;
using Nos = std::vector<std::int64_t>;

constexpr int kTitleKey = testing::film::KTITLE;  // duplicates allowed

class AmongFile : public ::testing::Test {
 protected:
  void SetUp() override {
    FileLayout l = testing::film::layout();
    // The title's blank-separated words, as a side index.
    l.side_indexes = {
        {"WORDS", "1",
         [](std::span<const char> rec, std::span<const char>, std::vector<std::string>& out) {
           std::string w;
           for (char c : std::string(rec.data() + testing::film::kTitleHead, 50) + " ") {
             if (c != ' ') {
               w += c;
             } else if (!w.empty()) {
               out.push_back(w);
               w.clear();
             }
           }
         }}};
    file.emplace(store, std::move(l), b.rec_span(), b.memo_span());
    ASSERT_TRUE(file->create().good());
    ASSERT_TRUE(file->begin_batch().good());
    for (int i = 1; i <= 1200; ++i) {
      b.clear();
      char title[64];
      // 37 titles, so that most key values are held by many records.
      std::snprintf(title, sizeof title, "Title %02d%s", i % 37, i % 5 == 0 ? " five" : "");
      b.put(testing::film::kTitleHead, 50, title);
      ASSERT_TRUE(file->add().good());
    }
    ASSERT_TRUE(file->commit_batch().good());
    for (std::int64_t no = 1; no <= 1200; ++no) {
      if (no % 5 == 0 || no % 11 == 0) set.add(no);
    }
    set.add(99'999);  // no such record
  }

  // Every record of the set from the position on, one direction, by the
  // plain read and a test of each.
  Nos plain(int dir, std::size_t n = 100'000) {
    Nos out;
    while (out.size() < n) {
      const Status s = dir > 0 ? file->next() : file->previous();
      if (!s.good()) break;
      if (set.contains(file->pointer())) out.push_back(file->pointer());
    }
    return out;
  }
  // The same through step_among, stopping every `most` entries passed over.
  Nos among(int dir, std::int64_t most, std::size_t n = 100'000, int* stops = nullptr) {
    Nos out;
    while (out.size() < n) {
      bool reached = false;
      const Status s = file->step_among(dir, set, most, reached);
      if (!s.good()) {
        EXPECT_EQ(s.code, err::kNoRecord) << s.text;
        break;
      }
      if (reached) {
        out.push_back(file->pointer());
      } else if (stops) {
        ++*stops;
      }
    }
    return out;
  }

  TempDir dir;
  RecordStore store{dir.path(), testing::kOwner};
  Buffers b{testing::film::kRecord, testing::film::kMemo};
  std::optional<RecordFile> file;
  RecordSet set;
};

TEST_F(AmongFile, TheRecordsOfTheSetInKeyOrderEitherWay) {
  for (int dir : {+1, -1}) {
    for (std::int64_t most : {1, 3, 1000}) {
      SCOPED_TRACE(std::to_string(dir) + " / " + std::to_string(most));
      file->set(kTitleKey);
      const Nos want = plain(dir);
      file->set(kTitleKey);
      int stops = 0;
      EXPECT_EQ(among(dir, most, 100'000, &stops), want);
      ASSERT_EQ(want.size(), 1200u / 5 + 1200u / 11 - 1200u / 55);
      // Only the reads that reached `most` entries stopped short.
      if (most == 1000) {
        EXPECT_EQ(stops, 0);
      } else if (most == 1) {
        EXPECT_GT(stops, 500);
      }
    }
  }
}

TEST_F(AmongFile, TurningBackAndStartingAtAPointAsTheKeyReadDoes) {
  for (std::int64_t most : {2, 1000}) {
    SCOPED_TRACE(most);
    // Forward 40, back 25, forward 10: the plain read and the read among
    // the set meet the same records.
    file->set(kTitleKey);
    Nos want = plain(+1, 40), back = plain(-1, 25), again = plain(+1, 10);
    file->set(kTitleKey);
    EXPECT_EQ(among(+1, most, 40), want);
    EXPECT_EQ(among(-1, most, 25), back);
    EXPECT_EQ(among(+1, most, 10), again);
    // From a key value, and from a value and a record number.
    for (bool with_no : {false, true}) {
      b.clear();
      b.put(testing::film::kTitleHead, 50, "Title 17");
      with_no ? file->set_at(kTitleKey, 500) : file->set_at(kTitleKey);
      want = plain(+1, 30);
      b.clear();
      b.put(testing::film::kTitleHead, 50, "Title 17");
      with_no ? file->set_at(kTitleKey, 500) : file->set_at(kTitleKey);
      EXPECT_EQ(among(+1, most, 30), want) << with_no;
    }
  }
}

TEST_F(AmongFile, ASideIndexReadIntoASet) {
  RecordSet five;
  bool more = true;
  ASSERT_TRUE(file->side_mark(0, "five", false, 1000, five, more).good());
  EXPECT_FALSE(more);
  Nos want;
  for (std::int64_t no = 5; no <= 1200; no += 5) want.push_back(no);
  EXPECT_EQ(five.numbers(), want);
  EXPECT_EQ(five.count(), want.size());
  // By prefix, and cut at the limit.
  RecordSet fi, cut;
  ASSERT_TRUE(file->side_mark(0, "fi", true, 1000, fi, more).good());
  EXPECT_EQ(fi.numbers(), want);
  ASSERT_TRUE(file->side_mark(0, "five", false, 100, cut, more).good());
  EXPECT_TRUE(more);
  EXPECT_EQ(cut.count(), 100u);
  // Together with another set.
  RecordSet title3;
  ASSERT_TRUE(file->side_mark(0, "03", false, 1000, title3, more).good());
  five.intersect(title3);
  Nos both;
  for (std::int64_t no = 1; no <= 1200; ++no) {
    if (no % 5 == 0 && no % 37 == 3) both.push_back(no);
  }
  EXPECT_EQ(five.numbers(), both);
  EXPECT_EQ(five.count(), both.size());
}

}  // namespace
}  // namespace cinetrove::host
