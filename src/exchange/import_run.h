// An import run: every film of one or more collection files added to the
// catalogue in one transaction of the film file, all of it or nothing.
//
// The files are read one after the other; every error is printed as
// FILE:LINE: what, and reading goes on to find the others. At the end,
// with no error, the names and codes the films use that the lists lack
// are added (each once), then the films are committed; with an error, or
// a dry run, the batch is rolled back and nothing is written. A kill at
// any moment leaves the film file without any of the import (the batch
// never committed) or with all of it; names and codes added just before
// the commit may remain.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "data/files.h"
#include "data/memory.h"
#include "exchange/film_sink.h"
#include "host/records/record_store.h"

namespace cinetrove::exchange {

// The ending of a file's name, lower-cased (".csv"): its format.
std::string file_kind(const std::string& path);

// The system's reason a file cannot be read ("No such file or directory",
// "Permission denied", "Is a directory"), or "" when it can.
std::string why_unreadable(const std::string& path);

struct ImportOptions {
  bool dry_run = false;
  bool progress = false;  // draw a progress bar on `err`
};

class ImportRun : public FilmSink {
 public:
  ImportRun(host::RecordStore& store, ImportOptions options, std::FILE* out, std::FILE* err);
  ~ImportRun() override;

  // "" when the catalogue is ready to take films.
  std::string open();
  // Reads one collection file, by its name's ending (.csv, .tsv, .tc,
  // .xml); false when its format is unknown (a usage error, printed).
  bool read(const std::string& path);
  // Writes (or rolls back) and prints the summary; the exit code.
  int finish();

  Tally& tally() override { return tally_; }
  void film(data::FlmRecord& film, long line) override;
  void error(long line, const std::string& what) override;
  void note(const std::string& what) override;
  void progress(std::uint64_t done, std::uint64_t total) override;

 private:
  std::string add_lists();
  void end_progress();

  ImportOptions options_;
  std::FILE* out_;
  std::FILE* err_;
  data::Mem mem_;
  data::Files files_;
  bool opened_ = false;
  std::string path_;
  int shown_percent_ = -1;
  long file_films_ = 0;
  long errors_ = 0;
  std::string write_error_;
  Tally tally_;
  ListEntries lists_;
  std::vector<std::string> notes_;
};

}  // namespace cinetrove::exchange
