/*
 * Splits a character stream into records and quotes single fields for output. peek() refills a 64
 * KB buffer, get() takes bytes from it while counting bytes and line feeds, and next() runs a
 * two-state loop over them, inside or outside quotes. An error, once set, ends reading for good.
 */
#include "exchange/csv.h"

namespace cinetrove::exchange {

CsvReader::CsvReader(std::istream& in, char separator) : in_(in), sep_(separator), buf_(1 << 16) {}

int CsvReader::peek() {
  if (pos_ == end_) {
    in_.read(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    end_ = static_cast<std::size_t>(in_.gcount());
    pos_ = 0;
    if (end_ == 0) return -1;
  }
  // The cast keeps byte 0xFF at 255, apart from the -1 that means end of input.
  return static_cast<unsigned char>(buf_[pos_]);
}

int CsvReader::get() {
  const int c = peek();
  if (c >= 0) {
    ++pos_;
    ++consumed_;
    if (c == '\n') ++line_;
  }
  return c;
}

bool CsvReader::next(std::vector<std::string>& fields) {
  fields.clear();
  if (!error_.empty()) return false;
  if (!started_) {
    started_ = true;
    // The byte order mark some spreadsheets write first.
    if (peek() == 0xEF && end_ - pos_ >= 3 && std::string_view(&buf_[pos_], 3) == "\xEF\xBB\xBF") {
      pos_ += 3;
      consumed_ += 3;
    }
  }
  // Input that ends before a record's first byte gives no record, so a final line break adds no
  // empty one.
  if (peek() < 0) return false;
  record_line_ = line_;
  std::string field;
  bool quoted = false;  // inside a quoted part of the field
  for (;;) {
    int c = get();
    if (quoted) {
      if (c < 0) {
        error_ = "a quote opened here is never closed";
        return false;
      }
      if (c == '"') {
        // A doubled quote is one quote of data: "a""b" reads as a"b.
        if (peek() == '"') {
          get();
          field.push_back('"');
        } else {
          quoted = false;
        }
      } else {
        field.push_back(static_cast<char>(c));
      }
      continue;
    }
    // A quote may also open in mid-field: ab"c,d"e is the one field abc,de.
    if (c == '"') {
      quoted = true;
    } else if (c == sep_) {
      fields.push_back(std::move(field));
      field.clear();
    } else if (c == '\r' && peek() == '\n') {
      continue;  // the CR of CRLF
    } else if (c == '\n' || c < 0) {
      fields.push_back(std::move(field));
      return true;
    } else {
      field.push_back(static_cast<char>(c));
    }
  }
}

void csv_append_field(std::string& out, std::string_view value, char separator) {
  const bool quote =
      value.find_first_of(std::string{separator, '"', '\n', '\r'}) != std::string_view::npos ||
      (!value.empty() && (value.front() == ' ' || value.back() == ' '));
  if (!quote) {
    out += value;
    return;
  }
  out.push_back('"');
  for (char c : value) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

}  // namespace cinetrove::exchange
