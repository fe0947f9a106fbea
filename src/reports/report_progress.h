// The report progress window, opened by every report while it reads the
// film file: 14 rows by 37 columns at screen row 7, column 23, light grey
// on blue, double-line frame titled " Running Report ".
//
//   "Number of Records", "Records Processed", "Records Printed": counts
//   right-aligned in 10 positions with thousands separated by commas;
//   "Percent Complete": records read * 10000 / number of records (0 when
//   the number is 0), shown with a point before its last two digits;
//   row 9 (screen row 15, columns 26-55): the 30-cell bar, which is also
//   the message line (blinking bright white on red) — whichever was
//   written last shows;
//   "Press Esc to abort" / "Press any other key to pause"; the pause prompt
//   "Press any other key to continue" while pause() waits.
//
// Every setter writes its value into the screen grid at once. The counts,
// the percentage and the bar follow every record, so the terminal is given
// them paced (Screen::refresh_when_due); messages, the empty bar, a pause
// and closing are shown at once.
// The window closes (restoring what it covered) on close() or when the
// object goes; close it before closing any window opened above it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cinetrove {

namespace host {
class Screen;
}

namespace reports {

class ReportProgressWindow {
 public:
  static constexpr int kRow = 7, kCol = 23, kRows = 14, kCols = 37;
  static constexpr int kBarWidth = 30;
  // Screen position of the bar / message line.
  static constexpr int kBarRow = kRow + 8, kBarCol = kCol + 3;

  explicit ReportProgressWindow(host::Screen& screen);  // opens the window
  ~ReportProgressWindow();
  ReportProgressWindow(const ReportProgressWindow&) = delete;
  ReportProgressWindow& operator=(const ReportProgressWindow&) = delete;

  void close();  // only the first call does anything
  bool is_open() const { return open_; }

  void number_of_records(std::int64_t n);
  void records_processed(std::int64_t n);
  void records_printed(std::int64_t n);
  // Percent Complete as records read * 10000 / number (0 when number is 0).
  void percent_complete(std::int64_t read, std::int64_t number);

  // The message line: the text centred in 30 characters, blinking bright
  // white on red; an empty text blanks it.
  void message(std::string_view text);
  // The bar: all 30 cells light shade (B0h) in the window colours.
  void empty_bar();
  // Cell 1..30 of the bar set to a character (the report writes full
  // blocks, DBh), in the window colours.
  void bar_cell(int cell, std::uint8_t ch);
  // Cells 1 to read * 30 / number (fraction dropped) full blocks; the
  // others keep what they show.
  void fill_bar(std::int64_t read, std::int64_t number);
  // Records read so far: Records Processed, the percentage and the bar.
  void progress(std::int64_t read, std::int64_t number);

  // Waits for one key on the prompt field, which shows "Press any other
  // key to continue" meanwhile; returns the key (Esc means abort).
  int pause();

 private:
  bool drawable() const;  // open and the top window
  void put_value(int row, int col, std::string_view text);
  void draw_bar(std::int64_t read, std::int64_t number);

  host::Screen& screen_;
  int depth_ = 0;
  bool open_ = false;
  std::string prompt_;
};

// "1,234,567" right-aligned in 10 positions.
std::string count_text(std::int64_t n);
// read * 10000 / number (0 for number 0) with a point before the last two
// digits, right-aligned in 8 positions: 4567 -> "   45.67".
std::string percent_text(std::int64_t read, std::int64_t number);

}  // namespace reports
}  // namespace cinetrove
