#include "films/find_words.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "host/keys.h"
#include "host/screen.h"
#include "system/dialogs.h"
#include "system/file_set.h"
#include "system/runtime.h"
#include "system/sarnohelp.h"

namespace cinetrove::films {
namespace {

using host::attr;

constexpr const char* kName = "FindWord";
constexpr int kTop = 10, kLeft = 5;              // the box's top-left corner
constexpr int kRows = 3, kCols = 71;             // the box; the shadow lies outside it
constexpr std::uint8_t kBox = attr(1, 7);        // blue on grey
constexpr std::uint8_t kEntry = attr(15, 1);     // bright white on blue
constexpr std::uint8_t kShadow = attr(8, 0);     // dark grey
constexpr std::uint8_t kLineText = attr(0, 3);   // key-help line: black on cyan
constexpr std::uint8_t kLineKeys = attr(15, 3);  // key names: bright white on cyan
constexpr std::string_view kLabel = "Find films with the words:";
constexpr int kWordsRow = 2, kWordsCol = 3 + static_cast<int>(kLabel.size()) + 1;
constexpr int kWidth = 40;

// Field number of the words.
constexpr int kWordsField = 2;  // after the opening field

void open_key_line(host::Screen& s) {
  s.open({.row = 22, .col = 1, .rows = 1, .cols = host::kCols, .fill = kLineText});
  s.put(22, 2, "F1", kLineKeys);
  s.put(22, 4, "=Help", kLineText);
  s.put(22, 11, "Enter", kLineKeys);
  s.put(22, 16, "=find", kLineText);
  s.put(22, 23, "Esc", kLineKeys);
  s.put(22, 26, "=cancel", kLineText);
}

void open_box(host::Screen& s, std::span<char> words) {
  s.open({.row = kTop, .col = kLeft, .rows = kRows + 1, .cols = kCols + 1, .fill = kBox});
  // The shadow keeps the characters beneath in its own colours; the two
  // corners beside it show the screen beneath.
  s.see_through(1, kCols + 1);
  s.see_through(kRows + 1, 1);
  s.see_through(2, kCols + 1, kRows, 1);
  s.see_through(kRows + 1, 2, 1, kCols);
  s.paint(kTop + 1, kLeft + kCols, kRows, 1, kShadow);
  s.paint(kTop + kRows, kLeft + 1, 1, kCols, kShadow);
  s.box(kTop, kLeft, kRows, kCols, kBox);
  s.put(kTop + 1, kLeft + 2, kLabel, kBox);
  s.add_field({.kind = host::FieldKind::Null, .row = kWordsRow, .col = 2});
  s.add_field({.kind = host::FieldKind::Entry,
               .row = kWordsRow,
               .col = kWordsCol,
               .width = kWidth,
               .var = words,
               .attr = kEntry,
               .select_attr = kEntry});
  s.add_field({.kind = host::FieldKind::Null, .row = kWordsRow, .col = kWordsCol + kWidth});
  s.display();
}

}  // namespace

bool FindWord(Runtime& rt) {
  auto& s = rt.screen;
  auto& MEM = rt.MEM;
  MEM.PROCNAME = kName;
  MEM.PROCKIND = "MemForm";
  const std::string id = system::CFM_INIT(rt, kName);

  // The words typed go into MEM.FIND only when the search is made.
  std::array<char, kWidth> words;
  words.fill(' ');
  const std::string_view now = MEM.FIND.view();
  std::copy_n(now.begin(), std::min<std::size_t>(now.size(), words.size()), words.begin());

  const host::Cursor cursor = s.cursor();
  open_key_line(s);
  open_box(s, words);

  bool found = false, done = false;
  while (!done) {
    MEM.PROCNAME = kName;
    MEM.PROCKIND = "MemForm";
    system::SARNOHELP(rt, "MEM:FIND");
    s.clear_alerts();
    s.alert(key::Up);
    s.alert(key::Cancel);
    s.alert(key::CtrlEnter);
    s.alert(key::Help);
    s.select(kWordsField);
    const int k = s.accept();
    switch (k) {
      case key::Help:
        system::help_window(rt);
        break;
      case key::Cancel:
      case key::Esc:
      case key::Up:
        done = true;
        break;
      case key::CtrlEnter:
        s.update(kWordsField);
        found = done = true;
        break;
      default:  // the words completed (Enter, Tab, Down)
        found = done = true;
        break;
    }
  }
  if (found) MEM.FIND = std::string_view(words.data(), words.size());

  s.close();
  s.close();
  if (cursor.visible) {
    s.set_cursor(cursor.row, cursor.col);
  } else {
    s.put(cursor.row, cursor.col, "");
    s.hide_cursor();
  }
  system::CFM_EXIT(rt, kName, id);
  return found;
}

}  // namespace cinetrove::films
