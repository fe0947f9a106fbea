// Pictures: how a field's value is written on the screen and how typed
// text is taken back. The stored value of a pictured field is the text as
// shown, so a date field holds " 1/05/95", not a number.
//
//   "D1"    date mm/dd/yy, 8 characters. Day and year always two digits; a
//           month below 10 shows a blank for its leading zero (" 1/05/95").
//           Typed as "1/5/95", " 1/05/95", "010595", "1-5-95", or with the
//           century: "1/5/1995", "01051995"; the year is stored as its last
//           two digits. The month must be 1..12 and the day exist in that
//           month of that year: a two-digit year 30-99 is 19yy, 00-29 is
//           20yy, for the leap-year rule (29 February 2000 exists, 29
//           February 1900 and 1999 do not).
//   "T1"    time hh:mm, 5 characters. Minutes two digits; an hour below 10
//           shows a blank for its leading zero (" 1:30", "12:05"). Typed as
//           "1:30", "130", "0130" or " 1:30"; hours 0..23, minutes 0..59.
//   "P##P"  a number of exactly as many digits as there are '#' marks (two
//           here), zero-filled on the left: "5" is stored as "05". With two
//           marks it is a year's last two digits, and a year typed with its
//           century ("1999") gives them ("99"). A sign or any other
//           character is refused ("-1" is no year).
//
// In every picture a blank value is shown as blanks and blank typing is a
// valid (blank) entry. Leading and trailing blanks of typed text are
// ignored. These functions are pure: the import takes values through them
// too. "" is no picture: the value is shown and taken as it stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cinetrove::host {

// The value as shown, as wide as the picture. A value that is not valid for
// the picture (or a picture this system does not know) is shown as it
// stands; for a known picture it is cut or blank-padded to its width.
std::string picture_show(std::string_view picture, std::string_view value);

// The value to store for typed text, as wide as the picture; nullopt when
// the text is not valid for the picture. With no picture (or an unknown
// one) the typed text is returned unchanged.
std::optional<std::string> picture_parse(std::string_view picture, std::string_view typed);

// Columns the picture takes on the screen; 0 for "" and for a picture this
// system does not know (the field then takes its variable's width).
int picture_width(std::string_view picture);

// Columns an entry field of the picture offers for typing: wider than the
// shown form where a longer form is accepted (a date or a year with its
// century); the picture's width otherwise (0 for no picture).
int picture_entry_width(std::string_view picture);

// False for a typed character the picture can never take (a letter in a
// date), so that the field refuses it when it is typed, not at Enter.
bool picture_takes(std::string_view picture, char c);

}  // namespace cinetrove::host
