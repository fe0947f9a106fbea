// The one-line box: a small form on memory only (procedure kind "MemForm")
// that asks for one line of text in a box over the screen, with its key
// line on row 22. The film lists' word search (F4) and performer search
// (F5) are two of them.
//
// The box has a frame, a shadow on its right and bottom edges (the cells
// beneath keep their characters in the shadow's colours, the two corners
// beside it show the screen beneath), an optional title on its top edge, a
// label on its first inner row and the entry field after the label and one
// blank. Its fields are the opening field, the entry and the end field.
//
// Before every key the help area shows the box's help topic. The ways out:
//   Enter, Tab, Down   Done, the typing in the entry's variable
//   F2                 Done, the typing taken in first
//   Esc, Up            Left (with esc_takes_typing: the typing taken in,
//                      back through the opening field)
//   F7                 Left, the typing not taken (with esc_takes_typing:
//                      back through the opening field)
//   F1                 the help window, then after_help, then the entry
//   an extra key       what on_key says (Stay: the entry again)
// On leaving the box closes its two screens and puts the cursor back where
// it was (hidden if it was hidden). The caller runs the file-set frame.
//
// REQUIRES: the entry's variable outlives the box.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace cinetrove {

class Runtime;

namespace ui {

// One key of the key line: the key's name at col, its text right after.
struct KeyLabel {
  int col;
  std::string_view key, text;
};

enum class LineBoxWay { Stay, Done, Left };

struct LineBox {
  const char* name;             // MEM.PROCNAME while the box is up
  std::string_view help_topic;  // for SARNOHELP before every key
  std::vector<KeyLabel> key_line;
  int top, left, rows, cols;    // the box; the shadow lies outside it
  std::string_view title = {};  // on the top edge from title_col of the box
  int title_col = 0;
  std::string_view label;  // on the first inner row
  std::span<char> entry;   // the entry's variable: its width is the field's
  bool esc_takes_typing = false;
  std::vector<int> extra_keys = {};            // more keys that end the entry
  std::function<LineBoxWay(int)> on_key = {};  // what an extra key does
  std::function<void()> after_help = {};       // after the help window
};

// The box's field numbers.
constexpr int kLineBoxOpening = 1, kLineBoxEntry = 2;

// Runs the box until it is left; returns Done or Left.
LineBoxWay run_line_box(Runtime& rt, const LineBox& box);

}  // namespace ui
}  // namespace cinetrove
