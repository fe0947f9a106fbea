/*
 * Picks a writer by the file name's ending, walks the films in title order and passes each to it.
 * The text goes to a temporary file, which for .tc is then packed into a second one, and only a
 * complete result is renamed to the path asked for. Failures after the catalogue is open gather in
 * one string, and the first one decides the message and the clean-up.
 */
#include "exchange/export_run.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "data/files.h"
#include "data/layouts.h"
#include "data/memory.h"
#include "exchange/catalogue_files.h"
#include "exchange/film_writer.h"
#include "exchange/import_run.h"

namespace cinetrove::exchange {

namespace {

// Every entry of a .tc file carries this time, so that the same catalogue
// gives the same bytes.
constexpr time_t kArchiveTime = 315532800 + 86400;  // 2 January 1980

std::string zip_into(const std::string& xml_path, const std::string& zip_path) {
  int err = 0;
  zip_t* archive = zip_open(zip_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!archive) return "the archive cannot be made";
  // The source only names the XML file, which libzip reads during zip_close, so the file must stay
  // in place until then.
  zip_source_t* source = zip_source_file(archive, xml_path.c_str(), 0, -1);
  zip_int64_t index = source ? zip_file_add(archive, "tellico.xml", source, ZIP_FL_OVERWRITE) : -1;
  if (index < 0) {
    // The archive owns the source once zip_file_add succeeds; only after a failed add is it freed
    // here.
    if (source) zip_source_free(source);
    // The error text belongs to the archive, so it is copied before the discard.
    const std::string e = zip_strerror(archive);
    zip_discard(archive);
    return e;
  }
  zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kArchiveTime, 0);
  zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
  // Compression and writing happen here, so a full disk shows up at this point. A failed close
  // leaves the archive allocated, and it must be discarded.
  if (zip_close(archive) != 0) {
    const std::string e = zip_strerror(archive);
    zip_discard(archive);
    return e;
  }
  return "";
}

}  // namespace

int export_catalogue(host::RecordStore& store, const std::string& path, std::FILE* out,
                     std::FILE* err) {
  const std::string kind = file_kind(path);
  std::unique_ptr<FilmWriter> writer;
  if (kind == ".csv")
    writer = csv_writer(',');
  else if (kind == ".tsv")
    writer = csv_writer('\t');
  else if (kind == ".xml" || kind == ".tc")
    writer = tellico_writer();
  else if (kind == ".html" || kind == ".htm")
    writer = html_writer();
  else {
    std::fprintf(err,
                 "cinetrove export: %s: the kind of file is told by its name: .csv, .tsv, .tc, "
                 ".xml or .html\n",
                 path.c_str());
    return 2;
  }

  data::Mem mem;
  data::Files files(store, mem);
  // An export never makes a catalogue: a mistyped --data is no empty one.
  if (!holds_catalogue(store, files)) {
    std::fprintf(err, "cinetrove export: %s holds no catalogue (no %s): nothing to export\n",
                 store.directory().c_str(), files.films().name().c_str());
    return 2;
  }
  if (const std::string e = open_catalogue(files, CatalogueUse::Read); !e.empty()) {
    std::fprintf(err, "cinetrove export: %s\n", e.c_str());
    return 2;
  }

  // For films.tc the XML goes to films.tc.xml-part and the zip to films.tc.part; other kinds write
  // straight to the .part file.
  const std::string part = path + ".part";
  const std::string xml_part = path + ".xml-part";
  const std::string& text_path = kind == ".tc" ? xml_part : part;
  long films = 0;
  std::string failure;
  {
    // The stream lives in its own block so that the file is closed before it is zipped or renamed.
    std::ofstream file(text_path, std::ios::binary | std::ios::trunc);
    if (!file) {
      failure = std::strerror(errno);
    } else {
      writer->begin(file);
      auto& film_file = files.films();
      host::Status s = film_file.set(data::FLM_KTITLE);
      // Testing the stream as well ends the walk soon after a write fails, rather than after the
      // last film.
      while (s.good() && !film_file.eof() && file) {
        s = film_file.next();
        if (!s.good()) break;
        writer->film(file, files.FLM);
        ++films;
      }
      if (!s.good()) failure = "the film file cannot be read: " + s.text;
      writer->end(file);
      // Without the flush, an error in writing the last buffered text would show only when the
      // stream is destroyed, where nothing looks at it.
      file.flush();
      if (!file && failure.empty()) failure = "the file cannot be written (is the disk full?)";
    }
  }
  close_catalogue(files);
  if (failure.empty() && kind == ".tc") {
    failure = zip_into(xml_part, part);
  }
  std::error_code ec;
  if (failure.empty()) {
    std::filesystem::rename(part, path, ec);
    if (ec) failure = ec.message();
  }
  // Only .tc makes this file; for the other kinds there is nothing to remove, which is no error.
  std::filesystem::remove(xml_part, ec);
  if (!failure.empty()) {
    std::filesystem::remove(part, ec);
    std::fprintf(err, "cinetrove export: %s: nothing written: %s\n", path.c_str(), failure.c_str());
    return 1;
  }
  std::fprintf(out, "Exported %ld %s to %s.\n", films, films == 1 ? "film" : "films", path.c_str());
  return 0;
}

}  // namespace cinetrove::exchange
