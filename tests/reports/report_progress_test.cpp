// The report progress window: its frame, labels, colours and shadow, the
// counts with thousands separators, the percentage with its decimal point,
// the bar that shares its cells with the message line, the pause prompt,
// and what closing gives back.
#include "reports/report_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/report_fixture.h"

namespace cinetrove::testing {
namespace {

using reports::ReportProgressWindow;

constexpr std::uint8_t kWindow = 0x17, kTitle = 0x30, kDivider = 0x13, kLabel = 0x1B,
                       kBarBox = 0x1E, kMessage = 0xCF, kShadow = 0x08;
constexpr char kFull = '\xDB', kShade = '\xB0';

// Screen places: the window stands at row 7, column 23.
constexpr int kBarRow = 15, kBarCol = 26;

class ReportProgressTest : public ReportFixture {};

TEST(ReportProgressText, CountsHaveThousandsSeparators) {
  const std::vector<std::pair<std::int64_t, const char*>> cases = {
      {0, "         0"},      {7, "         7"},        {999, "       999"},
      {1000, "     1,000"},   {65535, "    65,535"},    {1234567, " 1,234,567"},
      {100000, "   100,000"}, {99999999, "99,999,999"},
  };
  for (auto [n, want] : cases) EXPECT_EQ(reports::count_text(n), want) << n;
}

TEST(ReportProgressText, PercentageHasAPointBeforeItsLastTwoDigits) {
  struct Case {
    std::int64_t read, number;
    const char* want;
  };
  const std::vector<Case> cases = {
      {0, 0, "    0.00"},     {5, 0, "    0.00"},  // no records: 0, not a division by zero
      {0, 10, "    0.00"},    {4567, 10000, "   45.67"},
      {1, 3, "   33.33"},     {2, 3, "   66.66"},  // the fraction beyond the hundredths is cut
      {5, 5, "  100.00"},     {1, 10000, "    0.01"},
      {1, 10001, "    0.00"}, {123456, 123457, "   99.99"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reports::percent_text(c.read, c.number), c.want) << c.read << " of " << c.number;
  }
}

TEST_F(ReportProgressTest, WindowHasItsFrameTextsAndShadow) {
  ReportProgressWindow window(screen);
  // Double-line frame over rows 1-13, columns 1-36.
  expect_at(7, 23, "\xC9" + std::string(9, '\xCD'), kWindow);
  expect_at(7, 33, " Running Report ", kTitle);
  expect_at(7, 49, std::string(9, '\xCD') + "\xBB", kWindow);
  expect_at(19, 23, "\xC8" + std::string(34, '\xCD') + "\xBC", kWindow);
  for (int r = 8; r <= 18; ++r) {
    expect_at(r, 23, "\xBA", kWindow);
    expect_at(r, 58, "\xBA", kWindow);
  }
  // Labels, the dividing line, the box around the bar, the keys.
  expect_at(9, 27, "Number of Records", kLabel);
  expect_at(11, 27, "Records Processed", kLabel);
  expect_at(12, 27, "Records Printed", kLabel);
  expect_at(13, 27, "Percent Complete", kLabel);
  for (int r = 9; r <= 13; ++r) expect_at(r, 44, "\xB3", kDivider);
  expect_at(8, 44, " ", kWindow);
  expect_at(14, 25, "\xDA" + std::string(30, '\xC4') + "\xBF", kBarBox);
  expect_at(15, 25, "\xB3", kBarBox);
  expect_at(15, 56, "\xB3", kBarBox);
  expect_at(16, 25, "\xC0" + std::string(30, '\xC4') + "\xD9", kBarBox);
  expect_at(17, 32, "Press ", kWindow);
  expect_at(17, 38, "Esc", kLabel);
  expect_at(17, 42, "to abort", kWindow);
  expect_at(18, 27, "Press any other key to pause", kWindow);
  // Shadow: column 37 rows 2-13, row 14 columns 2-37; row 1 column 37 and
  // row 14 column 1 show what is beneath untouched.
  for (int r = 8; r <= 19; ++r) expect_beneath(r, 59, kShadow);
  for (int c = 24; c <= 59; ++c) expect_beneath(20, c, kShadow);
  expect_beneath(7, 59, kUnder);
  expect_beneath(20, 23, kUnder);
}

TEST_F(ReportProgressTest, ValuesShowAtOnceInTheirPlacesAndReachTheTerminalPaced) {
  ReportProgressWindow window(screen);
  window.number_of_records(12345);
  window.records_processed(0);
  window.records_printed(1000);
  window.percent_complete(4567, 10000);
  expect_at(9, 45, "    12,345", kWindow);
  expect_at(11, 45, "         0", kWindow);
  expect_at(12, 45, "     1,000", kWindow);
  expect_at(13, 47, "   45.67", kWindow);
  // Shown to the terminal without waiting for a key, at most every few
  // hundredths of a second.
  EXPECT_EQ(term.grid().text(9, 45, 10), "          ");
  clock.advance(host::Screen::kPaceHundredths);
  window.records_processed(4567);
  EXPECT_EQ(term.grid().text(9, 45, 10), "    12,345");
  EXPECT_EQ(term.grid().text(11, 45, 10), "     4,567");
  EXPECT_EQ(term.grid().text(13, 47, 8), "   45.67");
}

TEST_F(ReportProgressTest, BarFillsCellsOneToReadTimesThirtyOverNumber) {
  struct Case {
    std::int64_t read, number;
    int full;
    const char* percent;
  };
  const std::vector<Case> cases = {
      {0, 10, 0, "    0.00"}, {1, 10, 3, "   10.00"},   {10, 10, 30, "  100.00"},
      {1, 3, 10, "   33.33"}, {29, 30, 29, "   96.66"}, {1, 31, 0, "    3.22"},
      {3, 0, 0, "    0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.read) + " of " + std::to_string(c.number));
    ReportProgressWindow window(screen);
    window.empty_bar();
    window.progress(c.read, c.number);
    expect_at(
        kBarRow, kBarCol,
        std::string(static_cast<std::size_t>(c.full), kFull) + std::string(30 - c.full, kShade),
        kWindow);
    expect_at(11, 45, reports::count_text(c.read), kWindow);
    expect_at(13, 47, c.percent, kWindow);
  }
}

TEST_F(ReportProgressTest, MessageLineAndBarShareTheirCells) {
  ReportProgressWindow window(screen);
  window.empty_bar();
  window.message("Building Index");
  expect_at(kBarRow, kBarCol, "        Building Index        ", kMessage);
  window.message("");
  expect_at(kBarRow, kBarCol, std::string(30, ' '), kMessage);
  window.empty_bar();
  expect_at(kBarRow, kBarCol, std::string(30, kShade), kWindow);
  window.bar_cell(1, 0xDB);
  window.bar_cell(30, 0xDB);
  window.bar_cell(31, 0xDB);  // no such cell: nothing drawn
  expect_at(kBarRow, kBarCol, kFull + std::string(28, kShade) + kFull, kWindow);
  expect_at(kBarRow, kBarCol + 30, "\xB3", kBarBox);
}

TEST_F(ReportProgressTest, PauseShowsItsPromptUntilAKeyComes) {
  ReportProgressWindow window(screen);
  // While it waits.
  EXPECT_TRUE(run([&] { window.pause(); }));
  expect_at(18, 26, "Press any other key to continue", kWindow);
  for (int k : {static_cast<int>('x'), key::Esc, key::Enter, key::Cancel}) {
    press(k);
    EXPECT_EQ(window.pause(), k);
    // The usual text is back.
    expect_at(18, 26, " Press any other key to pause   ", kWindow);
  }
}

TEST_F(ReportProgressTest, ClosingGivesBackWhatItCovered) {
  const host::Grid before = screen.grid();
  {
    ReportProgressWindow window(screen);
    window.number_of_records(3);
    window.progress(2, 3);
    window.message("Building Index");
    window.close();
    EXPECT_TRUE(screen.grid() == before);
    window.number_of_records(4);  // closed: draws nothing
    EXPECT_TRUE(screen.grid() == before);
  }
  // The destructor of a window that is still open closes it.
  {
    ReportProgressWindow window(screen);
    EXPECT_FALSE(screen.grid() == before);
  }
  EXPECT_TRUE(screen.grid() == before);
  EXPECT_EQ(screen.depth(), 0);
}

}  // namespace
}  // namespace cinetrove::testing
