/*
 * Trims the searched name and compares it with the film's name fields straight from the raw
 * record, stopping at the first match.
 */
#include "films/name_filter.h"

#include <algorithm>
#include <string_view>

namespace cinetrove::films {

bool passes_name_filter(const data::FlmRecord& film, const data::Str& value) {
  const std::string_view name = value.trimmed();
  if (name.empty()) return true;  // no person searched for: every film
  return std::any_of(kNameFields.begin(), kNameFields.end(), [&](const data::FieldPos& at) {
    std::string_view field(film.raw.data() + at.offset, at.length);
    const auto last = field.find_last_not_of(' ');
    // An all-blank field becomes empty, so it cannot equal the non-empty name.
    field = last == std::string_view::npos ? std::string_view{} : field.substr(0, last + 1);
    return field == name;
  });
}

}  // namespace cinetrove::films
