#include "host/stop_box.h"

#include <algorithm>
#include <string>

#include "host/keys.h"
#include "host/program_end.h"
#include "host/screen.h"

namespace cinetrove::host {
namespace {

constexpr int kRow = 10, kCol = 16, kBoxRows = 7, kBoxCols = 50;
constexpr std::uint8_t kBoxAttr = attr(15, 4);    // bright white on red
constexpr std::uint8_t kTitleAttr = attr(14, 4);  // yellow on red

void centre(Screen& s, int row, std::string_view text, std::uint8_t a) {
  int col = kCol + (kBoxCols - static_cast<int>(text.size())) / 2;
  s.put(row, col, text, a);
}

}  // namespace

void stop_box(Screen& screen, std::string_view message) {
  const Cursor saved_cursor = screen.cursor();
  screen.open({.row = kRow, .col = kCol, .rows = kBoxRows, .cols = kBoxCols, .fill = kBoxAttr});
  screen.box(kRow, kCol, kBoxRows, kBoxCols, kBoxAttr, true);
  centre(screen, kRow, " Program Stop ", kTitleAttr);
  centre(screen, kRow + 3, message.substr(0, 46), kBoxAttr);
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
