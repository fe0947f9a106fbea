/*
 * Changes case, folds accents and trims in strings of one byte a character, and turns UTF-8 into
 * code page 437. from_utf8_nearest() copies ASCII and decodes the rest for nearest_cp437(), which
 * tries the exact code, then kLatin and a few ranges, then punctuation(). An empty spelling means
 * that the character is dropped on purpose, nullopt that there is no spelling, and callers must
 * tell the two apart. kFoldHigh serves both fold_key() and is_word_char(), so a high byte that
 * folds is also a word character.
 */
#include "host/text.h"

#include <array>

#include "host/cp437.h"

namespace cinetrove::host::text {

// Only a to z change, whatever the locale; accented bytes are left to fold_key().
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upper(c);
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower(c);
  return out;
}

namespace {

// The unaccented capital of each code page 437 letter from 0x80 on
// (0: not a letter, the byte stays).
constexpr std::array<char, 128> kFoldHigh = [] {
  // Starts as all 0, so a code without a set() below counts as no letter. The index is the code
  // less 0x80: 0x82 fills t[2].
  std::array<char, 128> t{};
  auto set = [&t](unsigned code, char to) { t[code - 0x80] = to; };
  set(0x80, 'C');  // Ç
  set(0x81, 'U');  // ü
  set(0x82, 'E');  // é
  set(0x83, 'A');  // â
  set(0x84, 'A');  // ä
  set(0x85, 'A');  // à
  set(0x86, 'A');  // å
  set(0x87, 'C');  // ç
  set(0x88, 'E');  // ê
  set(0x89, 'E');  // ë
  set(0x8A, 'E');  // è
  set(0x8B, 'I');  // ï
  set(0x8C, 'I');  // î
  set(0x8D, 'I');  // ì
  set(0x8E, 'A');  // Ä
  set(0x8F, 'A');  // Å
  set(0x90, 'E');  // É
  set(0x91, 'A');  // æ
  set(0x92, 'A');  // Æ
  set(0x93, 'O');  // ô
  set(0x94, 'O');  // ö
  set(0x95, 'O');  // ò
  set(0x96, 'U');  // û
  set(0x97, 'U');  // ù
  set(0x98, 'Y');  // ÿ
  set(0x99, 'O');  // Ö
  set(0x9A, 'U');  // Ü
  set(0x9F, 'F');  // ƒ
  set(0xA0, 'A');  // á
  set(0xA1, 'I');  // í
  set(0xA2, 'O');  // ó
  set(0xA3, 'U');  // ú
  set(0xA4, 'N');  // ñ
  set(0xA5, 'N');  // Ñ
  set(0xE1, 'S');  // ß
  return t;
}();

}  // namespace

char fold_key(char c) {
  // Without the cast, a byte from 0x80 up would be negative where char is signed and would never
  // reach the table.
  const auto b = static_cast<unsigned char>(c);
  // 0x82 (é) and 0x90 (É) both give E, so accent and case vanish together. One byte always gives
  // one byte, so æ becomes A and not AE.
  if (b >= 0x80) return kFoldHigh[b - 0x80] ? kFoldHigh[b - 0x80] : c;
  return upper(c);
}

std::string fold_key(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = fold_key(c);
  return out;
}

bool is_word_char(char c) {
  const auto b = static_cast<unsigned char>(c);
  // ƒ and ß count too, as they have entries in the table; a high byte without one does not.
  if (b >= 0x80) return kFoldHigh[b - 0x80] != 0;
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The result is a narrower view, not a copy, so it lives no longer than the bytes behind s. Only
// blanks go: tabs and line ends need trim_space().
std::string_view trim_right(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return trim_right(s);
}

std::string_view trim_space(std::string_view s) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

bool is_blank(std::string_view s) { return trim_right(s).empty(); }

namespace {

// The unaccented spelling of U+00C0 to U+017F ('\0': none in this table).
// Letters code page 437 has itself never get here.
constexpr std::string_view kLatin[] = {
    // U+00C0
    "A",
    "A",
    "A",
    "A",
    "A",
    "A",
    "AE",
    "C",
    "E",
    "E",
    "E",
    "E",
    "I",
    "I",
    "I",
    "I",
    // U+00D0
    "D",
    "N",
    "O",
    "O",
    "O",
    "O",
    "O",
    "x",
    "O",
    "U",
    "U",
    "U",
    "U",
    "Y",
    "Th",
    "ss",
    // U+00E0
    "a",
    "a",
    "a",
    "a",
    "a",
    "a",
    "ae",
    "c",
    "e",
    "e",
    "e",
    "e",
    "i",
    "i",
    "i",
    "i",
    // U+00F0
    "d",
    "n",
    "o",
    "o",
    "o",
    "o",
    "o",
    "/",
    "o",
    "u",
    "u",
    "u",
    "u",
    "y",
    "th",
    "y",
    // U+0100
    "A",
    "a",
    "A",
    "a",
    "A",
    "a",
    "C",
    "c",
    "C",
    "c",
    "C",
    "c",
    "C",
    "c",
    "D",
    "d",
    // U+0110
    "D",
    "d",
    "E",
    "e",
    "E",
    "e",
    "E",
    "e",
    "E",
    "e",
    "E",
    "e",
    "G",
    "g",
    "G",
    "g",
    // U+0120
    "G",
    "g",
    "G",
    "g",
    "H",
    "h",
    "H",
    "h",
    "I",
    "i",
    "I",
    "i",
    "I",
    "i",
    "I",
    "i",
    // U+0130
    "I",
    "i",
    "IJ",
    "ij",
    "J",
    "j",
    "K",
    "k",
    "k",
    "L",
    "l",
    "L",
    "l",
    "L",
    "l",
    "L",
    // U+0140
    "l",
    "L",
    "l",
    "N",
    "n",
    "N",
    "n",
    "N",
    "n",
    "'n",
    "N",
    "n",
    "O",
    "o",
    "O",
    "o",
    // U+0150
    "O",
    "o",
    "OE",
    "oe",
    "R",
    "r",
    "R",
    "r",
    "R",
    "r",
    "S",
    "s",
    "S",
    "s",
    "S",
    "s",
    // U+0160
    "S",
    "s",
    "T",
    "t",
    "T",
    "t",
    "T",
    "t",
    "U",
    "u",
    "U",
    "u",
    "U",
    "u",
    "U",
    "u",
    // U+0170
    "U",
    "u",
    "U",
    "u",
    "W",
    "w",
    "Y",
    "y",
    "Y",
    "Z",
    "z",
    "Z",
    "z",
    "Z",
    "z",
    "s",
};

// nearest_cp437() asks this last, so a case here matters only when the code page has no byte of
// its own for the character.
std::optional<std::string> punctuation(char32_t ch) {
  switch (ch) {
    case 0x00A0:
    case 0x2000:
    case 0x2001:
    case 0x2002:
    case 0x2003:
    case 0x2004:
    case 0x2005:
    case 0x2006:
    case 0x2007:
    case 0x2008:
    case 0x2009:
    case 0x200A:
    case 0x202F:
    case 0x205F:
      return " ";
    case 0x00AD:
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0x2060:
    case 0xFEFF:
      return "";  // soft hyphen, zero-width characters
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032:
    case 0x00B4:
    case 0x02BC:
    case 0x02B9:
    case 0x0060:
      return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033:
    case 0x02BA:
      return "\"";
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212:
    case 0x2043:
      return "-";
    case 0x2026:
      return "...";
    case 0x2039:
      return "<";
    case 0x203A:
      return ">";
    case 0x20AC:
      return "E";  // euro sign
    case 0x00A9:
      return "(c)";
    case 0x00AE:
      return "(R)";
    case 0x2122:
      return "TM";
    case 0x00D7:
      return "x";
    case 0x00F7:
      return "/";
    case 0x00B9:
      return "1";
    case 0x00B3:
      return "3";
    case 0x00BE:
      return "3/4";
    case 0x00A6:
      return "|";
    case 0x00A8:
    case 0x00B8:
    case 0x02C6:
    case 0x02DC:
      return "";
    case 0x00A4:
      return "$";
    case 0x2022:
      return "\x07";  // bullet: code page 437's own bullet
    case 0x2044:
    case 0x2215:
      return "/";
    case 0x2116:
      return "No";
    default:
      // Not the same as "": from_utf8_nearest() writes '?' for nullopt and nothing for "".
      return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> nearest_cp437(char32_t ch) {
  // The exact byte comes first, so é stays 0x82 with its accent, while ő (U+0151) goes on to
  // kLatin and becomes o.
  if (auto code = cp437::from_unicode(ch)) return std::string(1, static_cast<char>(*code));
  // The range must match the 192 entries of the table: œ (U+0153) is entry 0x93, "oe".
  if (ch >= 0x00C0 && ch <= 0x017F) return std::string(kLatin[ch - 0x00C0]);
  if (ch >= 0x0300 && ch <= 0x036F) return std::string();  // combining accents
  // Full-width A is U+FF21: less 0xFF01 that is 0x20, and plus 0x21 it is 0x41, plain A.
  if (ch >= 0xFF01 && ch <= 0xFF5E)
    return std::string(1, static_cast<char>(ch - 0xFF01 + 0x21));  // full width
  return punctuation(ch);
}

Converted from_utf8_nearest(std::string_view utf8) {
  Converted out;
  // Only a first guess: © is two bytes in UTF-8 but three as "(c)".
  out.text.reserve(utf8.size());
  while (!utf8.empty()) {
    const auto b = static_cast<unsigned char>(utf8.front());
    if (b < 0x80) {  // the common case, byte for byte
      out.text.push_back(static_cast<char>(b));
      utf8.remove_prefix(1);
      continue;
    }
    // decode_utf8() has to take what it read off the front of utf8, for a bad sequence too:
    // nothing else on this path shortens the view, and the loop would not end.
    const std::optional<char32_t> ch = cp437::decode_utf8(utf8);
    std::optional<std::string> spelt = ch ? nearest_cp437(*ch) : std::nullopt;
    // A malformed sequence and a character without a spelling are treated alike: one '?' and one
    // more in missing.
    if (!spelt) {
      out.text.push_back('?');
      ++out.missing;
      continue;
    }
    // An exact byte is no replacement. An ellipsis adds three dots but counts once, and a dropped
    // zero-width character counts once while adding nothing.
    if (!cp437::from_unicode(*ch)) ++out.replaced;
    out.text += *spelt;
  }
  return out;
}

}  // namespace cinetrove::host::text
