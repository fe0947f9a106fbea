#include "exchange/csv_import.h"

#include <array>
#include <span>
#include <string>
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

bool placed(const Column& c) { return c.field || c.list != ListKind::None; }

Column place(std::string_view header) {
  if (const FilmField* f = field(header)) {
    Column c{f};
    if (f->rule == FieldRule::Choice && f->header == "Stars") c.convert = Convert::Stars;
    // Our own column holds two digits; a spreadsheet may have made them four.
    if (f->header == "Copyright Year") c.convert = Convert::Year;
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

// The columns the header row names, in order; the headers it cannot place
// are noted as skipped. Empty when it places none: then every row would
// be a blank film, and that is an error.
std::vector<Column> read_header(const std::vector<std::string>& row, FilmSink& sink) {
  std::vector<Column> columns;
  std::vector<std::string> skipped;
  bool any = false;
  for (const std::string& header : row) {
    Column c = place(host::text::trim_space(header));
    any = any || placed(c);
    if (!placed(c) && !host::text::trim_space(header).empty())
      skipped.push_back(std::string(host::text::trim_space(header)));
    columns.push_back(c);
  }
  if (!any) return {};
  if (!skipped.empty()) sink.note("columns skipped: " + joined(skipped));
  return columns;
}

// A row that gives no value to any placed column (and none past the
// header's) is no film: it is passed over as a blank row is.
bool gives_nothing(const std::vector<std::string>& row, const std::vector<Column>& columns) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i < columns.size() && !placed(columns[i])) continue;
    if (!host::text::trim_space(row[i]).empty()) return false;
  }
  return true;
}

// The separator of a file read as CSV: a comma, or a semicolon when the
// header row holds semicolons but neither a comma nor a tab (spreadsheets
// save so where the comma is the decimal sign). The stream is left where
// it was.
char csv_separator(std::istream& in) {
  const auto start = in.tellg();
  if (start < 0) return ',';
  std::string header;
  std::getline(in, header);
  in.clear();
  in.seekg(start);
  const bool semicolons = header.find(';') != std::string::npos;
  return semicolons && header.find_first_of(",\t") == std::string::npos ? ';' : ',';
}

// The rows after the header (but blank ones), a film each, into the sink: every field's
// error is told with the row's line, and a row with any error is no film.
// Names and genres that find no place in a film are counted and noted at
// the end.
class RowReader {
 public:
  RowReader(const std::vector<Column>& columns, FilmSink& sink)
      : columns_(columns),
        sink_(sink),
        cast_(cast_fields()),
        writers_{field("Writer 1"), field("Writer 2")},
        actor_(field("Lead Actor 1")) {}

  void take(const std::vector<std::string>& row, long line) {
    film_.clear();
    line_ = line;
    ok_ = fits(row);
    next_cast_ = next_writer_ = 0;
    for (std::size_t i = 0; i < columns_.size() && i < row.size(); ++i) {
      const Column& c = columns_[i];
      if (c.list != ListKind::None) {
        for (const std::string& name : split_names(row[i])) enter_name(c.list, name);
      } else if (c.field) {
        enter_field(c, row[i]);
      }
    }
    if (ok_) sink_.film(film_, line);
  }

  void note_left_out() const {
    if (!left_out_) return;
    std::string n = joined(left_out_names_);
    if (left_out_ > static_cast<long>(left_out_names_.size()))
      n +=
          " and " + std::to_string(left_out_ - static_cast<long>(left_out_names_.size())) + " more";
    sink_.note("names and genres beyond the places of a film left out: " + n);
  }

 private:
  // A row may end in blank fields past the header's columns, nothing more.
  bool fits(const std::vector<std::string>& row) {
    for (std::size_t i = columns_.size(); i < row.size(); ++i) {
      if (!host::text::trim_space(row[i]).empty()) {
        sink_.error(line_, "the row has " + std::to_string(row.size()) +
                               " fields, the header names " + std::to_string(columns_.size()));
        return false;
      }
    }
    return true;
  }

  void enter(const FilmField& f, const std::string& value) {
    const std::string err = enter_value(film_, f, value, sink_.tally());
    if (!err.empty()) {
      sink_.error(line_, err);
      ok_ = false;
    }
  }

  // A name of a cast or writers column into the next free place of its
  // kind, or left out.
  void enter_name(ListKind list, const std::string& name) {
    if (list == ListKind::Cast && next_cast_ < cast_.size()) {
      FilmField place = *actor_;  // the rule every cast place follows
      place.field = cast_[next_cast_++];
      enter(place, name);
    } else if (list == ListKind::Writers && next_writer_ < writers_.size()) {
      enter(*writers_[next_writer_++], name);
    } else {
      leave_out(name);
    }
  }

  void enter_field(const Column& c, const std::string& cell) {
    std::string value = converted(c.convert, cell, sink_.tally());
    if (c.field->rule == FieldRule::Category) {
      // Several genres: the first is the category.
      const auto names = split_names(value);
      if (names.size() > 1 && value.find_first_of(";,") != std::string::npos) {
        value = names.front();
        for (std::size_t k = 1; k < names.size(); ++k) leave_out(names[k]);
      }
    }
    enter(*c.field, value);
  }

  void leave_out(const std::string& name) {
    ++left_out_;
    if (left_out_names_.size() < 10) left_out_names_.push_back(name);
  }

  const std::vector<Column>& columns_;
  FilmSink& sink_;
  const std::span<data::Str (*const)(data::FlmRecord&)> cast_;
  const std::array<const FilmField*, 2> writers_;
  const FilmField* actor_;
  data::FlmRecord film_;
  long line_ = 0;
  bool ok_ = true;
  std::size_t next_cast_ = 0, next_writer_ = 0;
  long left_out_ = 0;
  std::vector<std::string> left_out_names_;
};

}  // namespace

bool read_csv(std::istream& in, char separator, FilmSink& sink, std::uint64_t size) {
  if (separator == ',' && csv_separator(in) == ';') {
    separator = ';';
    sink.note("read with \";\" between the fields: the first row has semicolons, no commas");
  }
  CsvReader reader(in, separator);
  std::vector<std::string> row;
  if (!reader.next(row)) {
    sink.error(reader.line() ? reader.line() : 1,
               reader.error().empty() ? "the file is empty: there is no row naming the columns"
                                      : reader.error());
    return false;
  }
  const std::vector<Column> columns = read_header(row, sink);
  if (columns.empty()) {
    sink.error(reader.line(), "no column names a field of a film");
    return false;
  }
  RowReader rows(columns, sink);
  long passed_over = 0;
  while (reader.next(row)) {
    if (gives_nothing(row, columns)) {
      // Wholly blank rows are not worth a word; rows with values only in
      // skipped columns are counted.
      if (!gives_nothing(row, {})) ++passed_over;
      continue;
    }
    rows.take(row, reader.line());
    sink.progress(reader.bytes_read(), size);
  }
  rows.note_left_out();
  if (passed_over > 0)
    sink.note(std::to_string(passed_over) + (passed_over == 1 ? " row" : " rows") +
              " with values only in skipped columns passed over");
  if (!reader.error().empty()) {
    sink.error(reader.line(), reader.error());
    return false;
  }
  return true;
}

}  // namespace cinetrove::exchange
