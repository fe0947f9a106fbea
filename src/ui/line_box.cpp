/*
 * Draws a one-line entry box over the current screen and turns each key into a LineBoxWay.
 * run_line_box opens the key line and then the box, repeats take_key while the answer is Stay, and
 * closes both screens at the end. The typing reaches the caller through the span in the LineBox;
 * the return value only tells how the box was left.
 */
#include "ui/line_box.h"

#include "host/keys.h"
#include "host/screen.h"
#include "system/dialogs.h"
#include "system/runtime.h"
#include "system/sarnohelp.h"

namespace cinetrove::ui {
namespace {

using host::attr;

constexpr std::uint8_t kBox = attr(1, 7);        // blue on grey
constexpr std::uint8_t kTitle = attr(15, 7);     // bright white on grey
constexpr std::uint8_t kEntry = attr(15, 1);     // bright white on blue
constexpr std::uint8_t kShadow = attr(8, 0);     // dark grey
constexpr std::uint8_t kLineText = attr(0, 3);   // key-help line: black on cyan
constexpr std::uint8_t kLineKeys = attr(15, 3);  // key names: bright white on cyan
constexpr int kEntryRow = 2;                     // in the box

void open_key_line(host::Screen& s, const std::vector<KeyLabel>& labels) {
  s.open({.row = 22, .col = 1, .rows = 1, .cols = host::kCols, .fill = kLineText});
  for (const KeyLabel& l : labels) {
    s.put(22, l.col, l.key, kLineKeys);
    s.put(22, l.col + static_cast<int>(l.key.size()), l.text, kLineText);
  }
}

void open_box(host::Screen& s, const LineBox& b) {
  s.open({.row = b.top, .col = b.left, .rows = b.rows + 1, .cols = b.cols + 1, .fill = kBox});
  // see_through counts from the new screen's own corner, while paint, box and put take display
  // positions. With top 8 and rows 3, the bottom shadow is row 4 here but row 11 in paint.
  s.see_through(1, b.cols + 1);
  s.see_through(b.rows + 1, 1);
  s.see_through(2, b.cols + 1, b.rows, 1);
  s.see_through(b.rows + 1, 2, 1, b.cols);
  s.paint(b.top + 1, b.left + b.cols, b.rows, 1, kShadow);
  s.paint(b.top + b.rows, b.left + 1, 1, b.cols, kShadow);
  s.box(b.top, b.left, b.rows, b.cols, kBox);
  if (!b.title.empty()) s.put(b.top, b.left + b.title_col, b.title, kTitle);
  s.put(b.top + 1, b.left + 2, b.label, kBox);
  // Column inside the box: the label starts at 3 and one blank follows it, so a 5-character label
  // puts the entry at 9.
  const int col = 3 + static_cast<int>(b.label.size()) + 1;
  const int width = static_cast<int>(b.entry.size());
  // The order of these add_field calls must match kLineBoxOpening (1) and kLineBoxEntry (2), which
  // take_key selects by number.
  s.add_field({.kind = host::FieldKind::Null, .row = kEntryRow, .col = 2});
  s.add_field({.kind = host::FieldKind::Entry,
               .row = kEntryRow,
               .col = col,
               .width = width,
               .var = b.entry,
               .attr = kEntry,
               .select_attr = kEntry});
  s.add_field({.kind = host::FieldKind::Null, .row = kEntryRow, .col = col + width});
  s.display();
}

// One key in the entry and what it does.
LineBoxWay take_key(Runtime& rt, const LineBox& b) {
  auto& s = rt.screen;
  s.clear_alerts();
  s.alert(key::Up);
  s.alert(key::Cancel);
  s.alert(key::CtrlEnter);
  s.alert(key::Help);
  for (int k : b.extra_keys) s.alert(k);
  s.select(kLineBoxEntry);
  const int k = s.accept();
  switch (k) {
    case key::Help:
      system::help_window(rt);
      if (b.after_help) b.after_help();
      return LineBoxWay::Stay;
    case key::Cancel:
      if (b.esc_takes_typing) s.select(kLineBoxOpening);
      return LineBoxWay::Left;
    case key::Esc:
    case key::Up:
      if (b.esc_takes_typing) {
        s.update(kLineBoxEntry);
        s.select(kLineBoxOpening);
      }
      return LineBoxWay::Left;
    case key::CtrlEnter:
      s.update(kLineBoxEntry);
      return LineBoxWay::Done;
    default:
      // A key with its own case above never gets here, even when listed in extra_keys. on_key must
      // be set if extra_keys is not empty, since calling an empty std::function throws.
      for (int extra : b.extra_keys) {
        if (k == extra) return b.on_key(k);
      }
      return LineBoxWay::Done;  // the entry completed (Enter, Tab, Down)
  }
}

}  // namespace

LineBoxWay run_line_box(Runtime& rt, const LineBox& box) {
  auto& s = rt.screen;
  const host::Cursor cursor = s.cursor();
  open_key_line(s, box.key_line);
  open_box(s, box);

  LineBoxWay way = LineBoxWay::Stay;
  while (way == LineBoxWay::Stay) {
    // Set again on each turn, as after_help or on_key may have changed them.
    rt.MEM.PROCNAME = box.name;
    rt.MEM.PROCKIND = "MemForm";
    system::SARNOHELP(rt, box.help_topic);
    way = take_key(rt, box);
  }

  s.close();
  s.close();
  if (cursor.visible) {
    s.set_cursor(cursor.row, cursor.col);
  } else {
    s.put(cursor.row, cursor.col, "");
    s.hide_cursor();
  }
  return way;
}

}  // namespace cinetrove::ui
