// The menu engine (see menu.h): the drawing of the key line and the menu
// screen, the wait for a key with the alerts each kind of menu takes, what
// each key does, and the call of the chosen item.
#include "ui/menu.h"

#include <array>
#include <span>
#include <string>

#include "host/keys.h"
#include "host/screen.h"
#include "system/dialogs.h"
#include "system/file_set.h"
#include "system/runtime.h"

namespace cinetrove::ui {
namespace {

using host::attr;

constexpr std::uint8_t kItemAttr = attr(14, 3);      // yellow on cyan
constexpr std::uint8_t kHighlightAttr = attr(1, 7);  // blue on light grey
constexpr std::uint8_t kBoxAttr = attr(1, 3);        // blue on cyan
constexpr std::uint8_t kShadowAttr = attr(8, 0);     // dark grey

// Row 22 beneath every menu: how to move and choose.
void open_menu_key_line(host::Screen& s) {
  constexpr std::uint8_t text = attr(15, 3), keys = attr(0, 3);
  s.open({.row = 22, .col = 1, .rows = 1, .cols = 80, .fill = text});
  s.put(22, 2, "F1", keys);
  s.put(22, 4, "=Help", text);
  s.put(22, 9, "\xB3", text);
  s.put(22, 11, "\x1B\x12\x1A", keys);
  s.put(22, 15, "Home", keys);
  s.put(22, 20, "End", keys);
  s.put(22, 24, "to select then", text);
  s.put(22, 39, "Enter", keys);
  s.put(22, 44, ", or press first letter", text);
  s.put(22, 68, "\xB3", text);
  s.put(22, 70, "Esc", keys);
  s.put(22, 73, "=cancel", text);
}

// The dark grey shadow along the right and bottom edges of a box: the
// cells keep their characters and take the shadow's colours.
void shadow(host::Screen& s, int row, int col, int rows, int cols) {
  s.paint(row + 1, col + cols, rows, 1, kShadowAttr);
  s.paint(row + rows, col + 1, 1, cols, kShadowAttr);
}

host::FieldDef menu_field_def(std::array<char, 32>& var) {
  return {.kind = host::FieldKind::Menu,
          .var = std::span<char>(var),
          .attr = kItemAttr,
          .select_attr = kHighlightAttr};
}

// The bar: the whole screen with its backdrop, the bar on rows 1 to 3 and
// its items in a row. Returns the number of the menu field.
int open_bar(host::Screen& s, const Menu& m, std::array<char, 32>& var) {
  s.open({.row = 1, .col = 1, .rows = 21, .cols = 80, .fill = attr(7, 0)});
  if (m.backdrop) m.backdrop(s);
  s.fill(1, 1, 3, 80, ' ', kItemAttr);
  s.box(1, 1, 3, 80, kBoxAttr);
  s.put(1, m.bar_col, m.bar_text, attr(15, 3));
  host::FieldDef menu = menu_field_def(var);
  for (const MenuItem& item : m.items) menu.items.push_back({item.text, 2, item.bar_col});
  menu.row = 2;
  menu.col = 3;
  return s.add_field(std::move(menu));
}

// A pull-down or the pop-up: a box with its shadow and an item a row.
// Pull-downs start on the bar row to repaint their bar item. Returns the
// number of the menu field.
int open_box(host::Screen& s, const Menu& m, std::array<char, 32>& var) {
  const int top = m.kind == MenuKind::PullDown ? m.box_row - 1 : m.box_row;
  const int rows = m.box_row + m.box_rows - top + 1;
  s.open({.row = top, .col = m.box_col, .rows = rows, .cols = m.box_cols + 1});
  if (m.kind == MenuKind::PullDown) s.put(top, m.bar_col, m.bar_text, kHighlightAttr);
  s.fill(m.box_row, m.box_col, m.box_rows, m.box_cols, ' ', kItemAttr);
  s.box(m.box_row, m.box_col, m.box_rows, m.box_cols, kBoxAttr);
  shadow(s, m.box_row, m.box_col, m.box_rows, m.box_cols);
  if (m.kind == MenuKind::PopUp) {
    // Two lead-in fields in front of the menu: they show nothing and take
    // no input.
    s.add_field({.kind = host::FieldKind::Null, .row = 1, .col = 1});
    s.add_field({.kind = host::FieldKind::Null, .row = 1, .col = 1});
  }
  host::FieldDef menu = menu_field_def(var);
  const int inner = m.box_cols - 2;
  for (std::size_t i = 0; i < m.items.size(); ++i) {
    std::string text = m.items[i].text;
    text.resize(inner, ' ');
    menu.items.push_back({text, m.box_row - top + 2 + static_cast<int>(i), 2});
  }
  menu.row = m.box_row - top + 2;
  menu.col = 2;
  return s.add_field(std::move(menu));
}

// Draws the key line and the menu's screen (two screens, closed together
// on leaving). Returns the number of the menu field.
int draw_menu(host::Screen& s, const Menu& m, std::array<char, 32>& var) {
  open_menu_key_line(s);
  const int menu_field = m.kind == MenuKind::Bar ? open_bar(s, m, var) : open_box(s, m, var);
  s.hide_cursor();
  return menu_field;
}

// Waits for a key in the menu's fields with the alerts its kind takes.
void wait_for_key(host::Screen& s, const Menu& m, int menu_field) {
  s.clear_alerts();
  s.alert(key::Cancel);
  s.alert(key::CtrlEnter);
  const bool lead_in = m.kind == MenuKind::PopUp;
  if (lead_in ? s.current() < menu_field : s.current() == 0) s.alert(key::Up);
  s.alert(key::Esc);
  s.alert(key::Help);
  if (m.kind == MenuKind::PullDown) {
    s.alert(key::Left);
    s.alert(key::Right);
  }
  if (m.kind == MenuKind::Bar) s.key_map(key::Down, key::Enter);
  s.accept();
  if (m.kind == MenuKind::Bar) s.key_map(key::Down, key::Down);
}

// Calls item n (1-based) of the menu; an item not built yet beeps.
void call_item(Runtime& rt, const Menu& m, int n) {
  if (m.cursor_row) rt.screen.put(m.cursor_row, m.cursor_col, "");
  const auto& call = m.items[n - 1].call;
  if (call) {
    call(rt);
  } else {
    rt.screen.beep();
  }
}

enum class Next { Again, Leave, Walk };

// What the key the wait ended with does.
Next take_key(Runtime& rt, const Menu& m, int menu_field) {
  auto& s = rt.screen;
  const int k = s.keycode();
  const int done = s.field();
  if (k == key::Help) {
    s.select(done);
    system::help_window(rt);
    return Next::Again;
  }
  if (k == key::Cancel) return Next::Leave;
  if (m.kind == MenuKind::PullDown && (k == key::Left || k == key::Right)) {
    // Walk to the neighbouring pull-down: the main menu bar takes the
    // queued arrow and opens that item with the queued Down.
    s.update(done, s.field_count());
    const int keys[] = {k, key::Down};
    s.stuff_keys(keys);
    return Next::Walk;
  }
  if (k == key::Esc) {
    // The report pop-up's lead-in fields take no input, so the cursor
    // could never rest on them: Esc leaves every menu at once.
    s.display();
    s.select(done > 1 ? done - 1 : 1);
    return Next::Leave;
  }
  if (k == key::Up) {
    s.update();
    s.select(done > 1 ? done - 1 : 1);
  }
  if (k == key::CtrlEnter) {
    s.update();
    s.select(done);
    s.select_all_following();
    return Next::Again;
  }
  const int n = done == menu_field && k != key::Up ? s.choice() : 0;
  if (n >= 1 && n <= static_cast<int>(m.items.size())) call_item(rt, m, n);
  s.select(m.kind == MenuKind::PopUp ? menu_field : 1);
  return Next::Again;
}

}  // namespace

void run_menu(Runtime& rt, const Menu& m) {
  auto& s = rt.screen;
  auto& MEM = rt.MEM;
  MEM.PROCNAME = m.name;
  MEM.PROCKIND = "PreSarnoMenu";
  const std::string id = system::CFM_INIT(rt, m.name);
  std::array<char, 32> var;
  var.fill(' ');
  const int menu_field = draw_menu(s, m, var);
  if (m.on_open) m.on_open(rt, id);

  Next next = Next::Again;
  while (next == Next::Again) {
    MEM.PROCNAME = m.name;
    MEM.PROCKIND = "SarnoMenu";
    wait_for_key(s, m, menu_field);
    next = take_key(rt, m, menu_field);
  }
  s.close();
  s.close();
  // A walk to the neighbouring pull-down leaves without CFM_EXIT: this
  // activation keeps its entry.
  if (next == Next::Leave) system::CFM_EXIT(rt, m.name, id);
}

}  // namespace cinetrove::ui
