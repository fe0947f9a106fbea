// Pictures: how a typed value is stored or refused through its picture,
// how a stored value is shown, and the width each picture takes on screen.
#include "host/picture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cinetrove::host {
namespace {

// Pairs a picture and a typed text with the result picture_parse must give. The four suites below
// feed such rows to one shared test body, and the later tests use tables of their own for showing,
// widths and single characters. The result is an optional because a refusal and a blank entry
// differ: an empty date is accepted and stored as eight blanks, while 1//95 is nullopt.
struct ParseCase {
  const char* picture;
  const char* typed;
  std::optional<std::string> stored;  // nullopt: refused
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParseCase. Without it a failing row would be printed as raw bytes instead of its picture and
// typed text.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.picture << " \"" << c.typed << "\""; }

class PictureParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PictureParse, StoresTheShownFormOrRefuses) {
  const ParseCase& c = GetParam();
  // Comparing the whole optional checks acceptance and the stored text at once, so a refused row
  // needs no branch of its own.
  EXPECT_EQ(picture_parse(c.picture, c.typed), c.stored);
}

// A stored date is eight characters wide, the month padded with a blank and the day with a zero.
// Without separators only six or eight digits are taken: 010595 and 12311999 pass, while 10595 and
// 0101200 are refused as ambiguous lengths. The leap year test must use the century as typed,
// before it is dropped: 2/29/1900 is refused although its last two digits, 00, would pass as 2000.
INSTANTIATE_TEST_SUITE_P(
    Dates, PictureParse,
    ::testing::Values(
        ParseCase{"D1", "1/5/95", " 1/05/95"}, ParseCase{"D1", " 1/05/95", " 1/05/95"},
        ParseCase{"D1", "010595", " 1/05/95"}, ParseCase{"D1", "1-5-95", " 1/05/95"},
        ParseCase{"D1", "12/31/99", "12/31/99"}, ParseCase{"D1", "10/1/0", "10/01/00"},
        // the year with its century: its last two digits are kept
        ParseCase{"D1", "12/31/1999", "12/31/99"}, ParseCase{"D1", "1/1/2000", " 1/01/00"},
        ParseCase{"D1", "1/1/1999", " 1/01/99"}, ParseCase{"D1", "12311999", "12/31/99"},
        ParseCase{"D1", "01-01-2000", " 1/01/00"}, ParseCase{"D1", "1/1/195", std::nullopt},
        ParseCase{"D1", "1/1/19999", std::nullopt}, ParseCase{"D1", "0101200", std::nullopt},
        // 29 February only in a leap year: 30-99 are 19yy, 00-29 20yy
        ParseCase{"D1", "2/29/96", " 2/29/96"}, ParseCase{"D1", "2/29/00", " 2/29/00"},
        ParseCase{"D1", "2/29/2000", " 2/29/00"}, ParseCase{"D1", "2/29/95", std::nullopt},
        ParseCase{"D1", "2/29/1900", std::nullopt}, ParseCase{"D1", "2/29/29", std::nullopt},
        ParseCase{"D1", "2/29/28", " 2/29/28"}, ParseCase{"D1", "2/28/95", " 2/28/95"},
        ParseCase{"D1", "1/32/95", std::nullopt}, ParseCase{"D1", "        ", "        "},
        ParseCase{"D1", "", "        "}, ParseCase{"D1", "2/30/95", std::nullopt},
        ParseCase{"D1", "4/31/95", std::nullopt}, ParseCase{"D1", "13/1/95", std::nullopt},
        ParseCase{"D1", "0/10/95", std::nullopt}, ParseCase{"D1", "1/0/95", std::nullopt},
        ParseCase{"D1", "1/5", std::nullopt}, ParseCase{"D1", "10595", std::nullopt},
        ParseCase{"D1", "ab/cd/ef", std::nullopt}, ParseCase{"D1", "1/ 5/95", std::nullopt},
        ParseCase{"D1", "1//95", std::nullopt}));

// Without a colon the last two digits are the minutes, so 130 is 1:30; two digits or five are
// refused. Hours run from 0 to 23 and minutes from 0 to 59.
INSTANTIATE_TEST_SUITE_P(
    Times, PictureParse,
    ::testing::Values(ParseCase{"T1", "1:30", " 1:30"}, ParseCase{"T1", "130", " 1:30"},
                      ParseCase{"T1", "0130", " 1:30"}, ParseCase{"T1", " 1:30", " 1:30"},
                      ParseCase{"T1", "12:05", "12:05"}, ParseCase{"T1", "0:00", " 0:00"},
                      ParseCase{"T1", "23:59", "23:59"}, ParseCase{"T1", "     ", "     "},
                      ParseCase{"T1", "24:00", std::nullopt}, ParseCase{"T1", "1:60", std::nullopt},
                      ParseCase{"T1", "12", std::nullopt}, ParseCase{"T1", "12345", std::nullopt},
                      ParseCase{"T1", "1:3:0", std::nullopt},
                      ParseCase{"T1", "1h30", std::nullopt}));

// Blanks around the digits are dropped and one digit gets a leading zero. Four digits keep their
// last two, but three or five are refused, so 195 never turns into 95.
INSTANTIATE_TEST_SUITE_P(
    TwoDigits, PictureParse,
    ::testing::Values(ParseCase{"P##P", "5", "05"}, ParseCase{"P##P", "95", "95"},
                      ParseCase{"P##P", " 7 ", "07"}, ParseCase{"P##P", "  ", "  "},
                      ParseCase{"P##P", "195", std::nullopt}, ParseCase{"P##P", "9a", std::nullopt},
                      ParseCase{"P##P", "-1", std::nullopt}, ParseCase{"P##P", "1999", "99"},
                      ParseCase{"P##P", "2005", "05"}, ParseCase{"P##P", "19999", std::nullopt}));

// An unknown picture such as X9 acts like none: the text is stored unchanged, outer blanks
// included.
INSTANTIATE_TEST_SUITE_P(NoPicture, PictureParse,
                         ::testing::Values(ParseCase{"", "  any text ", "  any text "},
                                           ParseCase{"X9", "13/45", "13/45"}));

// Showing never refuses. A value that fits its picture is brought to its stored form, and one that
// does not is cut or padded to the width, so that bad data stays visible: x under P##P becomes x
// and a blank.
TEST(PictureShow, ValidValuesInTheirShownFormOthersAsTheyStand) {
  struct Case {
    const char* picture;
    const char* value;
    const char* shown;
  } cases[] = {
      {"D1", " 1/05/95", " 1/05/95"},
      {"D1", "010595", " 1/05/95"},
      {"D1", "", "        "},
      {"D1", "99/99/99", "99/99/99"},
      {"D1", "garbage!!", "garbage!"},  // cut to the width
      {"T1", "0905", " 9:05"},
      {"T1", "", "     "},
      {"P##P", "7", "07"},
      {"P##P", "x", "x "},
      {"P##P", "-1", "-1"},  // not a year, but never shown as blank
      {"", "as is ", "as is "},
      {"Q9", "as is", "as is"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(picture_show(c.picture, c.value), c.shown) << c.picture << " \"" << c.value << "\"";
  }
}

TEST(PictureWidth, KnownPicturesAndNone) {
  EXPECT_EQ(picture_width("D1"), 8);
  EXPECT_EQ(picture_width("T1"), 5);
  EXPECT_EQ(picture_width("P##P"), 2);
  // The width follows the number of marks between the two letters, not a fixed list. Zero in the
  // lines below means that no width is set.
  EXPECT_EQ(picture_width("P####P"), 4);
  EXPECT_EQ(picture_width(""), 0);
  EXPECT_EQ(picture_width("Z"), 0);
}

// Typing may need more room than showing, as a year with its century is accepted and then
// shortened. That allowance belongs to the two-digit picture alone: P##P takes 4 characters, but
// P###P just its own 3.
TEST(PictureEntry, RoomForTheLongestAcceptedFormAndOnlyItsCharacters) {
  EXPECT_EQ(picture_entry_width("D1"), 10);   // 12/31/1999
  EXPECT_EQ(picture_entry_width("P##P"), 4);  // 1999
  EXPECT_EQ(picture_entry_width("P###P"), 3);
  EXPECT_EQ(picture_entry_width("T1"), 5);
  EXPECT_EQ(picture_entry_width(""), 0);

  struct Case {
    const char* picture;
    const char* takes;
    const char* refuses;
  } cases[] = {
      {"D1", "0123456789/- ", "a.:+\x82"},
      {"T1", "0123456789: ", "/-hm"},
      {"P##P", "0123456789 ", "-+a/"},
      {"", "a-/: \x82", ""},
  };
  for (const Case& c : cases) {
    for (const char* p = c.takes; *p; ++p)
      EXPECT_TRUE(picture_takes(c.picture, *p)) << c.picture << " " << *p;
    // The row without a picture has an empty list here, so this loop does not run for it: every
    // character is welcome, even a byte above 127, which is negative where char is signed.
    for (const char* p = c.refuses; *p; ++p)
      EXPECT_FALSE(picture_takes(c.picture, *p)) << c.picture << " " << *p;
  }
}

}  // namespace
}  // namespace cinetrove::host
