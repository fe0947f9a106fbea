/*
 * Takes films from one or more collection files into the catalogue under a single batch, which is
 * committed only if no file gave an error. The caller opens, reads each file and then finishes;
 * the readers call back through film, error, note and progress while read runs. Errors, counts and
 * the names and codes in use gather across files, and finish adds the missing ones to the lists
 * before it commits the films. A dry run goes the same way, lookups included, but adds no records.
 */
#include "exchange/import_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "data/layouts.h"
#include "exchange/catalogue_files.h"
#include "exchange/csv_import.h"
#include "exchange/tellico_import.h"
#include "host/cp437.h"
#include "host/text.h"

namespace cinetrove::exchange {

namespace {

// Past this many films a progress bar is worth drawing.
constexpr long kProgressFrom = 2000;
constexpr long kMaxErrorsShown = 100;

std::string plural(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// Gives "" when the file can be opened. Opening a directory read-only succeeds too, so fstat is
// needed to catch that case.
std::string why_unreadable(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  struct stat st {};
  const bool directory = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  ::close(fd);
  return directory ? std::strerror(EISDIR) : "";
}

std::string file_kind(const std::string& path) {
  return host::text::lower(std::filesystem::path(path).extension().string());
}

ImportRun::ImportRun(host::RecordStore& store, ImportOptions options, std::FILE* out,
                     std::FILE* err)
    : options_(options), out_(out), err_(err), files_(store, mem_) {}

// If the run ends before finish has settled the batch, the films added so far are taken back
// before the files close.
ImportRun::~ImportRun() {
  if (files_.films().in_batch()) files_.films().rollback_batch();
  close_catalogue(files_);
}

std::string ImportRun::open() {
  std::string error =
      open_catalogue(files_, options_.dry_run ? CatalogueUse::Check : CatalogueUse::Write);
  if (!error.empty()) return error;
  opened_ = true;
  if (!options_.dry_run) {
    // Only the films' batch starts here, since films are written while files are read; the lists
    // get theirs in add_lists, when all names are known.
    host::Status s = files_.films().begin_batch();
    if (!s.good()) return files_.films().name() + ": " + s.text;
  }
  return "";
}

// False means the name's ending is not one of the four kinds. A file that cannot be read still
// returns true, but counts as an error that makes finish drop the import.
bool ImportRun::read(const std::string& path) {
  path_ = path;
  file_films_ = 0;
  shown_percent_ = -1;
  const std::string kind = file_kind(path);
  if (kind != ".csv" && kind != ".tsv" && kind != ".tc" && kind != ".xml") {
    std::fprintf(
        err_,
        "cinetrove import: %s: the kind of file is told by its name: .csv, .tsv, .tc or .xml\n",
        path.c_str());
    return false;
  }
  std::error_code ec;
  std::uint64_t size = std::filesystem::file_size(path, ec);
  if (ec) size = 0;
  if (const std::string why = why_unreadable(path); !why.empty()) {
    error(0, "cannot be read: " + why);
  } else if (kind == ".tc") {
    read_tellico_zip(path, *this);
  } else {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error(0, "cannot be read: " + std::string(std::strerror(errno ? errno : EIO)));
    } else if (kind == ".xml") {
      read_tellico_xml(in, *this, size);
    } else {
      read_csv(in, kind == ".tsv" ? '\t' : ',', *this, size);
    }
  }
  end_progress();
  std::fprintf(out_, "%s: %s read\n", path.c_str(), plural(file_films_, "film", "films").c_str());
  return true;
}

void ImportRun::film(data::FlmRecord& film, long line) {
  ++file_films_;
  ++tally_.films;
  lists_.collect(film);
  // Counting and collecting go on after an error, but adding stops, as finish will roll the batch
  // back anyway. A failed add is itself reported as an error, so it stops later adds too.
  if (options_.dry_run || errors_ > 0 || !write_error_.empty()) return;
  files_.FLM = film;
  host::Status s = files_.films().add();
  if (!s.good()) {
    write_error_ = s.text.empty() ? "error " + std::to_string(s.code) : s.text;
    error(line, "the film could not be written: " + write_error_);
  }
}

void ImportRun::error(long line, const std::string& what) {
  end_progress();
  // Counted before the test, so errors 1 to 100 are printed, the 101st prints the closing notice,
  // and later ones just raise the total that finish reports.
  if (++errors_ <= kMaxErrorsShown) {
    if (line > 0)
      std::fprintf(err_, "%s:%ld: %s\n", path_.c_str(), line, what.c_str());
    else
      std::fprintf(err_, "%s: %s\n", path_.c_str(), what.c_str());
  } else if (errors_ == kMaxErrorsShown + 1) {
    std::fprintf(err_, "%s: more errors follow; only the first %ld are shown\n", path_.c_str(),
                 kMaxErrorsShown);
  }
}

void ImportRun::note(const std::string& what) { notes_.push_back(path_ + ": " + what); }

void ImportRun::progress(std::uint64_t done, std::uint64_t total) {
  if (!options_.progress || file_films_ < kProgressFrom || total == 0) return;
  // min keeps the bar within its width should done pass total. With 5,000 of 8,000 bytes percent
  // is 62, and 62 * 40 / 100 gives 24 signs and 16 blanks.
  const int percent = static_cast<int>(std::min(done, total) * 100 / total);
  if (percent == shown_percent_) return;
  shown_percent_ = percent;
  constexpr int kWidth = 40;
  const int filled = percent * kWidth / 100;
  std::fprintf(err_, "\r[%s%s] %3d%% %ld films", std::string(filled, '#').c_str(),
               std::string(kWidth - filled, ' ').c_str(), percent, file_films_);
  std::fflush(err_);
}

void ImportRun::end_progress() {
  // -1 means no bar is on the screen. A drawn bar takes 54 characters plus the digits of the film
  // count, so 70 blanks cover it before the cursor returns to the start of the line.
  if (shown_percent_ < 0) return;
  std::fprintf(err_, "\r%*s\r", 70, "");
  std::fflush(err_);
  shown_percent_ = -1;
}

// The names and codes the films use that the lists lack, each added once.
std::string ImportRun::add_lists() {
  auto& people = files_.people();
  auto& codes = files_.codes();
  const bool write = !options_.dry_run;
  if (write) {
    if (host::Status s = people.begin_batch(); !s.good()) return people.name() + ": " + s.text;
    if (host::Status s = codes.begin_batch(); !s.good()) return codes.name() + ": " + s.text;
  }
  for (const auto& [key, name] : lists_.names) {
    files_.PEO.NAMES = name;
    // A dry run on a catalogue not made yet checks against empty lists.
    if (people.is_open() && people.get(data::PEO_KNAMES).good()) continue;
    // Set again in case the lookup changed the record buffer that add writes from.
    files_.PEO.NAMES = name;
    if (write) {
      host::Status s = people.add();
      if (!s.good()) return people.name() + ": " + s.text;
    }
    ++tally_.names_added;
  }
  for (const auto& [key, code] : lists_.codes) {
    // The key pairs type and word, so the same word used as a category (C) and as a source (S)
    // makes two entries, each looked up under its own type.
    files_.COD.SCODETYPE = std::string(1, key.first);
    files_.COD.SCODE = code;
    if (codes.is_open() && codes.get(data::COD_KCODES).good()) continue;
    files_.COD.SCODETYPE = std::string(1, key.first);
    files_.COD.SCODE = code;
    if (write) {
      host::Status s = codes.add();
      if (!s.good()) return codes.name() + ": " + s.text;
    }
    ++tally_.codes_added;
  }
  if (write) {
    if (host::Status s = people.commit_batch(); !s.good()) return people.name() + ": " + s.text;
    if (host::Status s = codes.commit_batch(); !s.good()) return codes.name() + ": " + s.text;
  }
  return "";
}

int ImportRun::finish() {
  for (const std::string& n : notes_) std::fprintf(out_, "%s\n", n.c_str());
  auto& film_file = files_.films();
  // One error in any file drops the films of all files, and the lists are not touched.
  if (errors_ > 0) {
    if (film_file.in_batch()) film_file.rollback_batch();
    std::fprintf(err_, "Nothing imported: %s.\n", plural(errors_, "error", "errors").c_str());
    return 1;
  }
  std::string error = add_lists();
  if (error.empty() && !options_.dry_run) {
    host::Status s = film_file.commit_batch();
    if (!s.good()) error = film_file.name() + ": " + s.text;
  }
  if (!error.empty()) {
    if (film_file.in_batch()) film_file.rollback_batch();
    std::fprintf(err_, "Nothing imported: %s\n", error.c_str());
    return 1;
  }
  // With 2 films, 1 new name, no new code and 3 characters replaced, the line reads "Added 2
  // films, 1 name and 0 codes; 0 fields cut, 3 characters replaced."
  const std::string counts = plural(tally_.films, "film", "films") + ", " +
                             plural(tally_.names_added, "name", "names") + " and " +
                             plural(tally_.codes_added, "code", "codes");
  std::string changes = plural(tally_.fields_cut, "field", "fields") + " cut, " +
                        plural(tally_.chars_replaced, "character", "characters") + " replaced";
  // The film record keeps two digits of a year: 1920 would come back as 2020.
  if (tally_.years_outside > 0)
    changes += ", " + plural(tally_.years_outside, "year", "years") +
               " outside 1930-2029 kept as two digits";
  if (options_.dry_run)
    std::fprintf(out_, "Dry run, nothing written: %s would be added; %s.\n", counts.c_str(),
                 changes.c_str());
  else
    std::fprintf(out_, "Added %s; %s.\n", counts.c_str(), changes.c_str());
  return 0;
}

}  // namespace cinetrove::exchange
