// The layouts of the record files: each file's record size, memo and keys
// with their components, and the key numbers the procedures name them by.
#include "data/layouts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace cinetrove::data {
namespace {

// Holds hand-written byte positions for the record files and compares them with what the layout
// functions return. The first test builds each layout from its table row and walks down through
// file, key and component, matching by position, so the order of keys and of components counts as
// well as their content. The second test ties the key-number constants to positions in those same
// key lists. The current and old versions of the film, people and code files share one expected
// key list each, so a key changed in only one of the pair fails.
struct Key {
  std::string name;
  // Listed in comparison order: KTITLE has {9, 10} before {59, 10}, so bytes 9 to 18 decide first
  // and bytes 59 to 68 break ties.
  std::vector<std::pair<std::size_t, std::size_t>> parts;  // offset, length
  bool unique, exclude_blank, on_demand;
};

struct Expected {
  // A function rather than a finished layout, so the layout is built inside the loop that checks
  // it.
  std::function<host::FileLayout()> make;
  std::string label, disk_name;
  std::size_t record_size, memo_size;
  std::vector<Key> keys;
};

// Components as (offset, length) in the record.
const std::vector<Key> kFilmKeys = {
    {"KTITLE", {{9, 10}, {59, 10}}, false, false, false},
    {"KTAPE", {{0, 4}, {4, 5}}, false, false, false},
    {"CAT_MAIN", {{109, 10}, {9, 10}}, false, true, true},
    {"RAT_MAIN", {{119, 5}, {9, 10}}, false, true, true},
    {"RAT_CAT", {{119, 5}, {109, 10}}, false, true, true},
    {"CAT_RAT", {{109, 10}, {119, 5}}, false, true, true},
};
const std::vector<Key> kPeopleKeys = {{"KNAMES", {{0, 20}}, true, false, false}};
// The two components meet without a gap, byte 0 and then bytes 1 to 10, and so cover the whole
// 11-byte record.
const std::vector<Key> kCodesKeys = {{"KCODES", {{0, 1}, {1, 10}}, true, true, false}};

TEST(FileLayoutsTest, EveryFileWithItsKeys) {
  const Expected files[] = {
      {films_layout, "CINETRV", "CINETRV.DAT", 596, 455, kFilmKeys},
      {people_layout, "PEOPLE", "PEOPLE.DAT", 20, 0, kPeopleKeys},
      {codes_layout, "CODES", "CODES.DAT", 11, 0, kCodesKeys},
      {config_layout, "CONFIG", "CONFIG.DAT", 96, 0, {}},
      {sorts_layout,
       "SORTS",
       "SORTS.DAT",
       40,
       0,
       {{"SORTS", {{0, 25}, {25, 15}}, true, false, false}}},
      {[] { return help_layout(); },
       "SRC_Help",
       "HELP.DAT",
       273,
       0,
       {{"K_HELP", {{0, 30}}, true, true, false}}},
      {old_films_layout, "OldFilms", "OLDFILMS.DAT", 596, 455, kFilmKeys},
      {old_people_layout, "OldPeople", "OLDPEOPL.DAT", 20, 0, kPeopleKeys},
      {old_codes_layout, "OldCodes", "OLDCODES.DAT", 11, 0, kCodesKeys},
  };
  for (const auto& e : files) {
    const host::FileLayout l = e.make();
    SCOPED_TRACE(e.label);
    EXPECT_EQ(l.label, e.label);
    EXPECT_EQ(l.disk_name, e.disk_name);
    EXPECT_EQ(l.record_size, e.record_size);
    EXPECT_EQ(l.memo_size, e.memo_size);
    // Has to stop the test on a mismatch, because the loop below indexes l.keys by the expected
    // count. CONFIG expects no keys, so its loop body does not run.
    ASSERT_EQ(l.keys.size(), e.keys.size());
    for (std::size_t k = 0; k < e.keys.size(); ++k) {
      const auto& got = l.keys[k];
      const auto& want = e.keys[k];
      SCOPED_TRACE(want.name);
      EXPECT_EQ(got.name, want.name);
      ASSERT_EQ(got.parts.size(), want.parts.size());
      for (std::size_t p = 0; p < want.parts.size(); ++p) {
        EXPECT_EQ(got.parts[p].offset, want.parts[p].first) << "component " << p;
        EXPECT_EQ(got.parts[p].length, want.parts[p].second) << "component " << p;
        // A component may end exactly at the record's end, hence less-or-equal: the second part of
        // KCODES gives 1 + 10 = 11 in a record of 11 bytes.
        EXPECT_LE(got.parts[p].offset + got.parts[p].length, l.record_size);
      }
      EXPECT_EQ(got.unique, want.unique);
      EXPECT_EQ(got.exclude_blank, want.exclude_blank);
      EXPECT_EQ(got.on_demand, want.on_demand);
    }
  }
}

// A key number is a zero-based index into the layout's keys, so reordering a layout means changing
// its constants too. The at() call throws on a number outside the list, which fails the test
// instead of reading past the end.
TEST(FileLayoutsTest, KeyNumbersNameTheirKeys) {
  const auto films = films_layout();
  const auto old_films = old_films_layout();
  const std::pair<int, const char*> film_keys[] = {
      {FLM_KTITLE, "KTITLE"},     {FLM_KTAPE, "KTAPE"},     {FLM_CAT_MAIN, "CAT_MAIN"},
      {FLM_RAT_MAIN, "RAT_MAIN"}, {FLM_RAT_CAT, "RAT_CAT"}, {FLM_CAT_RAT, "CAT_RAT"},
  };
  for (const auto& [k, name] : film_keys) EXPECT_EQ(films.keys.at(k).name, name);
  const std::pair<int, const char*> old_keys[] = {
      {ZOF_KTITLE, "KTITLE"},     {ZOF_KTAPE, "KTAPE"},     {ZOF_CAT_MAIN, "CAT_MAIN"},
      {ZOF_RAT_MAIN, "RAT_MAIN"}, {ZOF_RAT_CAT, "RAT_CAT"}, {ZOF_CAT_RAT, "CAT_RAT"},
  };
  for (const auto& [k, name] : old_keys) EXPECT_EQ(old_films.keys.at(k).name, name);
  // These files have a single key, so the only number that at() accepts for them is 0.
  EXPECT_EQ(people_layout().keys.at(PEO_KNAMES).name, "KNAMES");
  EXPECT_EQ(old_people_layout().keys.at(ZOP_KNAMES).name, "KNAMES");
  EXPECT_EQ(codes_layout().keys.at(COD_KCODES).name, "KCODES");
  EXPECT_EQ(old_codes_layout().keys.at(ZOC_KCODES).name, "KCODES");
  EXPECT_EQ(sorts_layout().keys.at(SOR_SORTS).name, "SORTS");
  EXPECT_EQ(help_layout().keys.at(SRH_K_HELP).name, "K_HELP");
}

}  // namespace
}  // namespace cinetrove::data
