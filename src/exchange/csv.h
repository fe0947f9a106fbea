// CSV as RFC 4180 writes it: fields separated by commas (or tabs for TSV),
// a field holding the separator, a quote or a line break enclosed in
// quotes with its quotes doubled, records ended by CRLF (LF alone and a
// missing last line end are read too).
//
// The reader streams: it holds one record at a time, whatever the size of
// the file, and counts lines so that an error names where a record began.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace cinetrove::exchange {

class CsvReader {
 public:
  CsvReader(std::istream& in, char separator);

  // Reads the next record into `fields`; false at the end of the input or
  // on an error (error() is then not empty). A UTF-8 byte order mark at
  // the start is skipped.
  bool next(std::vector<std::string>& fields);

  long line() const { return record_line_; }  // the line the last record began on
  const std::string& error() const { return error_; }
  std::uint64_t bytes_read() const { return consumed_; }

 private:
  int get();
  int peek();
  std::istream& in_;
  char sep_;
  long line_ = 1;
  long record_line_ = 0;
  std::uint64_t consumed_ = 0;
  bool started_ = false;
  std::string error_;
  std::vector<char> buf_;
  std::size_t pos_ = 0, end_ = 0;
};

// One field as it is written: quoted when it holds the separator, a quote,
// a line break or blanks at either end.
void csv_append_field(std::string& out, std::string_view value, char separator);

}  // namespace cinetrove::exchange
