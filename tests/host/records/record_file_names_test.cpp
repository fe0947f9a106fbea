// Disk names, finding a file whatever its letter case, and key values.
#include <gtest/gtest.h>

#include "host/records/record_file.h"
#include "host/records/record_file_fixture.h"
#include "host/records/record_key.h"

namespace cinetrove::host {
namespace {

using testing::TempDir;

TEST(DosName, FollowsEightDotThree) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"OldPeople", "OLDPEOPL.DAT"},  {"HELP", "HELP.DAT"},
      {"help", "HELP.DAT"},           {"#CON#.$$$", "#CON#.$$$"},
      {"Cinetrv.dat", "CINETRV.DAT"}, {"OldFilms", "OLDFILMS.DAT"},
      {"report.text", "REPORT.TEX"},  {"HELP      ", "HELP.DAT"},
      {"CINETRV.DAT", "CINETRV.DAT"}, {"abcdefghij.k", "ABCDEFGH.K"},
  };
  for (const auto& c : cases) EXPECT_EQ(dos_name(c.in), c.out) << c.in;
}

TEST(RecordStoreResolve, FindsAFileWhateverItsLetterCase) {
  TempDir dir;
  testing::write_file_bytes(dir.file("people.dat"), "x");
  RecordStore store(dir.path(), testing::kOwner);
  EXPECT_EQ(store.resolve("PEOPLE.DAT"), dir.file("people.dat"));
  EXPECT_EQ(store.resolve("People"), dir.file("people.dat"));
  // Not there: the path it would be made at, in DOS form.
  EXPECT_EQ(store.resolve("codes"), dir.file("CODES.DAT"));
}

TEST(KeyValue, FoldsEveryLetterWithoutCaseOrAccentAndConcatenatesAtFullWidth) {
  const KeyDef key{"K", {{0, 3}, {5, 2}}, false, false, false};
  // Code page 437: 0x82 e-acute, 0x90 E-acute, 0x81 u-umlaut, 0xA4 n-tilde,
  // 0x87 c-cedilla; 0xB3 (a box line) is no letter and stays.
  const struct {
    std::string rec, value;
  } cases[] = {
      {"abZ\xe9xy\x81-rest",
       "ABZY"
       "U"},
      {"\x82\x90\xa4..\x87\xb3",
       "EEN"
       "C\xb3"},
      {"1a ..9z", "1A 9Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(key_value_of(key, c.rec), c.value) << c.rec;
  EXPECT_EQ(key_width(key), 5u);
}

TEST(KeyValue, BlankMeansALeadingComponentOfBlanksOrZeroBytes) {
  const KeyDef key{"K", {{0, 2}, {4, 2}}, false, true, false};
  const struct {
    std::string rec;
    bool blank;
  } cases[] = {
      {"      ", true},
      {std::string("\0 XX\0\0", 6), true},  // bytes outside the components do not count
      {"  XX a", true},                     // only the leading component counts
      {"a     ", false},
      {std::string(" \0XXab", 6), true},
  };
  for (const auto& c : cases) EXPECT_EQ(key_is_blank(key, c.rec), c.blank) << c.rec;
}

TEST(KeyValue, DuplicatesStoreTheRecordNumberBigEndianAfterTheValue) {
  const KeyDef dup{"K", {{0, 2}}, false, false, false};
  const KeyDef unique{"U", {{0, 2}}, true, false, false};
  const KeyDef noblank{"B", {{0, 2}}, false, true, false};
  EXPECT_EQ(*stored_key(dup, "ab", 258), std::string("AB\0\0\0\0\0\0\x01\x02", 10));
  EXPECT_EQ(*stored_key(unique, "ab", 258), "AB");
  EXPECT_FALSE(stored_key(noblank, "  ", 1).has_value());
  // Byte order of stored keys is value order, then record order.
  EXPECT_LT(*stored_key(dup, "ab", 255), *stored_key(dup, "ab", 256));
  EXPECT_LT(*stored_key(dup, "ab", 70000), *stored_key(dup, "ac", 1));
}

}  // namespace
}  // namespace cinetrove::host
