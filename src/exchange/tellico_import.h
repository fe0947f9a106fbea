// Reading films from a Tellico video collection: the XML file itself, or
// a .tc file (a zip holding tellico.xml), streamed through the parser.
//
// The standard video fields give the title, year, genre (the first; the
// others are noted), certification, running time (minutes), cast (the
// actor places, then the actress places: Tellico does not tell them
// apart; names past the ten are noted), director, producer, writers,
// studio, plot and rating (the stars). A field the collection declares
// itself is taken when its title means one of the film's own fields
// (tape number, counter, episode, record date, source, speed, audio,
// noise reduction, critiques, awards); the others are noted and skipped.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include "exchange/film_sink.h"

namespace cinetrove::exchange {

bool read_tellico_xml(std::istream& in, FilmSink& sink, std::uint64_t size = 0);
bool read_tellico_zip(const std::string& path, FilmSink& sink);

}  // namespace cinetrove::exchange
