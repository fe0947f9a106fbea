// The fields of a record buffer: text cut or blank-padded in place, compared
// as if blank-padded, and the byte, long and packed decimal fields in the
// stored byte order of the record files.
#include "data/field.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace cinetrove::data {
namespace {

// Writes two digits per byte, high nibble first, so 0x1C gives "1C". The cast matters where char
// is signed: 0x82 would be negative and index before the digits.
std::string hex(std::span<const char> bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

TEST(StrFieldTest, StoresTextCutOrBlankPaddedWithoutTouchingNeighbours) {
  struct Case {
    std::string_view text;
    std::string_view stored;
  } cases[] = {
      {"", "     "},         {"ab", "ab   "},  {"abcde", "abcde"},
      {"abcdefgh", "abcde"}, {"  x", "  x  "}, {"a b  ", "a b  "},
  };
  for (const auto& c : cases) {
    // The field covers bytes 2 to 6 of nine; the '#' bytes on both sides show any write outside
    // it.
    std::array<char, 9> bytes;
    bytes.fill('#');
    Str s(bytes, {2, 5});
    s = c.text;
    EXPECT_EQ(s.view(), c.stored) << '"' << c.text << '"';
    EXPECT_EQ(std::string(bytes.data(), 2), "##");
    EXPECT_EQ(std::string(bytes.data() + 7, 2), "##");
  }
}

TEST(StrFieldTest, TrimmedDropsOnlyTrailingBlanks) {
  // Left unset on purpose of the test's order: each row assigns the field first, which fills all
  // eight bytes.
  std::array<char, 8> bytes;
  Str s(bytes, {0, 8});
  struct Case {
    std::string_view text, trimmed;
    bool blank;
  } cases[] = {
      {"", "", true}, {"  a b", "  a b", false}, {"x", "x", false}, {"        ", "", true}};
  for (const auto& c : cases) {
    s = c.text;
    EXPECT_EQ(s.trimmed(), c.trimmed) << '"' << c.text << '"';
    EXPECT_EQ(s.blank(), c.blank) << '"' << c.text << '"';
    EXPECT_EQ(s.str().size(), 8u);
  }
}

// The padding works both ways. "PAGE" with five blanks is longer than the field yet equal, "PAGEX"
// is greater because X meets a blank, and the x in "PAGE  x" is compared with a blank beyond the
// field's end.
TEST(StrFieldTest, ComparesAsIfTheShorterSideWerePaddedWithBlanks) {
  std::array<char, 6> bytes;
  Str s(bytes, {0, 6});
  s = "PAGE";
  struct Case {
    std::string_view other;
    int sign;
  } cases[] = {
      {"PAGE", 0}, {"PAGE  ", 0}, {"PAGE     ", 0}, {"PAGEX", -1},
      {"PAG", 1},  {"page", -1},  {"PAGE  x", -1},  {"", 1},
  };
  for (const auto& c : cases) {
    const int got = s.compare(c.other);
    // Reduces the result to -1, 0 or 1, since only its sign matters here.
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << '"' << c.other << '"';
    EXPECT_EQ(s == c.other, c.sign == 0) << '"' << c.other << '"';
  }
  // Bytes compare unsigned: a CP437 letter sorts after plain ASCII.
  s = "\x82t";  // e-acute
  // As a signed char 0x82 would be -126 and sort before 'z' (122); unsigned it is 130 and sorts
  // after.
  EXPECT_GT(s.compare("zt"), 0);
}

TEST(StrFieldTest, AssigningAViewCopiesTheTextAndKeepsTheBinding) {
  std::array<char, 10> a, b;
  a.fill(' ');
  b.fill(' ');
  Str x(a, {0, 10});
  Str y(b, {0, 4});
  x = "Casablanca";
  y = x;  // cut to y's width
  EXPECT_EQ(y.view(), "Casa");
  EXPECT_EQ(std::string(b.data(), 4), "Casa");
  y = "Roma";
  EXPECT_EQ(x.view(), "Casablanca") << "the source must not change";
  EXPECT_TRUE(x == Str(a, {0, 10}));
  // Initialising binds the new view to x's bytes, whereas the assignment to y above copied text
  // into y's own. Hence the write through alias shows up in x.
  Str alias = x;  // a second view of the same bytes
  alias = "Jaws";
  EXPECT_EQ(x.trimmed(), "Jaws");
}

TEST(StrFieldTest, OverlappingMoveWithinOneBufferIsExact) {
  std::array<char, 10> bytes;
  Str whole(bytes, {0, 10});
  Str tail(bytes, {3, 7});
  whole = "0123456789";
  // Bytes 3 to 9 receive "0123456" and the last three characters are cut. A plain front-to-back
  // copy would read bytes it had already overwritten and give "0120120120".
  tail = whole;  // shifts right over itself
  EXPECT_EQ(whole.view(), "0120123456");
  whole = "0123456789";
  // The blanks go into bytes 7 to 9, which are also part of the source, so padding before the move
  // would lose "789".
  whole = tail;  // shifts left, then pads
  EXPECT_EQ(whole.view(), "3456789   ");
}

TEST(ByteFieldTest, HoldsUnsignedValuesInOneByte) {
  std::array<char, 3> bytes{'a', 'b', 'c'};
  Byte b(bytes, {1, 1});
  // The values 128 and 255 would come back negative if the byte were read as signed.
  for (int v : {0, 1, 127, 128, 255}) {
    b = static_cast<std::uint8_t>(v);
    EXPECT_EQ(int{b.get()}, v);
    EXPECT_EQ(bytes[0], 'a');
    EXPECT_EQ(bytes[2], 'c');
  }
}

// The lowest byte comes first, so 0x12345678 is stored as 78 56 34 12. Both extremes are included
// to cover the sign bit.
TEST(LongFieldTest, StoresLittleEndianAndRoundTrips) {
  struct Case {
    std::int32_t value;
    std::string_view bytes;
  } cases[] = {
      {0, "00000000"},  {1, "01000000"},         {0x12345678, "78563412"},
      {-1, "FFFFFFFF"}, {INT32_MIN, "00000080"}, {INT32_MAX, "FFFFFF7F"},
  };
  for (const auto& c : cases) {
    std::array<char, 6> bytes;
    bytes.fill('#');
    Long l(bytes, {1, 4});
    l = c.value;
    EXPECT_EQ(hex({bytes.data() + 1, 4}), c.bytes) << c.value;
    EXPECT_EQ(l.get(), c.value);
    EXPECT_EQ(bytes[0], '#');
    EXPECT_EQ(bytes[5], '#');
  }
}

// Seven digits and a sign make eight nibbles, or four bytes, with C for plus and D for minus.
// Shorter numbers get leading zeros: 730120 is stored as 0730120C. When the kept digits are all
// zero, as for -10000000, the sign is stored as plus.
TEST(Decimal7FieldTest, PacksSevenDigitsAndASignNibble) {
  struct Case {
    std::int64_t value;
    std::string_view bytes;
    std::int32_t reads_back;
  } cases[] = {
      {0, "0000000C", 0},
      {1, "0000001C", 1},
      {-1, "0000001D", -1},
      {1234567, "1234567C", 1234567},
      {-1234567, "1234567D", -1234567},
      {9999999, "9999999C", 9999999},
      {-9999999, "9999999D", -9999999},
      {730120, "0730120C", 730120},
      // More than seven digits: the lowest seven are kept.
      {12345678, "2345678C", 2345678},
      {-10000000, "0000000C", 0},
  };
  for (const auto& c : cases) {
    std::array<char, 6> bytes;
    bytes.fill('#');
    Decimal7 d(bytes, {1, 4});
    d = c.value;
    EXPECT_EQ(hex({bytes.data() + 1, 4}), c.bytes) << c.value;
    EXPECT_EQ(d.get(), c.reads_back) << c.value;
    EXPECT_EQ(bytes[0], '#');
    EXPECT_EQ(bytes[5], '#');
  }
}

// Rows are given as raw bytes because they hold patterns that the storing test above does not
// produce. In 0x3F the high nibble is the last digit, 3, and the low one the sign, so the first
// row reads 0000123.
TEST(Decimal7FieldTest, ReadsOtherSignNibblesAndBadDigits) {
  struct Case {
    std::array<unsigned char, 4> bytes;
    std::int32_t value;
  } cases[] = {
      {{0x00, 0x00, 0x12, 0x3F}, 123},   // unsigned sign
      {{0x00, 0x00, 0x12, 0x3B}, -123},  // alternative minus
      {{0x00, 0x00, 0x00, 0x00}, 0},     // all zero bytes
      {{0x0A, 0x00, 0x00, 0x1C}, 1},     // a digit nibble above 9 reads as 0
  };
  for (const auto& c : cases) {
    std::array<char, 4> raw;
    for (int i = 0; i < 4; ++i) raw[i] = static_cast<char>(c.bytes[i]);
    EXPECT_EQ(Decimal7(raw, {0, 4}).get(), c.value) << hex(raw);
  }
}

}  // namespace
}  // namespace cinetrove::data
