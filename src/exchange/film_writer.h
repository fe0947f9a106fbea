// Writers of collection files: each takes the films one at a time, in the
// order they are to appear, and writes them to a stream as it goes.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "data/film_record.h"

namespace cinetrove::exchange {

class FilmWriter {
 public:
  virtual ~FilmWriter() = default;
  virtual void begin(std::ostream& out) = 0;
  virtual void film(std::ostream& out, data::FlmRecord& film) = 0;
  virtual void end(std::ostream& out) = 0;
};

// The Tellico and HTML writers give a year four digits (19yy or 20yy).
std::unique_ptr<FilmWriter> csv_writer(char separator);
std::unique_ptr<FilmWriter> tellico_writer();
std::unique_ptr<FilmWriter> html_writer();

// A field as UTF-8 text: trailing blanks removed (and leading ones for the
// tape number and the pictured fields, whose blanks only align them).
std::string field_text(data::FlmRecord& film, const struct FilmField& field);

}  // namespace cinetrove::exchange
