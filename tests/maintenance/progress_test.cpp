// The sorter progress window and PROGRESS: where the window stands, its
// texts, colours and shadow, what closing it gives back, and the
// percentage and bar PROGRESS draws.
#include "maintenance/progress.h"

#include <gtest/gtest.h>

#include <string>

#include "helpers/runtime_fixture.h"

namespace cinetrove::testing {
namespace {

using host::attr;

constexpr std::uint8_t kWindow = attr(15, 2), kScale = attr(14, 2), kPhase = attr(0, 2),
                       kShadow = attr(8, 0), kUnder = attr(7, 1);

class ProgressTest : public RuntimeFixture {
 protected:
  ProgressTest() {
    // A pattern under the window, so that the shadow and the restore show.
    for (int r = 1; r <= host::kRows; ++r)
      screen.put(r, 1, std::string(80, static_cast<char>('a' + r)), kUnder);
  }
  char under(int row) const { return static_cast<char>('a' + row); }
  std::string text(int row, int col, int width) const {
    return screen.grid().text(row, col, width);
  }
  void expect(int row, int col, const std::string& want, std::uint8_t a) const {
    EXPECT_EQ(text(row, col, static_cast<int>(want.size())), want)
        << "row " << row << " column " << col;
    for (int c = col; c < col + static_cast<int>(want.size()); ++c) {
      EXPECT_EQ(attr_at(row, c), a) << "row " << row << " column " << c;
    }
  }
};

TEST_F(ProgressTest, WindowHasItsFrameTextsAndShadow) {
  const host::Grid before = screen.grid();
  {
    reports::SorterProgressWindow window(screen, " Sorting the Cinetrv File");
    // 6 rows by 43 columns at row 10, column 20; a single-line frame over
    // rows 1-5, columns 1-42.
    expect(10, 20, "\xDA" + std::string(40, '\xC4') + "\xBF", kWindow);
    expect(14, 20, "\xC0" + std::string(40, '\xC4') + "\xD9", kWindow);
    for (int r = 11; r <= 13; ++r) {
      expect(r, 20, "\xB3", kWindow);
      expect(r, 61, "\xB3", kWindow);
    }
    expect(11, 22, "  0%  ", kScale);
    expect(11, 28, " Sorting the Cinetrv File", kPhase);
    expect(11, 53, "  100%  ", kScale);
    expect(12, 21, std::string(40, ' '), kWindow);  // the bar, empty until PROGRESS
    expect(13, 27, "Percentage Complete: ", kWindow);
    expect(13, 48, "      ", kScale);
    expect(13, 54, "% ", kWindow);
    // The shadow darkens what lies beneath: column 43 rows 2-5, row 6
    // columns 2-43; row 1 column 43 and row 6 column 1 show through.
    for (int r = 11; r <= 14; ++r) expect(r, 62, std::string(1, under(r)), kShadow);
    expect(15, 21, std::string(42, under(15)), kShadow);
    expect(10, 62, std::string(1, under(10)), kUnder);
    expect(15, 20, std::string(1, under(15)), kUnder);

    window.phase(" Writing the Cinetrv File");
    expect(11, 28, " Writing the Cinetrv File", kPhase);
  }
  EXPECT_EQ(screen.grid(), before);  // closing gives back what it covered
}

TEST_F(ProgressTest, PercentageAndBar) {
  struct Case {
    std::int64_t done, total;
    std::string shown;
    int blocks;  // the shown figure x 0.35, fraction dropped
  };
  const Case cases[] = {
      {0, 0, "  0.00", 0},      {5, 5, "100.00", 35}, {1, 3, " 33.33", 11},
      {2, 3, " 66.66", 23},     {1, 8, " 12.50", 4},  {99999, 100000, " 99.99", 34},
      {1, 100000, "  0.00", 0}, {7, 0, "  0.00", 0},  {3, 100, "  3.00", 1},
  };
  reports::SorterProgressWindow window(screen, "   Sorting People File   ");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.done) + " of " + std::to_string(c.total));
    reports::PROGRESS(*rt, c.done, c.total);
    EXPECT_EQ(reports::progress_percentage(c.done, c.total), c.shown);
    expect(13, 48, c.shown, kScale);
    expect(12, 24, std::string(c.blocks, '\xDB') + std::string(35 - c.blocks, '\xB0'), kWindow);
    expect(12, 21, "   ", kWindow);  // the bar starts at window column 5 ...
    expect(12, 59, "  ", kWindow);   // ... and is 35 characters long
  }
  // The terminal is given the figures paced: none while the window, shown
  // just now, is fresh; the latest once the interval has passed.
  EXPECT_EQ(term.grid().text(13, 48, 6), "      ");
  clock.advance(host::Screen::kPaceHundredths);
  reports::PROGRESS(*rt, 4, 100);
  EXPECT_EQ(term.grid().text(13, 48, 6), "  4.00");
}

TEST_F(ProgressTest, DrawsOnlyIntoTheWindowOnTop) {
  reports::SorterProgressWindow window(screen, "  Sorting the Code File  ");
  screen.open({.row = 1, .col = 1, .rows = 2, .cols = 10, .fill = attr(0, 7)});
  screen.add_field({.kind = host::FieldKind::Display, .row = 1, .col = 1, .width = 5});
  reports::PROGRESS(*rt, 5, 5);
  expect(13, 48, "      ", kScale);
  screen.close();
  reports::PROGRESS(*rt, 5, 5);
  expect(13, 48, "100.00", kScale);
}

}  // namespace
}  // namespace cinetrove::testing
