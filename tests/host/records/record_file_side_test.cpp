// Side indexes: the terms of every record kept with it through add, put,
// delete, batches and build; lookups exact and by prefix; a file whose
// side tables are missing or made to another rule must be rebuilt; key
// entries of a set of records in key order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/records/record_file.h"
#include "host/records/record_file_fixture.h"

namespace cinetrove::host {
namespace {

using testing::Buffers;
using testing::TempDir;

// A film-like layout whose one side index holds the blank-separated words
// of the title, and (as a second index) the memo's first word.
FileLayout layout_with_words(std::string version = "1") {
  FileLayout l = testing::film::layout();
  auto words = [](std::span<const char> rec, std::span<const char>, std::vector<std::string>& out) {
    const std::string title(rec.data() + testing::film::kTitleHead, 50);
    std::string w;
    for (char c : title + " ") {
      if (c == ' ') {
        out.push_back(w);  // empty ones are dropped by the service
        w.clear();
      } else {
        w += c;
      }
    }
  };
  auto memo_head = [](std::span<const char>, std::span<const char> memo,
                      std::vector<std::string>& out) {
    const std::string m(memo.data(), memo.size());
    out.push_back(m.substr(0, m.find(' ')));
  };
  l.side_indexes = {{"WORDS", version, words}, {"MEMO", "1", memo_head}};
  return l;
}

struct SideFile {
  explicit SideFile(const std::string& dir, FileLayout l = layout_with_words())
      : store(dir, testing::kOwner),
        b(testing::film::kRecord, testing::film::kMemo),
        file(store, std::move(l), b.rec_span(), b.memo_span()) {}
  Status add(std::string_view title, std::string_view memo = "") {
    b.clear();
    b.put(testing::film::kTitleHead, 50, title);
    b.put_memo(memo);
    return file.add();
  }
  std::vector<std::int64_t> find(std::string_view term, bool prefix = false, int index = 0) {
    std::vector<std::int64_t> nos;
    bool more = false;
    const Status s = file.side_find(index, term, prefix, 100, nos, more);
    if (!s.good()) return {-s.code};
    return nos;
  }
  RecordStore store;
  Buffers b;
  RecordFile file;
};

using Nos = std::vector<std::int64_t>;

TEST(SideIndex, WritesKeepTheTermsOfEveryRecordExactAndByPrefix) {
  TempDir dir;
  SideFile f(dir.path());
  ASSERT_TRUE(f.file.create().good());
  ASSERT_TRUE(f.add("Wonderful Life", "alpha one").good());  // 1
  ASSERT_TRUE(f.add("Wonder Boys", "beta").good());          // 2
  ASSERT_TRUE(f.add("Life Life Life", "alpha").good());      // 3: a repeated word once
  EXPECT_EQ(f.find("Life"), (Nos{1, 3}));
  EXPECT_EQ(f.find("Wonder"), (Nos{2}));
  EXPECT_EQ(f.find("Wonder", true), (Nos{1, 2}));  // each record once, in number order
  EXPECT_EQ(f.find("life"), Nos{});  // terms are bytes: the definition folds, if it wants
  EXPECT_EQ(f.find("alpha", false, 1), (Nos{1, 3}));

  // A rewrite replaces the record's terms; a delete removes them.
  ASSERT_TRUE(f.file.get_no(1).good());
  f.b.put(testing::film::kTitleHead, 50, "Boys Town");
  ASSERT_TRUE(f.file.put().good());
  EXPECT_EQ(f.find("Wonder", true), (Nos{2}));
  EXPECT_EQ(f.find("Boys"), (Nos{1, 2}));
  EXPECT_EQ(f.find("alpha", false, 1), (Nos{1, 3}));  // the memo was written unchanged
  ASSERT_TRUE(f.file.get_no(2).good());
  ASSERT_TRUE(f.file.del().good());
  EXPECT_EQ(f.find("Boys"), (Nos{1}));
  EXPECT_EQ(f.find("beta", false, 1), Nos{});

  // The terms survive a close and an open.
  ASSERT_TRUE(f.file.close().good());
  ASSERT_TRUE(f.file.open().good());
  EXPECT_EQ(f.find("Life"), (Nos{3}));
}

TEST(SideIndex, ALimitSaysWhenMoreRecordsHoldTheTerm) {
  TempDir dir;
  SideFile f(dir.path());
  ASSERT_TRUE(f.file.create().good());
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(f.add("Common " + std::to_string(i)).good());
  std::vector<std::int64_t> nos;
  bool more = false;
  ASSERT_TRUE(f.file.side_find(0, "Common", false, 3, nos, more).good());
  EXPECT_TRUE(more);
  EXPECT_EQ(nos.size(), 3u);
  ASSERT_TRUE(f.file.side_find(0, "Common", false, 5, nos, more).good());
  EXPECT_FALSE(more);
  EXPECT_EQ(nos, (Nos{1, 2, 3, 4, 5}));
  // A prefix ending in 0xFF bytes, and one that is nothing but them.
  EXPECT_EQ(f.find("Commo\xff", true), Nos{});
  EXPECT_EQ(f.find("\xff\xff", true), Nos{});
  EXPECT_EQ(f.find("", true).size(), 5u);  // every term ("Common", "0".."4"): each record once
}

TEST(SideIndex, ABatchRolledBackLeavesNoTerms) {
  TempDir dir;
  SideFile f(dir.path());
  ASSERT_TRUE(f.file.create().good());
  ASSERT_TRUE(f.add("Kept").good());
  ASSERT_TRUE(f.file.begin_batch().good());
  ASSERT_TRUE(f.add("Gone").good());
  EXPECT_EQ(f.find("Gone"), (Nos{2}));  // read inside the batch
  f.file.rollback_batch();
  EXPECT_EQ(f.find("Gone"), Nos{});
  EXPECT_EQ(f.find("Kept"), (Nos{1}));
}

TEST(SideIndex, AFileWithoutTheSideIndexOrToAnotherRuleIsRebuiltWithIt) {
  TempDir dir;
  {
    testing::FilmSet plain(dir.path());  // the same file, made without side indexes
    ASSERT_TRUE(plain.file.create().good());
    ASSERT_TRUE(plain.add({.title = "Night Train", .memo = "noir"}).good());
    ASSERT_TRUE(plain.add({.title = "Day Train"}).good());
  }
  for (std::string version : {"1", "2"}) {
    SideFile f(dir.path(), layout_with_words(version));
    EXPECT_EQ(f.file.open().code, err::kRebuildKeys) << version;
    EXPECT_EQ(f.find("Train"), Nos{-err::kRebuildKeys});
    ASSERT_TRUE(f.file.build().good());
    EXPECT_EQ(f.find("Train"), (Nos{1, 2}));
    EXPECT_EQ(f.find("noir", false, 1), (Nos{1}));
    ASSERT_TRUE(f.file.close().good());
    EXPECT_TRUE(f.file.open().good()) << version;
  }
  // The rule that built it last opens without a rebuild; the older one not.
  SideFile older(dir.path(), layout_with_words("1"));
  EXPECT_EQ(older.file.open().code, err::kRebuildKeys);
}

TEST(SideIndex, KeyEntriesOfASetOfRecordsComeInKeyOrder) {
  TempDir dir;
  SideFile f(dir.path());
  ASSERT_TRUE(f.file.create().good());
  ASSERT_TRUE(f.add("bravo").good());  // 1
  ASSERT_TRUE(f.add("Alpha").good());  // 2
  ASSERT_TRUE(f.add("BRAVO").good());  // 3: the same key value as 1
  ASSERT_TRUE(f.add("").good());       // 4: blank title, blank category
  std::vector<RecordFile::KeyEntry> out;
  const std::int64_t nos[] = {3, 1, 2, 99, 4};
  ASSERT_TRUE(f.file.key_entries(testing::film::KTITLE, nos, out).good());
  std::vector<std::int64_t> order;
  for (const auto& e : out) order.push_back(e.no);
  EXPECT_EQ(order, (Nos{4, 2, 1, 3}));  // blank first; no record 99
  EXPECT_EQ(out[2].value.substr(0, 5), "BRAVO");
  // A blank-excluding key leaves out the record it leaves out.
  ASSERT_TRUE(f.file.key_entries(testing::film::CAT_MAIN, nos, out).good());
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace cinetrove::host
