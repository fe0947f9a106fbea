// What a reader of a collection file hands on: each film entered by the
// form's rules, each error with the line it was found on, notes for the
// summary (columns skipped, names and genres left out), and how far into
// the file it has read.
#pragma once

#include <cstdint>
#include <string>

#include "data/film_record.h"
#include "exchange/film_entry.h"

namespace cinetrove::exchange {

class FilmSink {
 public:
  virtual ~FilmSink() = default;
  virtual Tally& tally() = 0;
  virtual void film(data::FlmRecord& film, long line) = 0;
  virtual void error(long line, const std::string& what) = 0;
  virtual void note(const std::string& what) = 0;
  virtual void progress(std::uint64_t done, std::uint64_t total) = 0;  // bytes
};

}  // namespace cinetrove::exchange
