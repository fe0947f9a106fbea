#include "host/stop_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "host/keys.h"
#include "host/program_end.h"
#include "host/screen.h"

namespace cinetrove::host {
namespace {

constexpr int kRow = 10, kCol = 16, kBoxRows = 7, kBoxCols = 50;
constexpr std::uint8_t kBoxAttr = attr(15, 4);    // bright white on red
constexpr std::uint8_t kTitleAttr = attr(14, 4);  // yellow on red

constexpr std::size_t kLine = 46;  // the widest message line
constexpr int kMaxLines = 3;       // rows 2 to 4 of the box

void centre(Screen& s, int row, std::string_view text, std::uint8_t a) {
  int col = kCol + (kBoxCols - static_cast<int>(text.size())) / 2;
  s.put(row, col, text, a);
}

}  // namespace

std::vector<std::string> stop_box_lines(std::string_view message) {
  std::vector<std::string> lines;
  while (!message.empty() && static_cast<int>(lines.size()) < kMaxLines) {
    std::size_t take = std::min(message.size(), kLine);
    if (take < message.size() && static_cast<int>(lines.size()) + 1 < kMaxLines) {
      // Break at the last blank that leaves the line whole, if any.
      const std::size_t blank = message.substr(0, kLine + 1).rfind(' ');
      if (blank != std::string_view::npos && blank > 0) take = blank;
    }
    std::string_view line = message.substr(0, take);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    lines.emplace_back(line);
    message.remove_prefix(take);
    while (!message.empty() && message.front() == ' ') message.remove_prefix(1);
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

namespace {}  // namespace

void stop_box(Screen& screen, std::string_view message) {
  const Cursor saved_cursor = screen.cursor();
  screen.open({.row = kRow, .col = kCol, .rows = kBoxRows, .cols = kBoxCols, .fill = kBoxAttr});
  screen.box(kRow, kCol, kBoxRows, kBoxCols, kBoxAttr, true);
  centre(screen, kRow, " Program Stop ", kTitleAttr);
  // One line on the fourth row; a longer message (a path, say) takes the
  // rows above it too, so that none of it is cut off.
  const std::vector<std::string> lines = stop_box_lines(message);
  const int first = kRow + 4 - static_cast<int>(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    centre(screen, first + static_cast<int>(i), lines[i], kBoxAttr);
  centre(screen, kRow + 5, "Press Esc to quit program, Enter to continue", kBoxAttr);
  screen.hide_cursor();
  for (;;) {
    int k = screen.read_key();
    if (k == key::Esc || k == key::Cancel || k == key::CtrlQ) {
      throw ProgramEnd{kStopBoxExit};
    }
    if (k == key::Enter || k == key::CtrlEnter) break;
    screen.beep();
  }
  screen.close();
  // The cursor goes back where it was, shown or not: windows without a
  // fixed position open at it.
  screen.set_cursor(saved_cursor.row, saved_cursor.col);
  if (!saved_cursor.visible) screen.hide_cursor();
}

}  // namespace cinetrove::host
