// The menu engine: the one loop behind the main menu bar, its pull-downs
// and the report pop-up of the film tables. An instance describes its kind,
// its items and where its box stands; the engine draws the menu key line
// on row 22 and the menu screen, and runs the loop of accept on the menu
// field and a call of the chosen item's procedure.
//
// Keys: the arrows, Home and End move in the menu field and a first letter
// chooses (the screen's menu field does that); Enter calls the item; F1
// opens the help window; F7 (the cancel code) and Esc leave the menu; Up
// on the first field leaves it too. On the bar Down is Enter. A pull-down
// also takes Left and Right: it closes and queues the arrow and a Down, so
// the bar walks to the neighbouring pull-down and opens it. Every
// activation runs inside the file-set frame (CFM_INIT on entry, CFM_EXIT on
// leaving; not when a pull-down walks to its neighbour).
//
// REQUIRES: the Menu outlives run_menu.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cinetrove {

class Runtime;

namespace host {
class Screen;
}

namespace ui {

struct MenuItem {
  const char* text;
  std::function<void(Runtime&)> call;  // empty: not built yet (beeps)
  int bar_col = 0;                     // the bar: the column of the item
};

enum class MenuKind { Bar, PullDown, PopUp };

struct Menu {
  const char* name;
  MenuKind kind;
  std::vector<MenuItem> items;
  // Pull-downs and the pop-up: the box's top-left corner and size (the
  // shadow lies outside it); pull-downs also repaint their bar item.
  int box_row = 0, box_col = 0, box_rows = 0, box_cols = 0;
  // Pull-downs: the title and where it stands on the bar. The bar: its
  // own title on row 1.
  int bar_col = 0;
  const char* bar_text = "";
  // UtilMenu places the cursor here before it calls an item.
  int cursor_row = 0, cursor_col = 0;
  // The bar: drawn on the full screen beneath it before the bar itself.
  std::function<void(host::Screen&)> backdrop = {};
  // Run once when the menu's screens are drawn, before the first key, with
  // the menu's file-set activation.
  std::function<void(Runtime&, const std::string& id)> on_open = {};
};

// The loop every menu runs. Returns when the menu is left.
void run_menu(Runtime& rt, const Menu& m);

}  // namespace ui
}  // namespace cinetrove
