/*
 * Checks and formats typed or stored text by a picture: a date, a time, or a fixed number of
 * digits. Every public function first runs classify() on the picture string, and any string it
 * does not know means free text, which passes unchanged. picture_parse() trims the text and hands
 * it to the parser of its kind, which returns the one stored form or nullopt. picture_show() uses
 * the same parser, so a value is displayed just as it would be stored.
 */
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

// "P##P" gives Digits with 2, while "PP" has no '#' and falls through to None.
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

// The width of the stored form: " 2/09/99" takes 8 places and " 9:30" takes 5.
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

// Empty text is refused, which is how a missing part, as in "2//99", fails later on.
bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Needs digits only. Callers pass at most four, so the sum cannot overflow.
int number(std::string_view s) {
  int n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

// Splits "a/b/c" (or with '-', or ':' for times) into its parts.
std::vector<std::string_view> split(std::string_view s, std::string_view separators) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // i runs one past the last character so that the final part, which no separator ends, is added
  // too. Neighbouring separators give an empty part.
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
// Only the tens place is blanked: 9 becomes " 9" and 0 becomes " 0", so a time just after midnight
// reads " 0:05".
std::string blank_padded(int n) {
  std::string s = two_digits(n);
  if (s[0] == '0') s[0] = ' ';
  return s;
}

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, as it indexes the table.
int days_in_month(int month, int year) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

// A year part: one or two digits (30-99 the 1900s, 00-29 the 2000s) or
// four (kept for the leap-year rule, stored as its last two digits).
std::optional<int> full_year(std::string_view y) {
  if (!all_digits(y)) return std::nullopt;
  if (y.size() == 4) return number(y);
  if (y.size() > 2) return std::nullopt;
  const int n = number(y);
  return n >= 30 ? 1900 + n : 2000 + n;
}

// "020999", "2/9/99" and "2-9-1999" all become " 2/09/99". Without separators, month and day must
// have two digits each, so only 6 or 8 digits are taken.
std::optional<std::string> parse_date(std::string_view t) {
  std::string_view m, d, y;
  if (all_digits(t)) {
    if (t.size() != 6 && t.size() != 8) return std::nullopt;
    m = t.substr(0, 2), d = t.substr(2, 2), y = t.substr(4);
  } else {
    auto parts = split(t, "/-");
    if (parts.size() != 3) return std::nullopt;
    if (!short_number(parts[0]) || !short_number(parts[1])) return std::nullopt;
    m = parts[0], d = parts[1], y = parts[2];
  }
  const std::optional<int> year = full_year(y);
  if (!year) return std::nullopt;
  const int month = number(m), day = number(d);
  // The month is tested before days_in_month() uses it. The full year matters here: 2/29/1900 is
  // refused, but 2/29/00 means 2000 and is accepted.
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(month, *year)) return std::nullopt;
  return blank_padded(month) + "/" + two_digits(day) + "/" + two_digits(*year % 100);
}

std::optional<std::string> parse_time(std::string_view t) {
  std::string_view h, m;
  if (all_digits(t)) {
    if (t.size() != 3 && t.size() != 4) return std::nullopt;
    // The last two digits are the minutes: "930" splits into 9 and 30 and gives " 9:30".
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

// A two-digit picture holds a year's last two digits: a year typed with
// its century gives them.
std::optional<std::string> parse_digits(std::string_view t, int digits) {
  if (!all_digits(t)) return std::nullopt;
  // This must come before the length test, which would refuse four digits: "1999" gives "99".
  if (digits == 2 && t.size() == 4) return std::string(t.substr(2));
  if (static_cast<int>(t.size()) > digits) return std::nullopt;
  // Zeros fill the left side, so "7" under "P###P" becomes "007".
  return std::string(digits - t.size(), '0') + std::string(t);
}

std::string fit(std::string_view s, int width) {
  std::string out(s.substr(0, std::min<std::size_t>(s.size(), width)));
  out.resize(width, ' ');
  return out;
}

}  // namespace

int picture_width(std::string_view picture) { return width_of(classify(picture)); }

// The entry field can be wider than the stored form, to leave room for a year typed with its
// century.
int picture_entry_width(std::string_view picture) {
  const Picture p = classify(picture);
  switch (p.kind) {
    case Kind::Date:
      return 10;  // "12/31/1999"
    case Kind::Digits:
      return p.digits == 2 ? 4 : p.digits;  // "1999"
    default:
      return width_of(p);
  }
}

// Judges one character alone, not its place; picture_parse() finds out whether the whole makes
// sense. Blanks are allowed because stored forms can begin with one.
bool picture_takes(std::string_view picture, char c) {
  const bool digit = c >= '0' && c <= '9';
  switch (classify(picture).kind) {
    case Kind::Date:
      return digit || c == '/' || c == '-' || c == ' ';
    case Kind::Time:
      return digit || c == ':' || c == ' ';
    case Kind::Digits:
      return digit || c == ' ';
    case Kind::None:
      break;
  }
  return true;
}

std::optional<std::string> picture_parse(std::string_view picture, std::string_view typed) {
  const Picture p = classify(picture);
  if (p.kind == Kind::None) return std::string(typed);
  const std::string_view t = trim(typed);
  // Blank input is valid and is stored as blanks of the full width, not as an error.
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
  // A value that does not parse, such as "13/45/99", is still shown, cut or padded to the
  // picture's width so that columns stay aligned.
  return fit(value, width_of(p));
}

}  // namespace cinetrove::host
