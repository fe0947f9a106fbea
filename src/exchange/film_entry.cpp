/*
 * Carries values between outside text and the fixed-width fields of a film record. On the way in,
 * converted() first brings other programs' notations to the form a field expects; enter_value()
 * then turns the UTF-8 into code page 437 and stores it by the field's rule. Cut fields and
 * replaced characters are counted in the Tally and do not fail the value, while text that the rule
 * cannot accept comes back as a message. The reverse functions near the end turn stored times,
 * years and stars into plain numbers.
 */
#include "exchange/film_entry.h"

#include <charconv>
#include <vector>

#include "data/codes_record.h"
#include "exchange/wrap.h"
#include "host/cp437.h"
#include "host/picture.h"
#include "host/text.h"
#include "ui/proper.h"

namespace cinetrove::exchange {

namespace text = host::text;

namespace {

// Empty text is refused, so a caller that gets true has at least one digit to parse.
bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Stores text into a field, cut to its width (counted) and blank-padded.
void store(data::Str field, std::string_view value, Tally& tally) {
  if (value.size() > field.size()) {
    ++tally.fields_cut;
    value = value.substr(0, field.size());
  }
  field = value;
}

// The exact match comes first because loose() drops punctuation: "***" loosens to nothing and can
// match only exactly, whereas "pg 13" loosens to PG13 and would find a choice "PG-13". An empty
// result means no match.
std::string choice_of(const FilmField& field, std::string_view value) {
  for (std::string_view c : field.choices)
    if (c == value) return std::string(c);
  const std::string want = loose(value);
  if (want.empty()) return "";
  for (std::string_view c : field.choices)
    if (loose(c) == want) return std::string(c);
  return "";
}

std::string choices_list(const FilmField& field) {
  std::string out;
  for (std::string_view c : field.choices) {
    if (!out.empty()) out += ", ";
    out += c;
  }
  return out;
}

// Every picture other than D1 and T1 is described as a year, so a field with a new picture needs
// its own line here.
std::string_view picture_meaning(std::string_view picture) {
  if (picture == "D1") return "a date (mm/dd/yy)";
  if (picture == "T1") return "a time (hh:mm)";
  return "a two-digit year";
}

}  // namespace

// Adds the film's names and codes to the lists under case-folded keys. try_emplace keeps the
// spelling met first; later ones that fold to the same key add nothing.
void ListEntries::collect(data::FlmRecord& film) {
  // The fields that join a list, found once.
  static const std::vector<const FilmField*> kListed = [] {
    std::vector<const FilmField*> out;
    for (const FilmField& f : film_fields())
      if (f.rule == FieldRule::Actor || f.rule == FieldRule::Staff ||
          f.rule == FieldRule::Category || f.rule == FieldRule::Source)
        out.push_back(&f);
    return out;
  }();
  for (const FilmField* f : kListed) {
    const std::string_view v = text::trim_right(f->field(film).view());
    if (v.empty()) continue;
    if (f->rule == FieldRule::Actor || f->rule == FieldRule::Staff) {
      names.try_emplace(text::fold_key(v), v);
    } else {
      // Categories and sources share one map, so the type is part of the key and the same word can
      // stand under both.
      const char type =
          f->rule == FieldRule::Category ? data::cod::kCategory[0] : data::cod::kSource[0];
      codes.try_emplace({type, text::fold_key(v)}, v);
    }
  }
}

Cp437Value cp437_value(std::string_view utf8, Tally& tally) {
  Cp437Value out;
  // The whole value is checked before any of it is converted, so malformed text gives an error and
  // adds nothing to the tally. decode_utf8 moves check past the character it reads.
  std::string_view check = utf8;
  while (!check.empty()) {
    if (static_cast<unsigned char>(check.front()) < 0x80) {
      check.remove_prefix(1);
      continue;
    }
    if (!host::cp437::decode_utf8(check)) {
      out.error = "the text is not UTF-8";
      return out;
    }
  }
  text::Converted c = text::from_utf8_nearest(utf8);
  tally.chars_replaced += c.replaced + c.missing;
  // Tabs and line ends at the ends are white space, as for the form.
  out.text = std::string(text::trim_space(c.text));
  return out;
}

// Returns "" when the value is stored, else a message that starts with the field's header. Each
// error returns before the field is assigned, so a refused value leaves the old content in place.
std::string enter_value(data::FlmRecord& film, const FilmField& field, std::string_view utf8,
                        Tally& tally) {
  Cp437Value v = cp437_value(utf8, tally);
  if (!v.error.empty()) return std::string(field.header) + ": " + v.error;
  data::Str target = field.field(film);
  if (field.rule != FieldRule::Memo) {
    // One line: a line break inside a value is a blank.
    for (char& c : v.text)
      if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  // An empty value clears the field before its rule is consulted, so a blank date or choice is not
  // an error.
  if (v.text.empty()) {
    target.clear();
    return "";
  }
  switch (field.rule) {
    case FieldRule::Tape: {
      std::string_view t = v.text;
      if (t.size() > target.size()) {
        ++tally.fields_cut;
        t = t.substr(0, target.size());
      }
      // Tape values are right-aligned: in a field six wide, "42" becomes four blanks and 42. One
      // that is too long keeps its left part.
      target = std::string(target.size() - t.size(), ' ') + std::string(t);
      return "";
    }
    case FieldRule::Text:
    case FieldRule::Actor:
      store(target, v.text, tally);
      return "";
    case FieldRule::Title:
    case FieldRule::Staff:
    case FieldRule::Category:
    case FieldRule::Source:
      store(target, v.text, tally);
      // Proper casing works on the field in place, so it comes after the store and sees the text
      // already cut to width.
      ui::proper_case_field(target);
      return "";
    case FieldRule::Choice: {
      const std::string c = choice_of(field, v.text);
      // v.text is in code page 437 by now, so the message turns it back into UTF-8.
      if (c.empty())
        return std::string(field.header) + " \"" + host::cp437::to_utf8(v.text) +
               "\" is not one of " + choices_list(field);
      target = c;
      return "";
    }
    case FieldRule::Picture: {
      const auto parsed = host::picture_parse(field.picture, v.text);
      if (!parsed)
        return std::string(field.header) + " \"" + host::cp437::to_utf8(v.text) + "\" is not " +
               std::string(picture_meaning(field.picture));
      target = *parsed;
      return "";
    }
    case FieldRule::Memo: {
      // Tabs become blanks, but line breaks are kept for word_wrap. It and memo_bytes must be
      // given the same dimensions, or the stored lines would not match the wrapped ones.
      std::string flat = v.text;
      for (char& c : flat)
        if (c == '\t') c = ' ';
      const Wrapped w = word_wrap(flat, 7, data::flm::kMemoLine);
      if (w.cut) ++tally.fields_cut;
      target = memo_bytes(w, 7, data::flm::kMemoLine);
      return "";
    }
  }
  return "";
}

// Turns a count of minutes, with or without a unit, into H:MM: "142 min" gives 2:22 and "65" gives
// 1:05.
std::string minutes_to_time(std::string_view t) {
  t = text::trim_space(t);
  std::string_view digits = t;
  for (std::string_view unit : {"minutes", "minute", "mins", "min", "m"}) {
    if (digits.size() > unit.size() &&
        text::lower(digits.substr(digits.size() - unit.size())) == unit) {
      digits = text::trim_space(digits.substr(0, digits.size() - unit.size()));
      break;
    }
  }
  if (!all_digits(digits)) return std::string(t);  // H:MM or anything else: the picture decides
  int minutes = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), minutes);
  // Longer numbers go back unchanged, so the 0 that from_chars leaves in minutes on overflow is
  // never used.
  if (digits.size() > 5) return std::string(t);
  return std::to_string(minutes / 60) + ":" + (minutes % 60 < 10 ? "0" : "") +
         std::to_string(minutes % 60);
}

// The century the two digits of a year stand in: 30-99 are 19yy, 00-29
// are 20yy.
constexpr int kFirstYear = 1930;
// The two bounds span exactly 100 years, so each pair of digits stands for one year; move them
// together.
constexpr int kLastYear = 2029;

// "1995" gives 95. "1925" gives 25, which would read back as 2025, so it is counted in outside
// when the caller passes a counter. Other text, such as "95" or "1895", is returned trimmed for
// the field's rule to judge.
std::string year_to_two_digits(std::string_view t, long* outside) {
  t = text::trim_space(t);
  // A full date such as 1995-06-01 gives its year.
  if (t.size() >= 4 && all_digits(t.substr(0, 4)) && (t.size() == 4 || t[4] == '-'))
    t = t.substr(0, 4);
  if (t.size() == 4 && all_digits(t) && (t.substr(0, 2) == "19" || t.substr(0, 2) == "20")) {
    int year = 0;
    std::from_chars(t.data(), t.data() + t.size(), year);
    if (outside && (year < kFirstYear || year > kLastYear)) ++*outside;
    return std::string(t.substr(2));
  }
  return std::string(t);
}

std::string certification_to_rating(std::string_view t) {
  t = text::trim_space(t);
  // Tellico writes the country after the rating: "PG-13 (USA)".
  if (const auto paren = t.find(" ("); paren != std::string_view::npos) t = t.substr(0, paren);
  // The loose form serves only this comparison, so "Not Rated" and "not-rated" both give NR; other
  // ratings keep their punctuation.
  const std::string l = loose(t);
  if (l == "UNRATED" || l == "NOTRATED") return "NR";
  return std::string(t);
}

// "3" gives three asterisks and "0" gives None. Anything else, such as "8" or "3.5", passes
// through trimmed for the choice rule to judge.
std::string rating_to_stars(std::string_view t) {
  t = text::trim_space(t);
  if (t.size() == 1 && t[0] >= '0' && t[0] <= '5')
    return t[0] == '0' ? "None" : std::string(static_cast<std::size_t>(t[0] - '0'), '*');
  return std::string(t);
}

// " 2:05" gives 125; text without a colon, a blank field included, gives "".
std::string time_to_minutes(std::string_view time) {
  time = text::trim(time);
  const auto colon = time.find(':');
  if (colon == std::string_view::npos) return "";
  int h = 0, m = 0;
  std::string_view hs = text::trim(time.substr(0, colon)), ms = time.substr(colon + 1);
  std::from_chars(hs.data(), hs.data() + hs.size(), h);
  std::from_chars(ms.data(), ms.data() + ms.size(), m);
  return std::to_string(h * 60 + m);
}

std::string two_digits_to_year(std::string_view yy) {
  yy = text::trim(yy);
  if (yy.size() != 2 || !all_digits(yy)) return "";
  const int n = (yy[0] - '0') * 10 + (yy[1] - '0');
  // 29 gives 2029 and 30 gives 1930, the reverse of year_to_two_digits within its range.
  return std::to_string(n < kFirstYear % 100 ? 2000 + n : 1900 + n);
}

std::string stars_to_rating(std::string_view stars) {
  stars = text::trim(stars);
  // "None" and blank both give "", so a film without stars has no number rather than 0.
  if (stars.empty() || stars.find_first_not_of('*') != std::string_view::npos) return "";
  return std::to_string(stars.size());
}

// Keeps only digits and the letters A to Z, in upper case, so "Play Time" and "play-time" both
// compare as PLAYTIME.
std::string loose(std::string_view s) {
  std::string out;
  for (char c : s) {
    const char u = text::upper(c);
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z')) out.push_back(u);
  }
  return out;
}

std::string converted(Convert c, std::string_view v, Tally& tally) {
  switch (c) {
    case Convert::None:
      return std::string(v);
    case Convert::Minutes:
      return minutes_to_time(v);
    case Convert::Year:
      // Only years are tallied here, since shortening one to two digits can lose its century.
      return year_to_two_digits(v, &tally.years_outside);
    case Convert::Certification:
      return certification_to_rating(v);
    case Convert::Stars:
      return rating_to_stars(v);
  }
  return std::string(v);
}

// The first field whose loose header matches wins; null means that none does, and callers must
// test for it.
const FilmField* field_named(std::string_view header) {
  const std::string want = loose(header);
  for (const FilmField& f : film_fields())
    if (loose(f.header) == want) return &f;
  return nullptr;
}

}  // namespace cinetrove::exchange
