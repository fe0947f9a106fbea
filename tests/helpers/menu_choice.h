// The state the Utilities menu leaves when it calls a chosen procedure: its
// window on top with a menu field whose accept just ended with item n
// chosen, so that screen.choice() reads n. A procedure the menu calls runs
// inside one of these, as it does under the menu.
//
//   MenuChoice chosen(screen, script, 5);   // "Sort Film Titles"
//   maintenance::Sorter(rt, 5);
//
// Item 0 stands for an accept ended by an alerted key (Up): choice() is 0.
// The Enter (or Up) is queued and taken at once, so queue the keys the
// procedure needs after making the choice. No test framework here: the
// helper programs use it too.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "host/keys.h"
#include "host/screen.h"
#include "host/scripted_terminal.h"
#include "host/terminal.h"

namespace cinetrove::testing {

inline constexpr std::string_view kUtilityItems[] = {
    "Film Categories",  "Recording Sources", "Performers",      "Default Values",
    "Sort Film Titles", "Sort Performers",   "Sort Codes File",
};

class MenuChoice {
 public:
  MenuChoice(host::Screen& screen, host::ScriptedTerminal& script, int item) : screen_(screen) {
    var_.fill(' ');
    if (item >= 1 && item <= static_cast<int>(std::size(kUtilityItems))) {
      const std::string_view text = kUtilityItems[item - 1];
      std::copy(text.begin(), text.end(), var_.begin());
    }
    screen_.open({.row = 3, .col = 53, .rows = 9, .cols = 20});
    host::FieldDef menu{
        .kind = host::FieldKind::Menu, .row = 2, .col = 2, .var = std::span<char>(var_)};
    for (std::size_t i = 0; i < std::size(kUtilityItems); ++i) {
      menu.items.push_back({std::string(kUtilityItems[i]), 2 + static_cast<int>(i), 2});
    }
    screen_.add_field(std::move(menu));
    screen_.clear_alerts();
    screen_.alert(key::Up);
    script.key(item == 0 ? key::Up : key::Enter);
    screen_.accept();
    screen_.clear_alerts();
    depth_ = screen_.depth();
  }
  ~MenuChoice() {
    if (screen_.depth() == depth_) screen_.close();
  }
  MenuChoice(const MenuChoice&) = delete;
  MenuChoice& operator=(const MenuChoice&) = delete;

 private:
  host::Screen& screen_;
  std::array<char, 32> var_{};
  int depth_ = 0;
};

}  // namespace cinetrove::testing
