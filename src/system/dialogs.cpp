#include "system/dialogs.h"

#include <string>

#include "host/help_text.h"
#include "host/screen.h"
#include "system/runtime.h"
#include "system/sarnohelp.h"

namespace cinetrove::system {
namespace {

// The cursor goes back where it was, shown or not: windows without a fixed
// position open at it.
void restore_cursor(host::Screen& s, const host::Cursor& cur) {
  s.set_cursor(cur.row, cur.col);
  if (!cur.visible) s.hide_cursor();
}

std::string centred(std::string_view text, std::size_t width) {
  text = text.substr(0, width);
  std::string out(width, ' ');
  out.replace((width - text.size()) / 2, text.size(), text);
  return out;
}

}  // namespace

void MESSAGE(Runtime& rt, std::string_view text) {
  auto& s = rt.screen;
  constexpr int row = 12, col = 7, rows = 5, cols = 68;
  constexpr std::uint8_t box = host::attr(14, 3);  // yellow on cyan
  const host::Cursor cur = s.cursor();             // before the box's texts move it
  s.open({.row = row, .col = col, .rows = rows, .cols = cols, .fill = box});
  s.put(row, col, "\xDB" + std::string(cols - 2, '\xDF') + "\xDB", box);
  for (int r = row + 1; r < row + rows - 1; ++r) {
    s.put(r, col, "\xDB", box);
    s.put(r, col + cols - 1, "\xDB", box);
  }
  s.put(row + rows - 1, col, "\xDB" + std::string(cols - 2, '\xDC') + "\xDB", box);
  s.put(row + 1, col + 2, centred(text, 64), host::attr(1, 3));
  s.put(row + 3, col + 26, "Press", box);
  s.put(row + 3, col + 32, "Enter", box | host::kBlink);
  s.hide_cursor();
  s.read_key();
  s.close();
  restore_cursor(s, cur);
}

void help_window(Runtime& rt) {
  auto& s = rt.screen;
  constexpr int top = 4;
  constexpr std::uint8_t win = host::attr(15, 2);    // bright white on green
  constexpr std::uint8_t frame = host::attr(7, 2);   // light grey on green
  constexpr std::uint8_t shadow = host::attr(8, 0);  // dark grey
  const std::string topic(rt.MEM.PROCNAME.trimmed());
  const host::Cursor cur = s.cursor();
  s.open({.row = top, .col = 1, .rows = 19, .cols = 80, .fill = win});
  // Frame of full blocks from column 6 to 75, window rows 1 to 17.
  s.fill(top, 6, 1, 70, '\xDB', frame);
  s.fill(top + 16, 6, 1, 70, '\xDB', frame);
  s.fill(top + 1, 6, 15, 1, '\xDB', frame);
  s.fill(top + 1, 75, 15, 1, '\xDB', frame);
  s.fill(top + 1, 74, 15, 1, '\xB0', frame);
  // Shadow along the right and bottom edges.
  s.fill(top + 1, 76, 17, 1, ' ', shadow);
  s.fill(top + 17, 7, 1, 69, ' ', shadow);
  s.put(top + 18, 30, "Press", win);
  s.put(top + 18, 36, "ESC", host::attr(0, 2));
  s.put(top + 18, 40, "to exit", win);
  s.put(top + 18, 48, "HELP", host::attr(14, 2));
  host::show_help_topic(
      s, rt.help_file_path(), topic,
      {.row = top + 1, .col = 8, .rows = 15, .cols = 65, .scroll_col = 74, .attr = win},
      rt.store.disk());
  s.close();
  restore_cursor(s, cur);
}

void DISPLAY_ON(Runtime& rt) {
  rt.screen.set_idle([&rt] { SHOWCLOCK(rt); }, 0);
}

void SHOWCLOCK(Runtime& rt) {
  auto& s = rt.screen;
  if (rt.MEM.PROCKIND == "SarnoMenu" && s.choice() != 0) {
    s.clear_idle();
    system::SARNOHELP(rt, "Choice" + std::to_string(s.choice()));
    // 0.6 seconds, which the idle service truncates to 0: every poll.
    s.set_idle([&rt] { SHOWCLOCK(rt); }, 0.6);
  }
  s.reset_colour();
}

}  // namespace cinetrove::system
