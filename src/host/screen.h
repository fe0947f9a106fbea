// The screen and keyboard service: windows with numbered fields on the
// 80x25 grid, accept, alerts, the key map, stuffed keys, colours, the idle
// procedure, beep. Everything the procedures draw goes into the grid; a
// Terminal shows it and delivers keys.
//
// Coordinates count from 1. Drawing calls take screen coordinates; field
// positions are relative to the window that holds them. Text is code page
// 437 bytes.
//
// Windows are opened and closed last-in first-out; opening saves the cells
// it covers and closing puts them back. Each window has its own fields and
// its own selected field; closing a window brings back the fields of the
// one beneath.
//
// Fields are bound to fixed-width variables (a span of bytes: a record
// buffer field, a MEM: variable, a menu variable). accept() edits the
// selected field and returns when it is completed (Enter, or Tab / Down
// where those are not alerted) or a key ends it that is alerted (Esc always
// ends it). Completing an entry field copies its screen text into its
// variable, through its picture; a choice or menu field stores the text of
// the highlighted item. After a completed field the next field that takes
// input becomes the selected one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/clock.h"
#include "host/terminal.h"

namespace cinetrove::host {

enum class FieldKind {
  Entry,    // typed text, through a picture when it has one
  Display,  // shows its variable; never takes input (accept passes over it)
  Choice,   // one line of fixed texts at given columns; Left/Right move, Enter stores
  Menu,     // items (a bar or a column); arrows, Home, End, first letter; Enter chooses
  Pause,    // waits for one key; completes on it (Esc and Up end the accept as "back")
  Null,     // no width: passed at once, as if Enter had been pressed on it
};

struct ItemSpec {
  std::string text;  // CP437
  int row = 1;       // window-relative
  int col = 1;
};

struct FieldSpec {
  FieldKind kind = FieldKind::Entry;
  int row = 1, col = 1;  // window-relative
  int width = 0;         // entry/display: 0 = the picture's width or the variable's size
  std::string picture;   // "" plain text; "D1", "T1", "P##P" (host/picture.h)
  std::span<char> var;   // the bound variable; may be empty for Null and Pause
  std::uint8_t attr = 0x07;         // the field's colours (menu/choice: the items)
  std::uint8_t select_attr = 0x70;  // while edited; menu/choice: the highlighted item
  std::vector<ItemSpec> items;      // choice and menu fields
};

struct WindowSpec {
  int row = 1, col = 1;  // screen position of the window's row 1, column 1
  int rows = 1, cols = kCols;
  // No fixed position: the window's row 1 is one row below the cursor and
  // its column 1 at the cursor.
  bool at_cursor = false;
  // Blank the window in these colours when it opens; none: transparent
  // (nothing is drawn, the screen beneath stays visible until drawn over).
  std::optional<std::uint8_t> fill = std::nullopt;
};

class Screen {
 public:
  Screen(Terminal& terminal, Clock& clock);

  Terminal& terminal() { return terminal_; }
  Clock& clock() { return clock_; }
  const Grid& grid() const { return grid_; }

  // ---- windows ---------------------------------------------------------
  void open(const WindowSpec& spec);
  void close();       // the top window; restores what it covered
  int depth() const;  // windows open
  int top_row() const;   // screen row of the top window's row 1 (1 with none)
  int left_col() const;  // screen column of its column 1
  // Put back, from what the top window saved, cells it covers: those cells
  // become transparent again. Window-relative.
  void see_through(int row, int col, int rows = 1, int cols = 1);

  // ---- fields of the top window ----------------------------------------
  int add_field(FieldSpec spec);  // returns its number (1, 2, ...)
  int field_count() const;
  FieldSpec& field_spec(int n);
  // The text the field shows now (for an entry field being edited: what is
  // typed), as wide as the field.
  std::string screen_text(int n) const;
  // True when the user has typed into the selected field since the cursor
  // came to it.
  bool typed() const;

  void select(int n);  // make field n the next edited
  void select_same();
  void select_previous();
  void select_next();
  // "Select with no field": every following accept completes its field at
  // once, as if Enter were pressed, until select() is called again.
  void select_all_following();

  int accept();                      // returns keycode()
  int field() const;                 // number of the field just completed or left
  int current() const;               // number of the selected field (0: none yet)
  int keycode() const { return keycode_; }  // last key that ended an accept or key wait
  // Menu and choice fields: during accept the highlighted item; after
  // accept the item chosen with Enter, 0 when an alerted key ended it.
  int choice() const;

  void display(int from = 0, int to = 0);  // draw fields from their variables (0,0: all)
  void update(int from = 0, int to = 0);   // copy fields' screen text into their variables

  // ---- keys ------------------------------------------------------------
  void alert(int key);
  void alert(int from, int to);
  void clear_alerts();
  bool alerted(int key) const;
  // Make one key act as another from now on; key_map(k, k) undoes it.
  void key_map(int from, int to);
  // Replace whatever waits in the keyboard queue with these (up to 15).
  void stuff_keys(std::span<const int> keys);
  // Wait for one key (stuffed keys first), calling the idle procedure while
  // waiting; the key map applies. Sets keycode().
  int read_key();
  // A key within so many hundredths of a second, else nullopt (keycode()
  // untouched then).
  std::optional<int> read_key_within(int hundredths);
  // True when a key is waiting now (it stays waiting).
  bool key_waiting();

  // ---- idle procedure (one at a time) ----------------------------------
  // Called while a key wait polls, once `seconds` (truncated to whole
  // seconds; 0 = every poll) have passed since its previous call.
  void set_idle(std::function<void()> proc, double seconds);
  void clear_idle();
  bool idle_installed() const;

  // ---- drawing ---------------------------------------------------------
  void set_colour(int fg, int bg);
  void set_attr(std::uint8_t attr);  // background * 16 + foreground (+ blink)
  std::uint8_t colour() const;
  void reset_colour();  // the screen defaults: 7 on 0
  // Monochrome translation: colour n is shown as table[n] (n 0..31: the
  // 16 colours and their blinking forms).
  void set_translation(const std::array<std::uint8_t, 32>& table);
  void clear_translation();
  bool translating() const;

  // Write text in the current colours, or in the given attribute; the
  // cursor position moves to the cell after it (so an empty text places the
  // cursor there). Text past column 80 is cut.
  void put(int row, int col, std::string_view text);
  void put(int row, int col, std::string_view text, std::uint8_t attr);
  // Write a value through a picture (host/picture.h) in the current colours.
  void show(int row, int col, std::string_view value, std::string_view picture);
  void fill(int row, int col, int rows, int cols, std::uint8_t ch, std::uint8_t attr);
  void blank(int row, int col, int rows, int cols);  // in the current colours
  void paint(int row, int col, int rows, int cols, std::uint8_t attr);  // colours only
  // Scroll a rectangle up (n > 0) or down (n < 0); vacated rows are blank
  // in the current colours.
  void scroll(int row, int col, int rows, int cols, int n);
  // A single-line (or double-line) box in the given colours.
  void box(int row, int col, int rows, int cols, std::uint8_t attr, bool double_line = false);
  // The character and colours at a cell, as shown.
  Cell at(int row, int col) const;
  void set_cell(int row, int col, Cell cell);

  // ---- cursor, tone ----------------------------------------------------
  void set_cursor(int row, int col);  // place it and show it
  void hide_cursor();
  Cursor cursor() const { return cursor_; }
  void beep();

  // Show the grid now (accept and the key waits do it themselves).
  void refresh();

 private:
  // The implementation may change everything below this line.
  Terminal& terminal_;
  Clock& clock_;
  Grid grid_;
  Cursor cursor_;
  int keycode_ = 0;
  struct Impl;
  std::unique_ptr<Impl> impl_;

 public:
  ~Screen();
};

}  // namespace cinetrove::host
