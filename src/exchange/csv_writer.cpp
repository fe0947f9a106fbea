// The CSV and TSV writer of an export: a header line naming every film
// field, then one line a film, each field in UTF-8 and quoted only where it
// must be, lines ending CR LF; and the text of one field as the export
// shows it (a memo line by line).
#include "exchange/csv.h"
#include "exchange/film_entry.h"
#include "exchange/film_fields.h"
#include "exchange/film_writer.h"
#include "exchange/wrap.h"
#include "host/cp437.h"
#include "host/text.h"

namespace cinetrove::exchange {

std::string field_text(data::FlmRecord& film, const FilmField& field) {
  const data::Str value = field.field(film);
  if (field.rule == FieldRule::Memo) {
    // Line by line: the line breaks are not the code page's glyph 0x0A.
    const std::string text = memo_text(value.view(), data::flm::kMemoLine);
    std::string out;
    std::size_t at = 0;
    for (;;) {
      const std::size_t nl = text.find('\n', at);
      out += host::cp437::to_utf8(std::string_view(text).substr(at, nl - at));
      if (nl == std::string::npos) break;
      out += '\n';
      at = nl + 1;
    }
    return out;
  }
  std::string_view v = value.trimmed();
  if (field.rule == FieldRule::Tape || field.rule == FieldRule::Picture) v = host::text::trim(v);
  return host::cp437::to_utf8(v);
}

namespace {

class CsvWriter : public FilmWriter {
 public:
  explicit CsvWriter(char sep) : sep_(sep) {}
  void begin(std::ostream& out) override {
    line_.clear();
    for (const FilmField& f : film_fields()) {
      if (!line_.empty()) line_.push_back(sep_);
      csv_append_field(line_, f.header, sep_);
    }
    line_ += "\r\n";
    out << line_;
  }
  void film(std::ostream& out, data::FlmRecord& film) override {
    line_.clear();
    bool first = true;
    for (const FilmField& f : film_fields()) {
      if (!first) line_.push_back(sep_);
      first = false;
      csv_append_field(line_, field_text(film, f), sep_);
    }
    line_ += "\r\n";
    out << line_;
  }
  void end(std::ostream&) override {}

 private:
  char sep_;
  std::string line_;
};

}  // namespace

std::unique_ptr<FilmWriter> csv_writer(char separator) {
  return std::make_unique<CsvWriter>(separator);
}

}  // namespace cinetrove::exchange
