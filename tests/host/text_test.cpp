// The shared text helpers: key folding, blanks, and the nearest code page
// 437 spelling of what the code page lacks.
#include "host/text.h"

#include <gtest/gtest.h>

#include <string>

#include "host/cp437.h"

namespace cinetrove::host::text {
namespace {

// The cases are written in UTF-8 but the helpers work on code page 437 bytes, so both the input
// and the expected text are converted.
std::string cp(std::string_view utf8) { return cp437::from_utf8(utf8); }

TEST(Text, KeysFoldLetterCaseAndAccentsAndNothingElse) {
  // Folding is one character for one, so a key keeps its length: æ gives a single A and ß a single
  // S.
  const struct {
    const char* utf8;
    const char* folded;
  } cases[] = {
      {"élan Éden èêë", "ELAN EDEN EEE"},
      {"Über ü ú ù û", "UBER U U U U"},
      {"ñ Ñ ç Ç", "N N C C"},
      {"àáâäå ÄÅ æÆ", "AAAAA AA AA"},
      {"ìíîï òóôö Ö ÿ ß ƒ", "IIII OOOO O Y S F"},
      {"O'Brien-Smith 1999!", "O'BRIEN-SMITH 1999!"},
      {"½ £ ░ ≈", "½ £ ░ ≈"},  // not letters: unchanged
  };
  for (const auto& c : cases) EXPECT_EQ(fold_key(cp(c.utf8)), cp(c.folded)) << c.utf8;
  EXPECT_EQ(upper(cp("élan")), cp("éLAN"));  // upper() is ASCII only
  // Here é is not converted: its two UTF-8 bytes must come through lower() untouched.
  EXPECT_EQ(lower("ABC-é"), "abc-é");
}

TEST(Text, WordCharactersAreLettersAndDigitsOfTheCodePage) {
  for (char c : cp("aZ09éÑß")) EXPECT_TRUE(is_word_char(c)) << int(static_cast<unsigned char>(c));
  for (char c : cp(" '-.,½░")) EXPECT_FALSE(is_word_char(c)) << int(static_cast<unsigned char>(c));
}

TEST(Text, BlanksAtTheEnds) {
  EXPECT_EQ(trim("  lead.txt  "), "lead.txt");
  EXPECT_EQ(trim_right("  a b  "), "  a b");
  // Unlike the plain blanks above, this also takes tabs and line ends.
  EXPECT_EQ(trim_space("\t a\r\n"), "a");
  EXPECT_EQ(trim("   "), "");
  EXPECT_TRUE(is_blank("    "));
  EXPECT_TRUE(is_blank(""));
  EXPECT_FALSE(is_blank("  x"));
}

TEST(Text, CharactersTheCodePageLacksTakeTheirNearestSpelling) {
  const struct {
    char32_t ch;
    const char* spelt;  // UTF-8 of the code page 437 result
  } cases[] = {
      {U'é', "é"},   {U'À', "A"},  {U'ã', "a"},  {U'Õ', "O"}, {U'œ', "oe"},  {U'Œ', "OE"},
      {U'ø', "o"},   {U'Ł', "L"},  {U'š', "s"},  {U'’', "'"}, {U'‘', "'"},   {U'“', "\""},
      {U'”', "\""},  {U'—', "-"},  {U'–', "-"},  {U'€', "E"}, {U'…', "..."}, {U'™', "TM"},
      {0x2009, " "}, {0x0301, ""}, {U'Ａ', "A"},
  };
  for (const auto& c : cases) {
    auto got = nearest_cp437(c.ch);
    // An empty spelling still counts as a result: the combining accent 0x0301 yields "", while the
    // characters below yield no value at all.
    ASSERT_TRUE(got) << std::hex << static_cast<unsigned>(c.ch);
    EXPECT_EQ(*got, cp(c.spelt)) << std::hex << static_cast<unsigned>(c.ch);
  }
  for (char32_t none : {U'漢', U'Ж', U'😀', U'א'})
    EXPECT_FALSE(nearest_cp437(none)) << static_cast<unsigned>(none);
}

TEST(Text, Utf8ComesInWithWhatWasReplacedAndWhatWasMissingCounted) {
  // The five replaced are À, ã, the dash and the two quotation marks. 漢 has no spelling, so it
  // becomes ? and counts as missing; é is in the code page and counts as neither.
  Converted c = from_utf8_nearest("À bout de souffle, São Paulo – “ok” 漢 é");
  EXPECT_EQ(c.text, cp("A bout de souffle, Sao Paulo - \"ok\" ? é"));
  EXPECT_EQ(c.replaced, 5);
  EXPECT_EQ(c.missing, 1);
  // The byte 0xFF cannot occur in UTF-8 and is treated as one missing character. The literal is
  // split so that the b is not read as part of the hex escape.
  Converted bad = from_utf8_nearest(
      "a\xff"
      "b");
  EXPECT_EQ(bad.text, "a?b");
  EXPECT_EQ(bad.missing, 1);
}

}  // namespace
}  // namespace cinetrove::host::text
