// The film record's fields as a collection file names them: one row per
// field in the order of the CSV header, with the words the header uses
// and the rule a value follows when it is entered (its width, its picture,
// its choices, whether it is proper-cased, which list it joins).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "data/film_record.h"

namespace cinetrove::exchange {

enum class FieldRule {
  Tape,      // right-aligned in its places
  Text,      // as it stands
  Title,     // proper-cased as the form does
  Category,  // proper-cased, joins the category list (type C)
  Source,    // proper-cased, joins the recording sources (type S)
  Choice,    // one of the form's choices
  Picture,   // through its picture's entry rules
  Actor,     // joins the names list as it stands
  Staff,     // proper-cased, joins the names list
  Memo,      // word-wrapped into the description's seven lines
};

struct FilmField {
  std::string_view header;  // the column name of our own CSV export
  FieldRule rule;
  std::string_view picture;               // for Picture
  std::vector<std::string_view> choices;  // for Choice
  data::Str (*field)(data::FlmRecord&);
};

// Every field in header order: Tape Number ... Description.
std::span<const FilmField> film_fields();

// The ten actor and actress fields in the order a cast fills them.
std::span<data::Str (*const)(data::FlmRecord&)> cast_fields();

}  // namespace cinetrove::exchange
