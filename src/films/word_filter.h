// The word filter of the film lists and the reports (F4), and the one
// filter the lists and reports apply: both searches together.
//
// A film passes the word search MEM.FIND when every word of the search
// begins a word of the film: of its main title, episode title, fifteen
// names, category, record source, critiques, awards or description.
// Words are those of data/film_terms.h on both sides (letters and digits
// as the keys fold them), so letter case and accents do not count, "o'brien"
// asks for a word beginning "O" and one beginning "BRIEN", and a trailing
// '*' changes nothing. A blank search passes every film.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/film_record.h"
#include "data/memory.h"
#include "host/records/record_file.h"

namespace cinetrove::films {

// The words of a search, each once.
std::vector<std::string> search_words(std::string_view search);

bool passes_word_filter(const data::FlmRecord& film, std::string_view search);

// The films the lists show and the reports print: the person of
// MEM.VALUE (name_filter.h) and the words of MEM.FIND.
bool passes_filters(const data::FlmRecord& film, const data::Mem& MEM);

// The numbers of every film that may pass both searches, found through
// the film file's names and words indexes, or nullopt when no search is
// rare enough for that to beat reading the films in order and testing
// each (a common person, words that begin words in many films).
std::optional<std::vector<std::int64_t>> filter_candidates(host::RecordFile& films,
                                                           const data::Mem& MEM);

// Index entries a search reads before it counts as common: each candidate
// costs one read of its film before the first page, while reading in key
// order costs about (rows + 2) / share reads for it, so a search is rare
// while its films number less than about sqrt(19 x films), up to this.
inline constexpr std::size_t kRareLimit = 4000;
std::size_t rare_limit(std::int64_t films);

}  // namespace cinetrove::films
