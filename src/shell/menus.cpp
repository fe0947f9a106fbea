#include "shell/menus.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/config_record.h"
#include "films/film_table.h"
#include "films/tape_table.h"
#include "host/keys.h"
#include "host/program_end.h"
#include "host/screen.h"
#include "maintenance/sorter.h"
#include "reference/code_table.h"
#include "reference/people_table.h"
#include "reference/prefer.h"
#include "reports/category_list.h"
#include "reports/description_list.h"
#include "reports/tape_list.h"
#include "reports/title_list.h"
#include "shell/banner.h"
#include "system/dialogs.h"
#include "system/file_set.h"
#include "system/runtime.h"

namespace cinetrove::shell {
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

struct Item {
  const char* text;
  std::function<void(Runtime&)> call;  // empty: not built yet (beeps)
};

enum class Kind { Bar, PullDown, PopUp };

struct Menu {
  const char* name;
  Kind kind;
  std::vector<Item> items;
  // Pull-downs and the pop-up: the box's top-left corner and size (the
  // shadow lies outside it); pull-downs also repaint their bar item.
  int box_row = 0, box_col = 0, box_rows = 0, box_cols = 0;
  int bar_col = 0;            // pull-downs: where their title stands on the bar
  const char* bar_text = "";  // pull-downs: the title
  // UtilMenu places the cursor here before it calls an item.
  int cursor_row = 0, cursor_col = 0;
};

void not_built(Runtime& rt) { rt.screen.beep(); }

// Draws the menu's screen and adds its fields; returns the number of the
// menu field.
int open_menu_screen(Runtime& rt, const Menu& m, std::array<char, 32>& var) {
  auto& s = rt.screen;
  host::FieldDef menu{.kind = host::FieldKind::Menu,
                      .var = std::span<char>(var),
                      .attr = kItemAttr,
                      .select_attr = kHighlightAttr};
  if (m.kind == Kind::Bar) {
    s.open({.row = 1, .col = 1, .rows = 21, .cols = 80, .fill = attr(7, 0)});
    draw_banner(s);
    s.fill(1, 1, 3, 80, ' ', kItemAttr);
    s.box(1, 1, 3, 80, kBoxAttr);
    s.put(1, 30, "Cinetrove   version 2.5", attr(15, 3));
    static constexpr int kCols[] = {3, 12, 32, 54, 75};
    for (std::size_t i = 0; i < m.items.size(); ++i) {
      menu.items.push_back({m.items[i].text, 2, kCols[i]});
    }
    menu.row = 2;
    menu.col = 3;
    return s.add_field(std::move(menu));
  }

  // A box with its shadow; pull-downs start on the bar row to repaint
  // their bar item.
  const int top = m.kind == Kind::PullDown ? m.box_row - 1 : m.box_row;
  const int rows = m.box_row + m.box_rows - top + 1;
  s.open({.row = top, .col = m.box_col, .rows = rows, .cols = m.box_cols + 1});
  if (m.kind == Kind::PullDown) s.put(top, m.bar_col, m.bar_text, kHighlightAttr);
  s.fill(m.box_row, m.box_col, m.box_rows, m.box_cols, ' ', kItemAttr);
  s.box(m.box_row, m.box_col, m.box_rows, m.box_cols, kBoxAttr);
  shadow(s, m.box_row, m.box_col, m.box_rows, m.box_cols);
  if (m.kind == Kind::PopUp) {
    // Two lead-in fields in front of the menu: they show nothing and take
    // no input.
    s.add_field({.kind = host::FieldKind::Null, .row = 1, .col = 1});
    s.add_field({.kind = host::FieldKind::Null, .row = 1, .col = 1});
  }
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

// The loop every menu runs. Returns when the menu is left.
void run_menu(Runtime& rt, const Menu& m) {
  auto& s = rt.screen;
  auto& MEM = rt.MEM;
  MEM.PROCNAME = m.name;
  MEM.PROCKIND = "PreSarnoMenu";
  const std::string id = system::CFM_INIT(rt, m.name);
  std::array<char, 32> var;
  var.fill(' ');

  open_menu_key_line(s);
  const int menu_field = open_menu_screen(rt, m, var);
  s.hide_cursor();
  auto close_screens = [&] {
    s.close();
    s.close();
  };

  if (m.kind == Kind::Bar) {
    // The settings record, created with its defaults on the first run.
    auto& config = rt.files.config();
    system::CFM_CHECK(rt, config, "Config", id, MEM.PROCNAME.view());
    if (config.records() == 0) {
      auto& CFG = rt.files.CFG;
      CFG.clear();
      CFG.SESTFILEPATH = data::cfg::kDefaultPageProgram;
      CFG.SDEFHEADER = data::cfg::kDefaultHeading;
      config.add();
    }
    config.get_no(1);
  }

  for (;;) {
    MEM.PROCNAME = m.name;
    MEM.PROCKIND = "SarnoMenu";
    s.clear_alerts();
    s.alert(key::Cancel);
    s.alert(key::CtrlEnter);
    const bool lead_in = m.kind == Kind::PopUp;
    if (lead_in ? s.current() < menu_field : s.current() == 0) s.alert(key::Up);
    s.alert(key::Esc);
    s.alert(key::Help);
    if (m.kind == Kind::PullDown) {
      s.alert(key::Left);
      s.alert(key::Right);
    }
    if (m.kind == Kind::Bar) s.key_map(key::Down, key::Enter);
    s.accept();
    if (m.kind == Kind::Bar) s.key_map(key::Down, key::Down);

    const int k = s.keycode();
    const int done = s.field();
    if (k == key::Help) {
      s.select(done);
      system::help_window(rt);
      continue;
    }
    if (k == key::Cancel) break;
    if (m.kind == Kind::PullDown && (k == key::Left || k == key::Right)) {
      // Walk to the neighbouring pull-down: the main menu bar takes the
      // queued arrow and opens that item with the queued Down.
      s.update(done, s.field_count());
      const int keys[] = {k, key::Down};
      s.stuff_keys(keys);
      close_screens();
      return;  // without CFM_EXIT: this activation keeps its entry
    }
    if (k == key::Esc) {
      // The report pop-up's lead-in fields take no input, so the cursor
      // could never rest on them: Esc leaves every menu at once.
      s.display();
      s.select(done > 1 ? done - 1 : 1);
      break;
    }
    if (k == key::Up) {
      s.update();
      s.select(done > 1 ? done - 1 : 1);
    }
    if (k == key::CtrlEnter) {
      s.update();
      s.select(done);
      s.select_all_following();
      continue;
    }
    const int n = done == menu_field && k != key::Up ? s.choice() : 0;
    if (n >= 1 && n <= static_cast<int>(m.items.size())) {
      if (m.cursor_row) {
        s.put(m.cursor_row, m.cursor_col, "");
      }
      const auto& call = m.items[n - 1].call;
      if (call) {
        call(rt);
      } else {
        not_built(rt);
      }
    }
    s.select(m.kind == Kind::PopUp ? menu_field : 1);
  }
  close_screens();
  system::CFM_EXIT(rt, m.name, id);
}

void quit_program(Runtime&) { throw host::ProgramEnd{1}; }

}  // namespace

void MainMenu(Runtime& rt) {
  run_menu(rt, {.name = "MainMenu",
                .kind = Kind::Bar,
                .items = {{"Films", films::FilmTbl},
                          {"Tapes", films::TapeTbl},
                          {"Reports", PrntMenu},
                          {"Utilities", UtilMenu},
                          {"Quit", OutMenu}}});
}

void PrntMenu(Runtime& rt) {
  run_menu(rt, {.name = "PrntMenu",
                .kind = Kind::PullDown,
                .items = {{"Title List", reports::TTL_LST},
                          {"Tape List", reports::TAPE_LST},
                          {"Category List", reports::CAT_LST},
                          {"Description List", reports::DESC_LST}},
                .box_row = 3,
                .box_col = 31,
                .box_rows = 6,
                .box_cols = 18,
                .bar_col = 32,
                .bar_text = "Reports"});
}

void UtilMenu(Runtime& rt) {
  run_menu(rt, {.name = "UtilMenu",
                .kind = Kind::PullDown,
                .items = {{"Film Categories", [](Runtime& r) { reference::CodeLU(r, 1); }},
                          {"Recording Sources", [](Runtime& r) { reference::CodeLU(r, 2); }},
                          {"Performers", reference::PeoLU},
                          {"Default Values", reference::PREFER},
                          {"Sort Film Titles", [](Runtime& r) { maintenance::Sorter(r, 5); }},
                          {"Sort Performers", [](Runtime& r) { maintenance::Sorter(r, 6); }},
                          {"Sort Codes File", [](Runtime& r) { maintenance::Sorter(r, 7); }}},
                .box_row = 3,
                .box_col = 53,
                .box_rows = 9,
                .box_cols = 19,
                .bar_col = 54,
                .bar_text = "Utilities",
                .cursor_row = 3,
                .cursor_col = 29});
}

void OutMenu(Runtime& rt) {
  run_menu(rt, {.name = "OutMenu",
                .kind = Kind::PullDown,
                .items = {{"Quit", quit_program}},
                .box_row = 3,
                .box_col = 74,
                .box_rows = 3,
                .box_cols = 6,
                .bar_col = 75,
                .bar_text = "Quit"});
}

void RptMenu(Runtime& rt) {
  run_menu(rt, {.name = "RptMenu",
                .kind = Kind::PopUp,
                .items = {{"Title List", reports::TTL_LST},
                          {"Tape List", reports::TAPE_LST},
                          {"Category List", reports::CAT_LST},
                          {"Description List", reports::DESC_LST}},
                .box_row = 6,
                .box_col = 41,
                .box_rows = 6,
                .box_cols = 18});
}

}  // namespace cinetrove::shell
