// Entering a film's values from a collection file by the same rules as
// typing them into the film form: the text becomes code page 437 (the
// nearest spelling of what the code page lacks), a value wider than its
// field is cut, a description is word-wrapped into its seven lines, a
// pictured value goes through its picture's entry rules, a choice must be
// one of the form's choices, tape numbers sit right-aligned in their four
// places, and titles, staff names, categories and sources are proper-cased
// as the form does. What was cut or replaced is counted; a value the rules
// refuse is an error for the caller to name with its file and line.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "data/film_record.h"
#include "exchange/film_fields.h"

namespace cinetrove::exchange {

struct Tally {
  long films = 0;
  long names_added = 0;
  long codes_added = 0;
  long fields_cut = 0;
  long chars_replaced = 0;
  // Four-digit years the two digits of the film record cannot give back:
  // before 1930 or after 2029 (they would read as 20yy or 19yy).
  long years_outside = 0;
};

// The names and codes the films of an import use, each once (by the key
// the lists compare by), as they will be added to the lists.
struct ListEntries {
  std::map<std::string, std::string> names;                   // key -> name
  std::map<std::pair<char, std::string>, std::string> codes;  // (type, key) -> code
  void collect(data::FlmRecord& film);
};

// UTF-8 text as code page 437, white space at the ends removed; counts
// the characters replaced. An error text when the bytes are not UTF-8.
struct Cp437Value {
  std::string text;
  std::string error;
};
Cp437Value cp437_value(std::string_view utf8, Tally& tally);

// Stores one value into its field of `film`; returns an error text (what
// was wrong, without file and line) or "" when it was taken. A blank value
// leaves the field blank.
std::string enter_value(data::FlmRecord& film, const FilmField& field, std::string_view utf8,
                        Tally& tally);

// Conversions from the words other programs use, applied before
// enter_value: a running time in minutes ("95") or H:MM to the form's
// time; a four-digit year to its two digits (one outside 1930-2029
// counted in *outside); a certification such as
// "PG-13 (USA)" or "NC-17" to the form's choice; a rating of 1 to 5 (or
// stars) to the star mark.
std::string minutes_to_time(std::string_view text);
std::string year_to_two_digits(std::string_view text, long* outside = nullptr);
std::string certification_to_rating(std::string_view text);
std::string rating_to_stars(std::string_view text);

// Back out: the form's time as minutes ("" for blank), two digits of year
// as four (30-99 are 19yy, 00-29 are 20yy), the star mark as 1 to 5 (""
// for none).
std::string time_to_minutes(std::string_view time);
std::string two_digits_to_year(std::string_view yy);
std::string stars_to_rating(std::string_view stars);

// Letters and digits only, upper-cased: how column names, field titles
// and choices are compared ("Running Time", "running_time" and "RUNNING
// TIME" are alike).
std::string loose(std::string_view s);

// The conversion a column or field of another program needs before
// enter_value; what it had to change is counted in `tally`.
enum class Convert { None, Minutes, Year, Certification, Stars };
std::string converted(Convert convert, std::string_view value, Tally& tally);

// The field of our own table with this header, or nullptr.
const FilmField* field_named(std::string_view header);

}  // namespace cinetrove::exchange
