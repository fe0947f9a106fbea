#include "host/picture.h"

#include <algorithm>
#include <vector>

#include "host/text.h"

namespace cinetrove::host {
namespace {

enum class Kind { None, Date, Time, Digits };

struct Picture {
  Kind kind = Kind::None;
  int digits = 0;  // Digits: how many
};

Picture classify(std::string_view p) {
  if (p == "D1") return {Kind::Date};
  if (p == "T1") return {Kind::Time};
  // P, one or more '#', P
  if (p.size() >= 3 && p.front() == 'P' && p.back() == 'P') {
    auto inner = p.substr(1, p.size() - 2);
    if (std::all_of(inner.begin(), inner.end(), [](char c) { return c == '#'; })) {
      return {Kind::Digits, static_cast<int>(inner.size())};
    }
  }
  return {};
}

int width_of(const Picture& p) {
  switch (p.kind) {
    case Kind::Date:
      return 8;
    case Kind::Time:
      return 5;
    case Kind::Digits:
      return p.digits;
    case Kind::None:
      return 0;
  }
  return 0;
}

using text::trim;

bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int number(std::string_view s) {
  int n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

// Splits "a/b/c" (or with '-', or ':' for times) into its parts.
std::vector<std::string_view> split(std::string_view s, std::string_view separators) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || separators.find(s[i]) != std::string_view::npos) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

bool short_number(std::string_view s) { return s.size() <= 2 && all_digits(s); }

// n is 0..99 here.
std::string two_digits(int n) {
  return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}
std::string blank_padded(int n) {
  std::string s = two_digits(n);
  if (s[0] == '0') s[0] = ' ';
  return s;
}

int days_in_month(int month) {
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kDays[month - 1];
}

std::optional<std::string> parse_date(std::string_view t) {
  std::string_view m, d, y;
  if (all_digits(t)) {
    if (t.size() != 6) return std::nullopt;
    m = t.substr(0, 2), d = t.substr(2, 2), y = t.substr(4, 2);
  } else {
    auto parts = split(t, "/-");
    if (parts.size() != 3) return std::nullopt;
    for (auto part : parts) {
      if (!short_number(part)) return std::nullopt;
    }
    m = parts[0], d = parts[1], y = parts[2];
  }
  int month = number(m), day = number(d), year = number(y);
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(month)) return std::nullopt;
  return blank_padded(month) + "/" + two_digits(day) + "/" + two_digits(year);
}

std::optional<std::string> parse_time(std::string_view t) {
  std::string_view h, m;
  if (all_digits(t)) {
    if (t.size() != 3 && t.size() != 4) return std::nullopt;
    h = t.substr(0, t.size() - 2), m = t.substr(t.size() - 2);
  } else {
    auto parts = split(t, ":");
    if (parts.size() != 2 || !short_number(parts[0]) || !short_number(parts[1])) {
      return std::nullopt;
    }
    h = parts[0], m = parts[1];
  }
  int hour = number(h), minute = number(m);
  if (hour > 23 || minute > 59) return std::nullopt;
  return blank_padded(hour) + ":" + two_digits(minute);
}

std::optional<std::string> parse_digits(std::string_view t, int digits) {
  if (!all_digits(t) || static_cast<int>(t.size()) > digits) return std::nullopt;
  return std::string(digits - t.size(), '0') + std::string(t);
}

std::string fit(std::string_view s, int width) {
  std::string out(s.substr(0, std::min<std::size_t>(s.size(), width)));
  out.resize(width, ' ');
  return out;
}

}  // namespace

int picture_width(std::string_view picture) { return width_of(classify(picture)); }

std::optional<std::string> picture_parse(std::string_view picture, std::string_view typed) {
  const Picture p = classify(picture);
  if (p.kind == Kind::None) return std::string(typed);
  const std::string_view t = trim(typed);
  if (t.empty()) return std::string(width_of(p), ' ');
  switch (p.kind) {
    case Kind::Date:
      return parse_date(t);
    case Kind::Time:
      return parse_time(t);
    case Kind::Digits:
      return parse_digits(t, p.digits);
    case Kind::None:
      break;
  }
  return std::nullopt;
}

std::string picture_show(std::string_view picture, std::string_view value) {
  const Picture p = classify(picture);
  if (p.kind == Kind::None) return std::string(value);
  if (auto shown = picture_parse(picture, value)) return *shown;
  return fit(value, width_of(p));
}

}  // namespace cinetrove::host
