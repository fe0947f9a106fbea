#include "exchange/csv_import.h"

#include <vector>

#include "exchange/csv.h"
#include "exchange/film_fields.h"
#include "host/text.h"

namespace cinetrove::exchange {

namespace {

enum class ListKind { None, Cast, Writers };

struct Column {
  const FilmField* field = nullptr;
  Convert convert = Convert::None;
  ListKind list = ListKind::None;
};

const FilmField* field(std::string_view header) { return field_named(header); }

// The words other programs head their columns with.
Column synonym(const std::string& name) {
  struct Word {
    const char* word;
    const char* header;  // our own column it stands for
    Convert convert;
    ListKind list;
  };
  static const Word kWords[] = {
      {"NAME", "Title", Convert::None, ListKind::None},
      {"MOVIE", "Title", Convert::None, ListKind::None},
      {"FILM", "Title", Convert::None, ListKind::None},
      {"MAINTITLE", "Title", Convert::None, ListKind::None},
      {"EPISODETITLE", "Episode", Convert::None, ListKind::None},
      {"YEAR", "Copyright Year", Convert::Year, ListKind::None},
      {"RELEASED", "Copyright Year", Convert::Year, ListKind::None},
      {"RELEASEYEAR", "Copyright Year", Convert::Year, ListKind::None},
      {"RELEASEDATE", "Copyright Year", Convert::Year, ListKind::None},
      {"GENRE", "Category", Convert::None, ListKind::None},
      {"GENRES", "Category", Convert::None, ListKind::None},
      {"CERTIFICATION", "Rating", Convert::Certification, ListKind::None},
      {"MPAA", "Rating", Convert::Certification, ListKind::None},
      {"MPAARATING", "Rating", Convert::Certification, ListKind::None},
      {"RATED", "Rating", Convert::Certification, ListKind::None},
      {"LENGTH", "Play Time", Convert::Minutes, ListKind::None},
      {"RUNTIME", "Play Time", Convert::Minutes, ListKind::None},
      {"RUNNINGTIME", "Play Time", Convert::Minutes, ListKind::None},
      {"DURATION", "Play Time", Convert::Minutes, ListKind::None},
      {"CAST", nullptr, Convert::None, ListKind::Cast},
      {"ACTORS", nullptr, Convert::None, ListKind::Cast},
      {"STARRING", nullptr, Convert::None, ListKind::Cast},
      {"WRITERS", nullptr, Convert::None, ListKind::Writers},
      {"WRITER", nullptr, Convert::None, ListKind::Writers},
      {"DIRECTORS", "Director", Convert::None, ListKind::None},
      {"PRODUCERS", "Producer", Convert::None, ListKind::None},
      {"PLOT", "Description", Convert::None, ListKind::None},
      {"OVERVIEW", "Description", Convert::None, ListKind::None},
      {"SYNOPSIS", "Description", Convert::None, ListKind::None},
      {"NOTES", "Description", Convert::None, ListKind::None},
      {"SUMMARY", "Description", Convert::None, ListKind::None},
      {"STUDIO", "Company", Convert::None, ListKind::None},
      {"STUDIOS", "Company", Convert::None, ListKind::None},
      {"PRODUCTIONCOMPANY", "Company", Convert::None, ListKind::None},
      {"LOCATION", "Tape Number", Convert::None, ListKind::None},
      {"TAPE", "Tape Number", Convert::None, ListKind::None},
      {"SHELF", "Tape Number", Convert::None, ListKind::None},
      {"COUNTERNUMBER", "Counter", Convert::None, ListKind::None},
      {"SOURCE", "Record Source", Convert::None, ListKind::None},
      {"CHANNEL", "Record Source", Convert::None, ListKind::None},
      {"SPEED", "Record Speed", Convert::None, ListKind::None},
      {"AUDIO", "Audio Type", Convert::None, ListKind::None},
      {"RECORDED", "Record Date", Convert::None, ListKind::None},
      {"MYRATING", "Stars", Convert::Stars, ListKind::None},
      {"PERSONALRATING", "Stars", Convert::Stars, ListKind::None},
  };
  for (const Word& w : kWords) {
    if (name != w.word) continue;
    Column c;
    c.field = w.header ? field(w.header) : nullptr;
    c.convert = w.convert;
    c.list = w.list;
    return c;
  }
  return {};
}

Column place(std::string_view header) {
  if (const FilmField* f = field(header)) {
    Column c{f};
    if (f->rule == FieldRule::Choice && f->header == "Stars") c.convert = Convert::Stars;
    return c;
  }
  return synonym(loose(header));
}

// Several names in one field: split at ";" or, without any, at ",".
// Tellico's "Name::Role" keeps the name.
std::vector<std::string> split_names(std::string_view v) {
  const char sep = v.find(';') != std::string_view::npos ? ';' : ',';
  std::vector<std::string> out;
  while (true) {
    const auto at = v.find(sep);
    std::string_view part = v.substr(0, at);
    if (const auto role = part.find("::"); role != std::string_view::npos)
      part = part.substr(0, role);
    part = host::text::trim_space(part);
    if (!part.empty()) out.emplace_back(part);
    if (at == std::string_view::npos) break;
    v = v.substr(at + 1);
  }
  return out;
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

}  // namespace

bool read_csv(std::istream& in, char separator, FilmSink& sink, std::uint64_t size) {
  CsvReader reader(in, separator);
  std::vector<std::string> row;
  if (!reader.next(row)) {
    sink.error(reader.line() ? reader.line() : 1,
               reader.error().empty() ? "the file is empty: there is no row naming the columns"
                                      : reader.error());
    return false;
  }
  std::vector<Column> columns;
  std::vector<std::string> skipped;
  for (const std::string& header : row) {
    Column c = place(host::text::trim_space(header));
    if (!c.field && c.list == ListKind::None && !host::text::trim_space(header).empty())
      skipped.push_back(std::string(host::text::trim_space(header)));
    columns.push_back(c);
  }
  if (!skipped.empty()) sink.note("columns skipped: " + joined(skipped));

  const auto cast = cast_fields();
  const FilmField* writer1 = field("Writer 1");
  const FilmField* writer2 = field("Writer 2");
  const FilmField* actor = field("Lead Actor 1");  // the rule every cast place follows
  data::FlmRecord film;
  long left_out = 0;
  std::vector<std::string> left_out_names;
  while (reader.next(row)) {
    const long line = reader.line();
    bool blank = true;
    for (const auto& v : row) blank = blank && host::text::trim_space(v).empty();
    if (blank) continue;
    film.clear();
    bool ok = true;
    for (std::size_t i = columns.size(); i < row.size(); ++i) {
      if (!host::text::trim_space(row[i]).empty()) {
        sink.error(line, "the row has " + std::to_string(row.size()) +
                             " fields, the header names " + std::to_string(columns.size()));
        ok = false;
        break;
      }
    }
    std::size_t next_cast = 0;
    std::size_t next_writer = 0;
    for (std::size_t i = 0; i < columns.size() && i < row.size(); ++i) {
      const Column& c = columns[i];
      if (c.list != ListKind::None) {
        for (const std::string& name : split_names(row[i])) {
          if (c.list == ListKind::Cast && next_cast < cast.size()) {
            FilmField place = *actor;
            place.field = cast[next_cast++];
            const std::string err = enter_value(film, place, name, sink.tally());
            if (!err.empty()) {
              sink.error(line, err);
              ok = false;
            }
          } else if (c.list == ListKind::Writers && next_writer < 2) {
            const FilmField* w = next_writer++ == 0 ? writer1 : writer2;
            const std::string err = enter_value(film, *w, name, sink.tally());
            if (!err.empty()) {
              sink.error(line, err);
              ok = false;
            }
          } else {
            ++left_out;
            if (left_out_names.size() < 10) left_out_names.push_back(name);
          }
        }
        continue;
      }
      if (!c.field) continue;
      std::string value = converted(c.convert, row[i]);
      if (c.field->rule == FieldRule::Category) {
        // Several genres: the first is the category.
        const auto names = split_names(value);
        if (names.size() > 1 && value.find_first_of(";,") != std::string::npos) {
          value = names.front();
          for (std::size_t k = 1; k < names.size(); ++k) {
            ++left_out;
            if (left_out_names.size() < 10) left_out_names.push_back(names[k]);
          }
        }
      }
      const std::string err = enter_value(film, *c.field, value, sink.tally());
      if (!err.empty()) {
        sink.error(line, err);
        ok = false;
      }
    }
    if (ok) sink.film(film, line);
    sink.progress(reader.bytes_read(), size);
  }
  if (left_out) {
    std::string n = joined(left_out_names);
    if (left_out > static_cast<long>(left_out_names.size()))
      n += " and " + std::to_string(left_out - static_cast<long>(left_out_names.size())) + " more";
    sink.note("names and genres beyond the places of a film left out: " + n);
  }
  if (!reader.error().empty()) {
    sink.error(reader.line(), reader.error());
    return false;
  }
  return true;
}

}  // namespace cinetrove::exchange
