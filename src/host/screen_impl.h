// The screen service's own state, shared by its three sources:
// screen.cpp (windows, drawing, the cursor), screen_fields.cpp (fields,
// selection, accept) and screen_keys.cpp (keys, the idle procedure,
// presenting the grid). Nothing outside host/screen*.cpp includes it.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/picture.h"
#include "host/screen.h"
#include "host/text.h"

namespace cinetrove::host {
namespace screen_detail {

using text::trim_right;

inline std::string fit(std::string_view s, std::size_t width) {
  std::string out(s.substr(0, std::min(s.size(), width)));
  out.resize(width, ' ');
  return out;
}

}  // namespace screen_detail

struct Screen::Impl {
  struct Field {
    FieldDef def;
    int mark = -1;  // choice and menu: index of the marked item, -1 none
    // Entry, display and pause fields: the text the field last drew (or
    // had typed into it). This, never the grid, is the field's screen
    // text: a window or help text painted over the field is not taken in.
    std::string text;
    int start_pos = 0;  // entry: where the next edit starts (after a wrapped word)
  };

  struct Window {
    int row = 1, col = 1, rows = kRows, cols = kCols;  // placement
    int r0 = 1, c0 = 1, r1 = 0, c1 = 0;                // covered cells, clipped
    std::vector<Cell> saved;                           // what they showed before
    std::vector<Field> fields;
    int current = 0;  // selected field
    int anchor = 0;   // field last selected, completed or left
    int last = 0;     // field()
    int choice = 0;
    bool all_following = false;
    int typed_field = 0;  // the field `typed` is about
    bool typed = false;

    Cell& saved_at(int r, int c) { return saved[(r - r0) * (c1 - c0 + 1) + (c - c0)]; }
    bool covers(int r, int c) const { return r >= r0 && r <= r1 && c >= c0 && c <= c1; }
    int count() const { return static_cast<int>(fields.size()); }
  };

  explicit Impl(Screen& s);

  Screen& self;
  std::vector<std::unique_ptr<Window>> windows;  // [0]: the screen itself
  std::uint8_t colour = 0x07;
  std::optional<std::array<std::uint8_t, 32>> translation;
  bool insert_mode = false;

  std::deque<int> stuffed;
  std::deque<int> lookahead;
  std::map<int, int> key_map;
  std::set<int> alerts;
  std::vector<std::pair<int, int>> alert_ranges;

  std::function<void()> idle;
  std::int64_t idle_interval = 0;  // hundredths
  std::int64_t idle_last = 0;
  bool in_idle = false;

  std::optional<Grid> presented;
  Cursor presented_cursor;
  std::int64_t presented_at = 0;  // clock ticks when the last presentation began

  Window& top() { return *windows.back(); }
  const Window& top() const { return *windows.back(); }

  // ---- cells (screen.cpp) ----------------------------------------------------
  std::uint8_t shown(std::uint8_t a) const;  // through the translation table
  // Text in an attribute already translated; cut at the screen's edges.
  void write(int row, int col, std::string_view text, std::uint8_t a);
  void paint(int row, int col, int width, std::uint8_t a);
  std::string text_at(int row, int col, int width) const;  // blanks off the screen
  void set_cursor(int row, int col, bool visible);

  // ---- fields (screen_fields.cpp) ----------------------------------------------
  enum class Outcome { Completed, Ended, Back };
  struct Result {
    Outcome outcome;
    int key;
  };

  static int screen_row(const Window& w, int r);  // a window row on the screen
  static int screen_col(const Window& w, int c);
  static int matching_item(const FieldDef& f);  // the item equal to the variable, -1 none
  // Fields by number: the first at or after n where accept halts (not a
  // display field), wrapping, 0 when none; the same after n; the nearest
  // before n that takes input (0 when none); where relative moves count from.
  static int stop_from(const Window& w, int n);
  static int stop_after(const Window& w, int n);
  static int input_before(const Window& w, int n);
  static int base(const Window& w);
  void for_range(int from, int to, const std::function<void(Window&, int)>& f);

  void draw_text_field(const Window& w, Field& fd, std::uint8_t a);
  // The entry field after n when it continues n's lines (word wrap); null otherwise.
  Field* wrap_target(Window& w, int n);
  int item_row(const Window& w, const Field& fd, const ItemDef& it) const;
  void draw_item(const Window& w, const Field& fd, int i);
  void draw_items(const Window& w, const Field& fd);
  void display_field(Window& w, int n);
  void update_field(Window& w, int n);
  std::string screen_text(const Window& w, int n) const;
  void select(Window& w, int n);

  int accept();
  Result edit(Window& w, int n);
  Result pause(Window& w, int n);
  Result edit_entry(Window& w, int n);
  Result edit_items(Window& w, int n);

  // ---- keys (screen_keys.cpp) ------------------------------------------------------
  bool alerted(int k) const;
  int deliver(int raw);  // through the key map; sets keycode()
  std::optional<int> take_waiting();
  void run_idle_if_due();
  void present_if_changed();
  void present();
  std::optional<int> poll(int hundredths);
};

}  // namespace cinetrove::host
