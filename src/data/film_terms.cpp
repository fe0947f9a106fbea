/*
 * Turns a film's record and memo into the terms of its two side indexes: whole names from the name
 * fields, folded words from the texts. The term functions append to the caller's list and do not
 * clear it.
 */
#include "data/film_terms.h"

#include "host/text.h"

namespace cinetrove::data {

void append_words(std::string_view text, std::vector<std::string>& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !host::text::is_word_char(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && host::text::is_word_char(text[i])) ++i;
    // Text ending in a separator, such as "2001:", makes a last pass with i equal to start, which
    // must not add an empty word.
    if (i > start) out.push_back(host::text::fold_key(text.substr(start, i - start)));
  }
}

std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> out;
  append_words(text, out);
  return out;
}

void film_name_terms(std::span<const char> record, std::span<const char>,
                     std::vector<std::string>& out) {
  for (const FieldPos& at : kFilmNameFields) {
    // A field that would run past a short record is skipped, not read in part.
    if (at.offset + at.length > record.size()) continue;
    const std::string_view name =
        host::text::trim_right(std::string_view(record.data() + at.offset, at.length));
    if (!name.empty()) out.emplace_back(name);
  }
}

void film_word_terms(std::span<const char> record, std::span<const char> memo,
                     std::vector<std::string>& out) {
  for_each_film_text(record, memo, [&](std::string_view text) { append_words(text, out); });
}

}  // namespace cinetrove::data
