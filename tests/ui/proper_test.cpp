// Proper-casing and the rule for when the forms apply it.
#include "ui/proper.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace cinetrove::ui {
namespace {

TEST(ProperTest, RaisesWordStartsAndLowersTheRest) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"drama", "Drama"},
      {"tv movie", "Tv Movie"},
      {"sci-fi western", "Sci-fi Western"},
      {"DRAMA", "Drama"},      // PROPER itself lowers capitals
      {"o'brien", "O'brien"},  // not after an apostrophe
      {"mary-kate jones", "Mary-kate Jones"},
      {"2nd unit", "2nd Unit"},                  // not after a digit; a digit is not raised
      {"the  big   sleep", "The  Big   Sleep"},  // after each blank of a run
      {" leading", " Leading"},
      {"x", "X"},
      {"", ""},
      {"a.b c", "A.b C"},
      {"MiXeD cAsE", "Mixed Case"},
  };
  for (const auto& c : cases) EXPECT_EQ(PROPER(c.in), c.out) << "\"" << c.in << "\"";
}

TEST(ProperTest, LeavesCharactersOutsideTheAsciiLettersAlone) {
  // Code page 437 letters (a-umlaut 0x84, E-acute 0x90) are not cased.
  EXPECT_EQ(PROPER("\x84rger \x90t\x82"), "\x84rger \x90t\x82");
  EXPECT_EQ(PROPER("caf\x82 \x84x"), "Caf\x82 \x84x");
  // Same length, trailing blanks kept (a fixed-width field).
  EXPECT_EQ(PROPER("john wayne          "), "John Wayne          ");
}

TEST(ProperTest, FormsProperCaseOnlyTextsThatStartAfterZ) {
  struct Case {
    const char* in;
    bool wanted;
  };
  const Case cases[] = {
      {"drama", true}, {"DRAMA", false}, {"Drama", false}, {"1st", false}, {" drama", false},
      {"", false},     {"[x", true},     {"\x84x", true},  {"Zed", false}, {"_x", true},
  };
  for (const auto& c : cases) EXPECT_EQ(wants_proper_case(c.in), c.wanted) << "\"" << c.in << "\"";
}

TEST(ProperTest, FieldIsRewrittenInPlaceOnlyWhenWanted) {
  std::array<char, 10> bytes{};
  data::Str field(bytes.data(), bytes.size());
  field = "tv movie";
  EXPECT_TRUE(proper_case_field(field));
  EXPECT_EQ(field.view(), "Tv Movie  ");
  field = "MacLeod x";
  EXPECT_FALSE(proper_case_field(field));
  EXPECT_EQ(field.view(), "MacLeod x ");
}

}  // namespace
}  // namespace cinetrove::ui
