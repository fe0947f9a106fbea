// The page program's reading of a report file: the lines a printer would
// print from the report writer's LF CR and CR LF line ends, its padding of
// CR and runs of LF, overprinting after a lone CR, tabs and form feeds;
// the 66-line pages; and the search with its going round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../tools/page/document.h"

namespace cinetrove::page {
namespace {

using Lines = std::vector<std::string>;

TEST(PageDocument, LinesAsPrinted) {
  struct Case {
    const char* what;
    std::string bytes;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"lines inside a block", "one\n\rtwo\n\rthree\r\n\r", {"one", "two", "three"}},
      {"a block ending in a blank line", "a\n\rb\r\n\n\rc\r\n\r", {"a", "b", "", "c"}},
      {"a blank line inside a block", "a\n\n\rb\r\n\r", {"a", "", "b"}},
      // A detail block ending in its blank line, then the page finished
      // with CR and two LF, then the footer.
      {"a page finished with CR and two LF",
       "last\r\n\n\r\r\n\n   1\r\n\r",
       {"last", "", "", "", "   1"}},
      {"the zero-line closing block", "x\r\n\r\r", {"x"}},
      {"CR LF and LF files", "dos\r\nunix\nend", {"dos", "unix", "end"}},
      {"text after CR overprints", "abcdef\rXY\r\n", {"XYcdef"}},
      {"trailing blanks kept", "a  \r\n", {"a  "}},
      {"tabs to multiples of 8", "a\tb\t\tc\n", {"a       b               c"}},
      {"box and control glyphs are characters", "\xC9\xCD\xBB\x10\x1E\n", {"\xC9\xCD\xBB\x10\x1E"}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lay_out(c.bytes).lines, c.lines) << c.what;
  }
}

TEST(PageDocument, PagesOfSixtySixLines) {
  struct Case {
    int lines;
    int pages;
  };
  for (Case c : std::vector<Case>{{0, 1}, {1, 1}, {66, 1}, {67, 2}, {199, 4}, {198, 3}}) {
    std::string bytes;
    for (int i = 0; i < c.lines; ++i) bytes += "x\n\r";
    const Document d = lay_out(bytes);
    EXPECT_EQ(d.line_count(), c.lines);
    EXPECT_EQ(d.page_count(), c.pages) << c.lines << " lines";
  }
  EXPECT_EQ(Document::page_of(0), 1);
  EXPECT_EQ(Document::page_of(65), 1);
  EXPECT_EQ(Document::page_of(66), 2);
  EXPECT_EQ(Document::first_line_of(3), 132);
  // A form feed starts the next page.
  const Document d = lay_out("one\r\ntwo\fthree\r\n\fafter\n");
  ASSERT_EQ(d.line_count(), 133);
  EXPECT_EQ(d.lines[1], "two");
  EXPECT_EQ(d.lines[66], "three");
  EXPECT_EQ(d.lines[132], "after");
}

TEST(PageDocument, FindGoesForwardAndRoundOnce) {
  const Document d = lay_out("Alpha needle\nbeta\nNEEDLE gamma\nneedles\n");
  struct Case {
    const char* text;
    int line, col;
    std::optional<Match> want;
  };
  const std::vector<Case> cases = {
      {"needle", 0, 0, Match{0, 6, 6, false}},
      {"needle", 0, 7, Match{2, 0, 6, false}},  // letter case ignored
      {"needle", 2, 1, Match{3, 0, 6, false}},
      {"needle", 3, 1, Match{0, 6, 6, true}},  // round to the start
      {"alpha", 1, 0, Match{0, 0, 5, true}},
      {"gamma", 2, 7, Match{2, 7, 5, false}},
      {"gamma", 2, 8, Match{2, 7, 5, true}},  // round to the same line, before the start
      {"beta", 1, 0, Match{1, 0, 4, false}},
      {"delta", 0, 0, std::nullopt},
      {"", 0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.line) + "," +
                 std::to_string(c.col));
    const auto got = find(d, c.text, c.line, c.col);
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (!got) continue;
    EXPECT_EQ(got->line, c.want->line);
    EXPECT_EQ(got->col, c.want->col);
    EXPECT_EQ(got->length, c.want->length);
    EXPECT_EQ(got->wrapped, c.want->wrapped);
  }
  EXPECT_FALSE(find(lay_out(""), "x", 0, 0).has_value());
}

}  // namespace
}  // namespace cinetrove::page
