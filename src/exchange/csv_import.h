// Reading films from CSV (or TSV): the first row names the columns, each
// matched without regard to case, blanks and punctuation against our own
// export's names and the words other programs use (Name or Movie for the
// title, Year, Genre, MPAA, Runtime, Cast, Plot, Studio, Location...).
// Columns it cannot place are noted and skipped. A cast (or writers)
// column holds several names, split at ";" (or "," when there is no ";").
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "exchange/film_sink.h"

namespace cinetrove::exchange {

// Reads every record of `in`; returns false when the file could not be
// read to its end (an unclosed quote, an empty file), after telling the
// sink.
// `size`: the file's size in bytes, for the progress (0 unknown).
bool read_csv(std::istream& in, char separator, FilmSink& sink, std::uint64_t size = 0);

}  // namespace cinetrove::exchange
