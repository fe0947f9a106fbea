// What the film file's side indexes hold for each film, and the rule of a
// word that word searches share with them.
//
// The names index holds each of the fifteen name fields of a film without
// its trailing blanks, exactly as written (letter case and leading blanks
// kept): the terms a person search (F5) compares whole.
//
// The words index holds the words of the film's texts: main title,
// episode title, the fifteen names, category, record source, critiques,
// awards and each line of the description. A word is a run of letters and
// digits of the text as the keys fold it (host::text::fold_key: letters to
// their unaccented capitals), so "O'Brien" holds the words "O" and
// "BRIEN", "Éden" the word "EDEN", "2001:" the word "2001".
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/field.h"
#include "data/film_record.h"

namespace cinetrove::data {

// The film file's side indexes, as numbered in its layout.
inline constexpr int FLM_SIDE_NAMES = 0;
inline constexpr int FLM_SIDE_WORDS = 1;

// The fifteen name fields, in the order a person search looks at them.
inline constexpr std::array<FieldPos, 15> kFilmNameFields = {
    flm::LEAD_ACTOR_1, flm::LEAD_ACTOR_2, flm::SUPP_ACTOR_1, flm::SUPP_ACTOR_2, flm::SUPP_ACTOR_3,
    flm::LEAD_ACTRS_1, flm::LEAD_ACTRS_2, flm::SUPP_ACTRS_1, flm::SUPP_ACTRS_2, flm::SUPP_ACTRS_3,
    flm::WRITER_1,     flm::WRITER_2,     flm::DIRECTOR,     flm::PRODUCER,     flm::PROD_COMPANY,
};

// The fields of the film record whose words a word search looks at (the
// description's lines come on top).
inline constexpr std::array<FieldPos, 21> kFilmWordFields = {
    flm::MAIN_TITLE,   flm::EPISODE_TITL, flm::LEAD_ACTOR_1, flm::LEAD_ACTOR_2, flm::SUPP_ACTOR_1,
    flm::SUPP_ACTOR_2, flm::SUPP_ACTOR_3, flm::LEAD_ACTRS_1, flm::LEAD_ACTRS_2, flm::SUPP_ACTRS_1,
    flm::SUPP_ACTRS_2, flm::SUPP_ACTRS_3, flm::WRITER_1,     flm::WRITER_2,     flm::DIRECTOR,
    flm::PRODUCER,     flm::PROD_COMPANY, flm::CATAGORY,     flm::RECORD_SOURC, flm::CRITIQUES,
    flm::AWARDS,
};

// Appends the words of a text (folded, in order, repeats kept).
void append_words(std::string_view text, std::vector<std::string>& out);
std::vector<std::string> words_of(std::string_view text);

// Calls `each` with every text of a film that holds words: the fields
// above, then the description line by line.
template <typename F>
void for_each_film_text(std::span<const char> record, std::span<const char> memo, F&& each) {
  for (const FieldPos& at : kFilmWordFields) {
    if (at.offset + at.length <= record.size())
      each(std::string_view(record.data() + at.offset, at.length));
  }
  for (std::size_t at = 0; at + flm::kMemoLine <= memo.size(); at += flm::kMemoLine) {
    each(std::string_view(memo.data() + at, flm::kMemoLine));
  }
}

// The terms of the two side indexes (see above).
void film_name_terms(std::span<const char> record, std::span<const char> memo,
                     std::vector<std::string>& out);
void film_word_terms(std::span<const char> record, std::span<const char> memo,
                     std::vector<std::string>& out);

}  // namespace cinetrove::data
