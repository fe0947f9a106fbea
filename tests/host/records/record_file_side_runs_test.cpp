// Side-index terms of a batch, gathered and written in term order: the
// side tables come out exactly as writing the same changes film by film
// makes them, through runs larger than one, puts and deletes of records
// whose terms still wait, reads inside the batch, a rollback, a close and
// a batch that fails at its commit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "host/records/owner_key.h"
#include "host/records/record_file.h"
#include "host/records/record_file_fixture.h"
#include "host/records/side_index.h"
#include "host/records/sqlite_db.h"

namespace cinetrove::host {
namespace {

using testing::Buffers;
using testing::TempDir;

// Words of a text split at blanks.
void split(std::string_view text, std::vector<std::string>& out) {
  std::string w;
  for (char c : std::string(text) + " ") {
    if (c == ' ') {
      if (!w.empty()) out.push_back(w);
      w.clear();
    } else {
      w += c;
    }
  }
}

// Index 0: every word of the title and, for each, kSpread terms made from
// it (so that a thousand records fill more than one run); index 1: the
// memo's words.
constexpr int kSpread = 20;
FileLayout many_terms_layout() {
  FileLayout l = testing::film::layout();
  auto title_terms = [](std::span<const char> rec, std::span<const char>,
                        std::vector<std::string>& out) {
    std::vector<std::string> words;
    split(std::string_view(rec.data() + testing::film::kTitleHead, 50), words);
    for (const std::string& w : words) {
      out.push_back(w);
      for (int j = 0; j < kSpread; ++j) out.push_back(w + "/" + std::to_string(j));
    }
  };
  auto memo_terms = [](std::span<const char>, std::span<const char> memo,
                       std::vector<std::string>& out) {
    split(std::string_view(memo.data(), memo.size()), out);
  };
  l.side_indexes = {{"TITLE", "1", title_terms}, {"MEMO", "1", memo_terms}};
  return l;
}

struct File {
  explicit File(const std::string& dir)
      : store(dir, testing::kOwner),
        b(testing::film::kRecord, testing::film::kMemo),
        file(store, many_terms_layout(), b.rec_span(), b.memo_span()) {}
  Status add(const std::string& title, const std::string& memo) {
    b.clear();
    b.put(testing::film::kTitleHead, 50, title);
    b.put_memo(memo);
    return file.add();
  }
  Status put(std::int64_t no, const std::string& title, const std::string& memo) {
    if (Status s = file.get_no(no); !s.good()) return s;
    b.put(testing::film::kTitleHead, 50, title);
    b.put_memo(memo);
    return file.put();
  }
  Status del(std::int64_t no) {
    if (Status s = file.get_no(no); !s.good()) return s;
    return file.del();
  }
  std::vector<std::int64_t> find(int index, const std::string& term, bool prefix) {
    std::vector<std::int64_t> nos;
    bool more = false;
    if (Status s = file.side_find(index, term, prefix, 100000, nos, more); !s.good())
      return {-1000 - s.code};
    return nos;
  }
  RecordStore store;
  Buffers b;
  RecordFile file;
};

// Every row of both side tables and every record, read from the closed
// file by hand.
using Rows = std::vector<std::tuple<int, std::string, std::int64_t>>;
struct Contents {
  Rows side;
  std::vector<std::pair<std::int64_t, std::string>> records;
  bool operator==(const Contents&) const = default;
};
Contents contents(const std::string& path) {
  Contents c;
  OwnerKey key(testing::kOwner);
  Db db;
  if (!db.open(path, true, false, key.raw_key()).good()) return c;
  for (int i = 0; i < 2; ++i) {
    Stmt q(db, "SELECT t, no FROM " + side_index::table(i) + " ORDER BY t, no");
    while (q.ok() && q.step() == SQLITE_ROW) {
      const auto t = q.blob(0);
      c.side.emplace_back(i, std::string(t.begin(), t.end()), q.int64(1));
    }
  }
  Stmt q(db, "SELECT no, rec || memo FROM records ORDER BY no");
  while (q.ok() && q.step() == SQLITE_ROW) {
    const auto r = q.blob(1);
    c.records.emplace_back(q.int64(0), std::string(r.begin(), r.end()));
  }
  return c;
}

// A generated catalogue's changes, the same for both files.
struct Change {
  enum Kind { kAdd, kPut, kDelete, kFind } kind;
  std::int64_t no = 0;
  std::string title, memo;
};

std::string words(std::mt19937& rng, int n, const char* stem) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += stem + std::to_string(rng() % 97);
  }
  return s;
}

// Records 1..before exist before the batch. The batch adds `adds` films
// (more terms than one run holds), meanwhile rewriting and deleting
// records from before it; then rewrites and deletes records it added
// (their terms still in the run), adds more, and reads the terms between.
std::vector<Change> generated_changes(int before, int adds) {
  std::mt19937 rng(1955);
  std::vector<Change> c;
  auto add = [&] { c.push_back({Change::kAdd, 0, words(rng, 3, "w"), words(rng, 4, "m")}); };
  std::int64_t next = before + 1;
  std::set<std::int64_t> gone;
  auto live = [&](std::int64_t lo, std::int64_t hi) {
    std::int64_t no;
    do no = lo + static_cast<std::int64_t>(rng() % static_cast<unsigned>(hi - lo + 1));
    while (gone.count(no));
    return no;
  };
  for (int i = 0; i < adds; ++i) {
    add();
    ++next;
    if (i % 50 == 10)
      c.push_back({Change::kPut, live(1, before), words(rng, 2, "w"), words(rng, 2, "m")});
    if (i % 120 == 60) {
      const std::int64_t no = live(1, before);
      gone.insert(no);
      c.push_back({Change::kDelete, no, "", ""});
    }
  }
  for (int i = 0; i < 40; ++i) {
    // Half of them among the last films added, whose terms still wait.
    const std::int64_t no = live(i % 2 ? next - 30 : before + 1, next - 1);
    if (i % 3 == 0) {
      gone.insert(no);
      c.push_back({Change::kDelete, no, "", ""});
    } else {
      c.push_back({Change::kPut, no, words(rng, 3, "w"), words(rng, 3, "m")});
    }
    c.push_back(
        {Change::kFind, i % 2, i % 2 ? "m" + std::to_string(i) : "w" + std::to_string(i), ""});
    add();
    ++next;
  }
  return c;
}

Status apply(File& f, const Change& c, std::vector<std::vector<std::int64_t>>* found) {
  switch (c.kind) {
    case Change::kAdd:
      return f.add(c.title, c.memo);
    case Change::kPut:
      return f.put(c.no, c.title, c.memo);
    case Change::kDelete:
      return f.del(c.no);
    case Change::kFind:
      if (found) {
        found->push_back(f.find(static_cast<int>(c.no), c.title, false));
        found->push_back(f.find(static_cast<int>(c.no), c.title, true));
      }
      return Status::ok();
  }
  return Status::ok();
}

void fill_before(File& f, int before) {
  std::mt19937 rng(7);
  for (int i = 0; i < before; ++i) ASSERT_TRUE(f.add(words(rng, 3, "w"), words(rng, 3, "m")));
}

constexpr int kBefore = 60;
// 3 title words of 21 terms each and 4 memo words a film, 600 films: ten
// runs of the bound these tests set, the last ones holding the terms of
// records that are rewritten or deleted before the commit.
constexpr int kAdds = 600;
constexpr std::size_t kRunTerms = 4000;
static_assert(kAdds * (3 * (kSpread + 1) + 4) > static_cast<int>(8 * kRunTerms));

class SideRuns : public ::testing::Test {
 protected:
  void SetUp() override { SideWriter::run_terms = kRunTerms; }
  void TearDown() override { SideWriter::run_terms = SideWriter::kRunTerms; }
};

TEST_F(SideRuns, ABatchWritesExactlyTheSideTablesOfAFilmByFilmWrite) {
  TempDir a_dir, b_dir;
  const std::vector<Change> changes = generated_changes(kBefore, kAdds);
  std::vector<std::vector<std::int64_t>> found_a, found_b;
  {
    File a(a_dir.path()), b(b_dir.path());
    ASSERT_TRUE(a.file.create().good());
    ASSERT_TRUE(b.file.create().good());
    fill_before(a, kBefore);
    fill_before(b, kBefore);
    ASSERT_TRUE(a.file.begin_batch().good());
    for (const Change& c : changes) {
      ASSERT_TRUE(apply(a, c, &found_a).good()) << a.file.last().text;
      ASSERT_TRUE(apply(b, c, &found_b).good()) << b.file.last().text;
    }
    // Inside the batch its reads see the terms of every film it wrote.
    EXPECT_EQ(found_a, found_b);
    EXPECT_EQ(a.find(0, "w5", true), b.find(0, "w5", true));
    EXPECT_EQ(a.find(1, "m", true), b.find(1, "m", true));
    ASSERT_TRUE(a.file.commit_batch().good()) << a.file.last().text;
    EXPECT_EQ(a.find(0, "w1/", true), b.find(0, "w1/", true));
  }
  const Contents ca = contents(a_dir.file("CINETRV.DAT"));
  const Contents cb = contents(b_dir.file("CINETRV.DAT"));
  EXPECT_GT(ca.side.size(), 8 * kRunTerms);
  EXPECT_EQ(ca.records.size(), cb.records.size());
  EXPECT_TRUE(ca == cb) << ca.side.size() << " rows against " << cb.side.size();
  // build() gathers its terms in runs too: the same tables again.
  {
    File a(a_dir.path());
    ASSERT_TRUE(a.file.open().good());
    ASSERT_TRUE(a.file.build().good());
  }
  EXPECT_TRUE(contents(a_dir.file("CINETRV.DAT")) == cb);
}

// A batch that wrote runs before it ends and is then rolled back, closed
// or doomed leaves the side tables as they were before it.
TEST_F(SideRuns, ABatchUndoneInAnyWayLeavesNoneOfItsTerms) {
  TempDir dir;
  const std::string path = dir.file("CINETRV.DAT");
  {
    File f(dir.path());
    ASSERT_TRUE(f.file.create().good());
    fill_before(f, kBefore);
  }
  const Contents before = contents(path);
  ASSERT_EQ(before.records.size(), static_cast<std::size_t>(kBefore));
  const std::vector<Change> changes = generated_changes(kBefore, kAdds);
  std::vector<std::int64_t> every_before;
  for (std::int64_t no = 1; no <= kBefore; ++no) every_before.push_back(no);
  for (const char* how : {"rollback", "close", "failed commit"}) {
    SCOPED_TRACE(how);
    {
      File f(dir.path());
      ASSERT_TRUE(f.file.open().good());
      ASSERT_TRUE(f.file.begin_batch().good());
      for (const Change& c : changes) ASSERT_TRUE(apply(f, c, nullptr).good());
      const std::string h = how;
      if (h == "rollback") {
        f.file.rollback_batch();
        EXPECT_EQ(f.find(0, "w", true), every_before);
      } else if (h == "close") {
        ASSERT_TRUE(f.file.close().good());
      } else {
        // The disk fills while the last run and the commit are written.
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = static_cast<rlim_t>(std::filesystem::file_size(path) + 4096);
        signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const Status commit = f.file.commit_batch();
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, SIG_DFL);
        EXPECT_FALSE(commit.good());
        EXPECT_FALSE(commit.text.empty());
        EXPECT_FALSE(f.file.in_batch());
        // Nothing of the batch is read afterwards, nor written by a later
        // write of its own.
        EXPECT_EQ(f.find(0, "w", true), every_before);
        ASSERT_TRUE(f.add("after", "after").good());
        EXPECT_EQ(f.find(0, "w", true), every_before);
        ASSERT_TRUE(f.del(f.file.pointer()).good());
      }
    }
    const Contents after = contents(path);
    EXPECT_TRUE(after == before) << after.side.size() << " rows against " << before.side.size();
  }
}

}  // namespace
}  // namespace cinetrove::host
