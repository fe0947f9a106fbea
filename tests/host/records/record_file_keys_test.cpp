// Key values: letters compare without regard to case or accent (the stored
// text keeps its own), a file whose keys were folded another way is
// rebuilt on open, and a refused duplicate names the key it would break.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "host/records/owner_key.h"
#include "host/records/record_file.h"
#include "host/records/record_file_fixture.h"

namespace cinetrove::host {
namespace {

using testing::Buffers;
using testing::FilmSet;
using testing::TempDir;
namespace film = testing::film;

// Code page 437 spellings.
const std::string kElan = "\x82lan vital";  // élan vital
const std::string kEden =
    "\x90"
    "den";  // Éden
const std::string kUber =
    "\x9a"
    "ber";  // Über

class Folding : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f.file.create().good()) << f.file.last().text;
    for (const std::string& t : {kElan, std::string("Zorro"), kUber, std::string("Vertigo"), kEden,
                                 std::string("Casablanca"), std::string("Ulysses")}) {
      ASSERT_TRUE(f.add({.title = t}).good()) << f.file.last().text;
    }
  }
  std::vector<std::string> titles() {
    std::vector<std::string> out;
    EXPECT_TRUE(f.file.set(film::KTITLE).good());
    while (!f.file.eof()) {
      if (!f.file.next().good()) {
        ADD_FAILURE() << f.file.last().text;
        break;
      }
      out.push_back(f.title());
    }
    return out;
  }
  TempDir dir;
  FilmSet f{dir.path()};
};

TEST_F(Folding, AccentedTitlesSortAmongTheirLettersAndKeepTheirOwnSpelling) {
  const std::vector<std::string> expected = {"Casablanca", kEden,     kElan,  kUber,
                                             "Ulysses",    "Vertigo", "Zorro"};
  EXPECT_EQ(titles(), expected);
  // The same order after a rebuild, which computes every value afresh.
  ASSERT_TRUE(f.file.build().good()) << f.file.last().text;
  EXPECT_EQ(titles(), expected);
}

TEST_F(Folding, SeeksAndLookUpsGoThroughTheSameFolding) {
  // A locator typing "e" reaches Éden; "EL" reaches élan vital; "u" Über.
  const struct {
    std::string typed, found;
  } cases[] = {{"e", kEden}, {"EL", kElan}, {"u", kUber}, {"\x81l", "Ulysses"}};
  for (const auto& c : cases) {
    f.b.clear();
    f.b.put(film::kTitleHead, 10, c.typed);
    ASSERT_TRUE(f.file.set_at(film::KTITLE).good());
    ASSERT_TRUE(f.file.next().good()) << c.typed;
    EXPECT_EQ(f.title(), c.found) << c.typed;
  }
  f.b.clear();
  f.b.put(film::kTitleHead, 10, "EDEN");
  ASSERT_TRUE(f.file.get(film::KTITLE).good());
  EXPECT_EQ(f.title(), kEden);
  EXPECT_EQ(f.file.key_value(film::KTITLE).substr(0, 4), "EDEN");
}

// A file made before accents were folded holds its values in the old order:
// its key definition says so, and open asks for the rebuild.
TEST_F(Folding, KeysFoldedTheOldWayAreRebuiltOnOpen) {
  ASSERT_TRUE(f.file.close().good());
  {
    OwnerKey key(testing::kOwner);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("CINETRV.DAT").c_str(), &db), SQLITE_OK);
    const std::string sql =
        key.key_pragma() +
        "; PRAGMA cipher_page_size = 4096;"
        " UPDATE meta SET value = substr(value, instr(value, '; ') + 2) WHERE name = 'keys'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  EXPECT_EQ(f.file.open().code, err::kRebuildKeys);
  ASSERT_TRUE(f.file.build().good()) << f.file.last().text;
  EXPECT_EQ(titles().at(1), kEden);
  ASSERT_TRUE(f.file.close().good());
  EXPECT_TRUE(f.file.open().good());
}

// A file with two unique keys, as the codes and names files have one each.
struct TwoUniqueKeys : ::testing::Test {
  static FileLayout layout() {
    return {"PAIRS",
            "PAIRS.DAT",
            12,
            0,
            {{"KCODE", {{0, 4}}, true, false, false}, {"KLABEL", {{4, 8}}, true, false, false}}};
  }
  Status add(std::string_view code, std::string_view label) {
    b.clear();
    b.put(0, 4, code);
    b.put(4, 8, label);
    return file.add();
  }
  TempDir dir;
  RecordStore store{dir.path(), testing::kOwner};
  Buffers b{12};
  RecordFile file{store, layout(), b.rec_span()};
};

TEST_F(TwoUniqueKeys, ARefusedDuplicateNamesTheKeyItWouldBreak) {
  ASSERT_TRUE(file.create().good());
  ASSERT_TRUE(add("A001",
                  "\x90"
                  "den")
                  .good());
  ASSERT_TRUE(add("A002", "Alpha").good());
  const struct {
    std::string code, label, key;
  } cases[] = {
      {"a001", "Other", "(KCODE)"},
      {"B001", "eden", "(KLABEL)"},  // folded, Éden and eden are one value
      {"B002", "ALPHA", "(KLABEL)"},
  };
  for (const auto& c : cases) {
    const Status s = add(c.code, c.label);
    EXPECT_EQ(s.code, err::kDuplicate) << c.code;
    EXPECT_NE(s.text.find(c.key), std::string::npos) << c.code << ": " << s.text;
  }
  // A rewrite and a write inside a batch name it the same way.
  ASSERT_TRUE(file.get_no(2).good());
  b.put(0, 4, "A001");
  Status s = file.put();
  EXPECT_EQ(s.code, err::kDuplicate);
  EXPECT_NE(s.text.find("(KCODE)"), std::string::npos) << s.text;
  ASSERT_TRUE(file.begin_batch().good());
  s = add("C001", "alpha");
  EXPECT_NE(s.text.find("(KLABEL)"), std::string::npos) << s.text;
  ASSERT_TRUE(add("C002", "Gamma").good());
  ASSERT_TRUE(file.commit_batch().good());
  EXPECT_EQ(file.records(), 3);
}

}  // namespace
}  // namespace cinetrove::host
