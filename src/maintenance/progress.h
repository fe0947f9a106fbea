// The sorter progress window and PROGRESS, which redraws its percentage and
// bar.
//
// The window: 6 rows by 43 columns at screen row 10, column 20, bright
// white on green, a single-line frame; row 2 "  0%  " and "  100%  " in
// yellow on green around the 25-character phase field (black on green);
// row 3 the 35-character bar; row 4 "Percentage Complete: ", the
// percentage (6 positions, "100.00") and "% "; a dark grey shadow on the
// right and bottom. Its fields, in order: 1 phase, 2 percentage, 3 bar.
// The window owns the variables its fields show.
//
// PROGRESS(done, total) relies on that window being the top window of the
// screen (it does nothing otherwise; it never opens it).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace cinetrove {

class Runtime;

namespace host {
class Screen;
}

namespace reports {

class SorterProgressWindow {
 public:
  static constexpr int kRow = 10, kCol = 20, kRows = 6, kCols = 43;
  static constexpr int kPhaseWidth = 25, kPercentWidth = 6, kBarWidth = 35;

  // Opens the window over what the screen shows, with the phase text.
  SorterProgressWindow(host::Screen& screen, std::string_view phase);
  // Closes the window when it is still open and on top.
  ~SorterProgressWindow();
  SorterProgressWindow(const SorterProgressWindow&) = delete;
  SorterProgressWindow& operator=(const SorterProgressWindow&) = delete;

  // Shows another phase text (cut or padded to 25 characters).
  void phase(std::string_view text);
  // Restores what the window covered. Only the first call does anything.
  void close();
  bool is_open() const { return open_; }

 private:
  host::Screen& screen_;
  int depth_ = 0;  // the screen's window count with this window on top
  bool open_ = false;
  std::array<char, kPhaseWidth> phase_{};
  std::array<char, kPercentWidth> percent_{};
  std::array<char, kBarWidth> bar_{};
};

// The percentage as the window shows it: done / total * 100 with two
// decimals (the fraction beyond them cut), in 6 positions; "  0.00" when
// total is 0.
std::string progress_percentage(std::int64_t done, std::int64_t total);

// Sets the percentage field and the bar of the sorter progress window:
// n = the shown percentage * 0.35 (fraction dropped) full blocks, then
// light shade. The grid is shown to the terminal when the text changed.
void PROGRESS(Runtime& rt, std::int64_t done, std::int64_t total);

}  // namespace reports
}  // namespace cinetrove
