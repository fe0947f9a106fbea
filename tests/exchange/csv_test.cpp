// Comma- and tab-separated text: quoted fields, line breaks inside quotes,
// both line ends, an unclosed quote named by its line, and quoting only
// what needs it on the way out.
#include "exchange/csv.h"

#include <gtest/gtest.h>

#include <sstream>

namespace cinetrove::exchange {
namespace {

using Row = std::vector<std::string>;

// Reads until next() returns false, which happens at the end of the text and at an error alike, so
// a test that must tell them apart passes error. Rows read before the error are still returned.
std::vector<Row> read_all(const std::string& text, char sep, std::string* error = nullptr,
                          long* error_line = nullptr) {
  std::istringstream in(text);
  CsvReader r(in, sep);
  std::vector<Row> rows;
  Row row;
  while (r.next(row)) rows.push_back(row);
  if (error) *error = r.error();
  if (error_line) *error_line = r.line();
  return rows;
}

TEST(CsvReader, ReadsQuotedFieldsLineBreaksAndBothLineEnds) {
  // The byte order mark must not end up in the first title, and the CRLF inside quotes stays as it
  // is.
  const auto rows = read_all(
      "\xEF\xBB\xBFTitle,Plot\r\n\"Heat, the film\",\"two\r\nlines \"\"quoted\"\"\"\n"
      "last,no line end",
      ',');
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (Row{"Title", "Plot"}));
  EXPECT_EQ(rows[1], (Row{"Heat, the film", "two\r\nlines \"quoted\""}));
  EXPECT_EQ(rows[2], (Row{"last", "no line end"}));
  // A trailing separator opens one more empty field, so a lone tab gives two.
  const auto tabs = read_all("a\tb,c\t\n\t\n", '\t');
  EXPECT_EQ(tabs, (std::vector<Row>{{"a", "b,c", ""}, {"", ""}}));
}

TEST(CsvReader, AnUnclosedQuoteIsAnErrorAtTheLineItOpened) {
  std::string error;
  long line = 0;
  const auto rows = read_all("Title\nok\n\"never\nclosed\nat all\n", ',', &error, &line);
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_NE(error.find("never closed"), std::string::npos);
  EXPECT_EQ(line, 3);
}

TEST(CsvWriter, QuotesOnlyWhatNeedsIt) {
  std::string out;
  // The bar after each value makes the unquoted empty field visible as "||".
  for (const char* v : {"plain", "a,b", "say \"hi\"", "two\nlines", " lead", ""}) {
    csv_append_field(out, v, ',');
    out += '|';
  }
  EXPECT_EQ(out, "plain|\"a,b\"|\"say \"\"hi\"\"\"|\"two\nlines\"|\" lead\"||");
}

}  // namespace
}  // namespace cinetrove::exchange
