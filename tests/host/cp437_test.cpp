// Code page 437 against Unicode: every code there and back, the glyphs a
// terminal shows, agreement with the system's converter, and UTF-8 text in
// and out, malformed bytes included.
#include "host/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <string>

namespace cinetrove::host::cp437 {
namespace {

struct Known {
  std::uint8_t code;
  char32_t ch;
};

// A sample across the code page: the control-code glyphs, the ends of each
// block, and the characters most easily mistyped in a table.
constexpr Known kKnown[] = {
    {0x00, 0x0000}, {0x01, U'☺'}, {0x02, U'☻'}, {0x03, U'♥'},   {0x07, U'•'}, {0x08, U'◘'},
    {0x0A, U'◙'},   {0x0D, U'♪'}, {0x0F, U'☼'}, {0x10, U'►'},   {0x11, U'◄'}, {0x12, U'↕'},
    {0x13, U'‼'},   {0x14, U'¶'}, {0x15, U'§'}, {0x17, U'↨'},   {0x18, U'↑'}, {0x19, U'↓'},
    {0x1A, U'→'},   {0x1B, U'←'}, {0x1C, U'∟'}, {0x1D, U'↔'},   {0x1E, U'▲'}, {0x1F, U'▼'},
    {0x20, U' '},   {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'},   {0x80, U'Ç'}, {0x82, U'é'},
    {0x9B, U'¢'},   {0x9C, U'£'}, {0x9E, U'₧'}, {0x9F, U'ƒ'},   {0xA0, U'á'}, {0xA4, U'ñ'},
    {0xA9, U'⌐'},   {0xB0, U'░'}, {0xB3, U'│'}, {0xBA, U'║'},   {0xC4, U'─'}, {0xC5, U'┼'},
    {0xC9, U'╔'},   {0xCD, U'═'}, {0xDA, U'┌'}, {0xDB, U'█'},   {0xDC, U'▄'}, {0xDF, U'▀'},
    {0xE1, U'ß'},   {0xE6, U'µ'}, {0xEA, U'Ω'}, {0xED, U'φ'},   {0xEE, U'ε'}, {0xF9, U'∙'},
    {0xFA, U'·'},   {0xFC, U'ⁿ'}, {0xFE, U'■'}, {0xFF, 0x00A0},
};

TEST(Cp437, KnownCodesBothWays) {
  for (const Known& k : kKnown) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << int(k.code));
    EXPECT_EQ(to_unicode(k.code), k.ch);
    EXPECT_EQ(from_unicode(k.ch), k.code);
  }
}

TEST(Cp437, EveryCodeGoesThereAndBack) {
  std::string all;
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    EXPECT_EQ(from_unicode(to_unicode(code)), code) << "code " << c;
    all += static_cast<char>(c);
  }
  EXPECT_EQ(from_utf8(to_utf8(all)), all);
}

TEST(Cp437, NulShowsAsBlankAndEveryOtherGlyphIsItsCharacter) {
  EXPECT_EQ(glyph(0x00), U' ');
  for (int c = 1; c < 256; ++c)
    EXPECT_EQ(glyph(static_cast<std::uint8_t>(c)), to_unicode(static_cast<std::uint8_t>(c)));
}

// The C library's converter knows codes 0x20 to 0xFF too (it gives the
// control codes as controls, so those are left out): the hand table must
// agree with it character for character.
TEST(Cp437, AgreesWithTheSystemConverterAboveTheControlCodes) {
  iconv_t cd = iconv_open("UTF-32LE", "CP437");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP437 converter on this system";
  for (int c = 0x20; c < 0x100; ++c) {
    if (c == 0x7F) continue;
    char in = static_cast<char>(c);
    unsigned char out[4] = {};
    char* inp = &in;
    char* outp = reinterpret_cast<char*>(out);
    std::size_t inleft = 1, outleft = sizeof out;
    ASSERT_NE(iconv(cd, &inp, &inleft, &outp, &outleft), static_cast<std::size_t>(-1))
        << "code " << c;
    const char32_t expected = out[0] | (out[1] << 8) | (out[2] << 16) | (char32_t(out[3]) << 24);
    EXPECT_EQ(to_unicode(static_cast<std::uint8_t>(c)), expected) << "code 0x" << std::hex << c;
  }
  iconv_close(cd);
}

TEST(Cp437, Utf8TextBecomesCodePageBytes) {
  struct Case {
    const char* utf8;
    std::string cp437;
  };
  const Case cases[] = {
      {"", ""},
      {"Casablanca (1942)", "Casablanca (1942)"},
      {"Amélie", "Am\x82lie"},
      {"Ça coûte £5",
       "\x80"
       "a co\x96te \x9C"
       "5"},
      {"╔═╗║█▀▄░", "\xC9\xCD\xBB\xBA\xDB\xDF\xDC\xB0"},
      {"►◄↑↓", "\x10\x11\x18\x19"},
      {"\x10\x1B", "\x10\x1B"},  // control characters stand for their own codes
      {"\x7F", "\x7F"},
      {"β Ω", "\xE1 \xEA"},     // look-alikes of the code page's Greek
      {"日本", "??"},           // characters the code page lacks
      {"a😀b", "a?b"},           // four-byte character
      {"\xE2\x82", "??"},       // truncated sequence: a '?' per byte
      {"\xC0\xAF", "??"},       // overlong '/'
      {"\xED\xA0\x80", "???"},  // a surrogate
      {"x\x80y", "x?y"},        // stray continuation byte
      {"\xC3"
       "A",
       "?A"},  // lead byte without its continuation
  };
  for (const Case& c : cases) EXPECT_EQ(from_utf8(c.utf8), c.cp437) << c.utf8;
}

TEST(Cp437, CodePageBytesBecomeUtf8) {
  EXPECT_EQ(to_utf8("\xC9\xCD\xBB"), "╔═╗");
  EXPECT_EQ(to_utf8("Am\x82lie \x01\x7F\xFF"), "Amélie ☺⌂\u00A0");
  EXPECT_EQ(to_utf8(std::string(1, '\0')), std::string(1, '\0'));
}

TEST(Cp437, EncodesAndDecodesEveryLength) {
  for (char32_t ch : {U'A', U'é', U'═', U'😀', char32_t(0x7F), char32_t(0x80), char32_t(0x7FF),
                      char32_t(0x800), char32_t(0xFFFF), char32_t(0x10000), char32_t(0x10FFFF)}) {
    std::string bytes = encode_utf8(ch);
    std::string_view in = bytes;
    EXPECT_EQ(decode_utf8(in), ch) << int(ch);
    EXPECT_TRUE(in.empty());
  }
  EXPECT_EQ(encode_utf8(0xD800), "\xEF\xBF\xBD");
  EXPECT_EQ(encode_utf8(0x110000), "\xEF\xBF\xBD");
}

TEST(Cp437, MalformedUtf8MovesOnByOneByte) {
  std::string_view in =
      "\xE2\x82"
      "A";
  EXPECT_EQ(decode_utf8(in), std::nullopt);
  EXPECT_EQ(in,
            "\x82"
            "A");
  EXPECT_EQ(decode_utf8(in), std::nullopt);
  EXPECT_EQ(decode_utf8(in), U'A');
}

}  // namespace
}  // namespace cinetrove::host::cp437
