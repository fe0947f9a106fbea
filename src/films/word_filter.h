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
#include "host/records/record_set.h"

namespace cinetrove::films {

// The words of a search, each once.
std::vector<std::string> search_words(std::string_view search);

bool passes_word_filter(const data::FlmRecord& film, std::string_view search);

// The films the lists show and the reports print: the person of
// MEM.VALUE (name_filter.h) and the words of MEM.FIND.
bool passes_filters(const data::FlmRecord& film, const data::Mem& MEM);

// What the film file's names and words indexes tell about the films that
// may pass both searches (each still to be tested): their numbers when
// some search is rare (host::Candidates::few: the list reads only them),
// else the set of them when every search is common but its index entries
// are still few beside the file (::among: the list walks its key and
// reads only the films in the set), else nothing (no search, or one so
// common that reading the films in order and testing each costs little).
host::Candidates filter_candidates(host::RecordFile& films, const data::Mem& MEM);

// Index entries a search reads before it counts as common: each candidate
// costs one read of its film before the first page, while reading in key
// order costs about (rows + 2) / share reads for it, so a search is rare
// while its films number less than about sqrt(19 x films), up to this.
inline constexpr std::size_t kRareLimit = 4000;
std::size_t rare_limit(std::int64_t films);

// Index entries a common search reads into a set: a quarter of the films,
// up to this. Reading an entry costs a small part of reading a film, and
// once a search passes a quarter of the films the walk through the key
// tests only a few films for each one it lists.
inline constexpr std::size_t kSetLimit = 150'000;
std::size_t set_limit(std::int64_t films);

}  // namespace cinetrove::films
