// The name filter of the film lists and the reports: narrows the catalogue
// to the films that name one person (MEM.VALUE) in any of their fifteen
// name fields — the two lead actors and actresses, the three supporting
// actors and actresses, the two writers, the director, the producer and the
// production company.
//
// A name matches a field only as a whole: same letters, letter case
// counting, trailing blanks ignored (leading blanks count). There is no
// partial or case-folded matching. With no person searched for (a blank
// value) nothing is filtered: every film passes, also one whose fifteen
// name fields are all filled.
#pragma once

#include <array>

#include "data/field.h"
#include "data/film_record.h"
#include "data/film_terms.h"

namespace cinetrove::films {

// The fifteen name fields, in the order the search looks at them.
inline constexpr auto kNameFields = data::kFilmNameFields;

// True when the film is to be listed (or reported) under the name `value`.
bool passes_name_filter(const data::FlmRecord& film, const data::Str& value);

}  // namespace cinetrove::films
