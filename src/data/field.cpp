/*
 * Reads and writes typed fields in place, straight in the bytes of a record. Text is padded with
 * blanks to its full width, Long is four bytes with the lowest first, and Decimal7 packs seven
 * digits and a sign into four bytes.
 */
#include "data/field.h"

#include <algorithm>
#include <cstring>

namespace cinetrove::data {

Str& Str::operator=(std::string_view text) {
  // The text may be part of this very buffer (a group and its member):
  // move the kept part first, then pad.
  const std::size_t n = std::min(text.size(), size_);
  // An empty view may have a null pointer, which memmove must not be given.
  if (n > 0) std::memmove(data_, text.data(), n);
  std::fill(data_ + n, data_ + size_, ' ');
  return *this;
}

// The result points into the record, so it changes when the field is written.
std::string_view Str::trimmed() const {
  std::string_view v = view();
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}

void Str::clear() { std::fill(data_, data_ + size_, ' '); }

// The shorter side counts as padded with blanks, so "AB" equals "AB  ". Bytes compare unsigned,
// which puts those above 127 after ASCII.
int Str::compare(std::string_view text) const {
  const std::string_view mine = view();
  const std::size_t n = std::max(mine.size(), text.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto a = static_cast<unsigned char>(i < mine.size() ? mine[i] : ' ');
    const auto b = static_cast<unsigned char>(i < text.size() ? text[i] : ' ');
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}

Long& Long::operator=(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  // 258 is stored as 02 01 00 00.
  for (int i = 0; i < 4; ++i) data_[i] = static_cast<char>((u >> (8 * i)) & 0xFFu);
  return *this;
}

std::int32_t Long::get() const {
  std::uint32_t u = 0;
  // Without the unsigned char step, a byte above 127 could sign-extend and spoil the higher bytes.
  for (int i = 0; i < 4; ++i) u |= std::uint32_t{static_cast<unsigned char>(data_[i])} << (8 * i);
  return static_cast<std::int32_t>(u);
}

// -1234567 is stored as 12 34 56 7D; 12345678 loses its top digit and is stored as 2345678.
void Decimal7::set(std::int64_t v) {
  const bool negative = v < 0;
  // The magnitude's low seven digits; computed without negating INT64_MIN.
  std::int64_t m = v % 10'000'000;
  if (m < 0) m = -m;
  unsigned char nibbles[8];
  for (int i = 6; i >= 0; --i) {
    nibbles[i] = static_cast<unsigned char>(m % 10);
    m /= 10;
  }
  // A value whose kept digits are all zero, such as -10000000, gets the plus sign, so no negative
  // zero is written.
  nibbles[7] = (negative && v % 10'000'000 != 0) ? 0xD : 0xC;
  for (int b = 0; b < 4; ++b) {
    data_[b] = static_cast<char>((nibbles[2 * b] << 4) | nibbles[2 * b + 1]);
  }
}

std::int32_t Decimal7::get() const {
  std::int32_t value = 0;
  for (int b = 0; b < 4; ++b) {
    const auto byte = static_cast<unsigned char>(data_[b]);
    const int hi = byte >> 4;
    const int lo = byte & 0x0F;
    // A nibble above 9 is not a digit and counts as 0.
    value = value * 10 + (hi <= 9 ? hi : 0);
    if (b < 3)
      value = value * 10 + (lo <= 9 ? lo : 0);
    else if (lo == 0xB || lo == 0xD)
      value = -value;
  }
  return value;
}

}  // namespace cinetrove::data
