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
//
// Keys during accept, in this order: an alerted key, and Esc always, end
// the accept without completing (field() = the field; the typing stays on
// the screen so that update() can take it or display() put the stored
// value back). Otherwise the field's own keys act (below); Enter completes;
// Tab and Down complete like Enter; Up goes back to the previous field that
// takes input, without completing (an entry field shows its stored value
// again), and the accept goes on there (with no such field Up beeps). Keys
// a field has no use for beep.
//
//   Entry   printable keys overwrite (Ins toggles insert, for every field);
//           Left, Right, Home, End move; Backspace deletes to the left, Del
//           at the cursor; Ctrl-Home blanks the field, Ctrl-End blanks it
//           from the cursor on (host/line_edit.h). A character the picture
//           can never take beeps at once. Enter takes the text through the
//           picture: a text the picture refuses beeps and the field stays
//           edited. The text edited and taken is the field's own (what it
//           drew or had typed into it), never whatever else was drawn over
//           its cells.
//           While edited the field is drawn in select_attr with the cursor
//           shown at the edit position; completed, it is drawn again from
//           its variable in attr.
//   Display passed over by accept and by select_previous.
//   Choice  the items stand on the field's own row at their columns (their
//           row is not used); Left/Up and Right/Down move the highlight,
//           wrapping, Home and End go to the first and last; Enter (or Tab)
//           stores the highlighted text, blank-padded to the variable. The
//           marked item is drawn in select_attr, the others in item_attr
//           (attr when unset); the cursor is shown on the marked item while
//           the field is edited. When not edited the mark stays where the
//           last accept left it (display() puts it on the stored value, or
//           on none). A width above 0 also shows the variable itself at the
//           field's place, that many columns wide, in attr.
//   Menu    items at their places: a bar when two or more stand on one row
//           (Left, Right move), a column otherwise, one item included (Up,
//           Down move); Home, End; the
//           moves wrap. A printable key moves the highlight to the next item
//           after it whose text begins with that character, letter case
//           ignored, wrapping, passing over items that begin with a blank;
//           when none does it beeps. Typing never chooses. Enter (or Down
//           on a bar) chooses; Tab beeps. The highlighted item is drawn in
//           select_attr, the others in attr; the cursor is hidden.
//   Pause   shows its variable (if any) when its accept starts, then takes
//           one key: Esc, Up or an alerted key end the accept, any other
//           completes the field with that key as keycode(). display()
//           leaves pause fields alone.
//   Null    (and an entry field of no width) completes at once with
//           keycode() Enter, so the caller's loop can run its action.
//
// Menu and choice accepts start with the highlight on the item whose text
// equals the variable, trailing blanks ignored (the first item when none
// does).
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

struct ItemDef {
  std::string text{};  // CP437
  int row = 1;         // window-relative
  int col = 1;
};

struct FieldDef {
  FieldKind kind = FieldKind::Entry;
  int row = 1, col = 1;             // window-relative
  int width = 0;                    // entry/display: 0 = the picture's width or the variable's size
  std::string picture{};            // "" plain text; "D1", "T1", "P##P" (host/picture.h)
  std::span<char> var{};            // the bound variable; may be empty for Null and Pause
  std::uint8_t attr = 0x07;         // the field's colours (menu/choice: the items)
  std::uint8_t select_attr = 0x70;  // while edited; menu/choice: the highlighted item
  std::vector<ItemDef> items{};     // choice and menu fields
  // Choice fields: the colours of the items that are not marked, when they
  // differ from attr (which then colours only the shown variable).
  std::optional<std::uint8_t> item_attr = std::nullopt;
  // Entry fields that are lines of one block (a description): a character
  // typed past the end of a full line carries the word being typed to the
  // start of the next field, when that is also a wrapping entry field of
  // the same width and has room for it (host/line_edit.h). The line is
  // then completed (keycode() the typed character) and the next edit of
  // the following field starts after the carried word; both variables
  // hold the new lines. Without room, or on the last line, it beeps.
  bool wrap = false;
};

// Rows 1 to 21 hold the tables and forms; 22 is the key-help line and 23
// to 25 the help area.
inline constexpr int kLastWorkRow = 21;

struct WindowDef {
  int row = 1, col = 1;  // screen position of the window's row 1, column 1
  int rows = 1, cols = kCols;
  // No fixed position: the window's row 1 is one row below the cursor and
  // its column 1 at the cursor, moved up or left as far as needed to keep
  // the whole window within rows 1 to kLastWorkRow (the key-help line and
  // the help area below stay clear) and on the screen. (A window at a
  // fixed position may reach off the screen: only the cells on it are
  // saved and drawn.)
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
  // Saves the cells the window covers (and fills them when asked); the
  // window's fields start empty, with none selected.
  void open(const WindowDef& def);
  // The top window; restores what it covered. With no window open it does
  // nothing. The cursor is left where it is.
  void close();
  int depth() const;     // windows open
  int top_row() const;   // screen row of the top window's row 1 (1 with none)
  int left_col() const;  // screen column of its column 1
  // Put back, from what the top window saved, cells it covers: those cells
  // become transparent again. Window-relative.
  void see_through(int row, int col, int rows = 1, int cols = 1);

  // ---- fields of the top window ----------------------------------------
  int add_field(FieldDef def);  // returns its number (1, 2, ...)
  int field_count() const;
  FieldDef& field_spec(int n);
  // The text the field shows now (for an entry field being edited: what is
  // typed), as wide as the field. Choice and menu fields: the marked item's
  // text, blank-padded to the variable's size.
  std::string screen_text(int n) const;
  // True when the user has changed the selected field (typed into it, or
  // moved a choice field's mark) since the cursor came to it. It stays true
  // while accepts go on at the same field, until display() redraws it.
  bool typed() const;

  // Selection. select_same, select_previous and select_next count from the
  // field last selected, completed or left (the selected field when there
  // is none): select_previous takes the nearest field before it that takes
  // input (not Display or Null; the same field when there is none),
  // select_next the next one that is not a Display field, wrapping to the
  // first. Every select call ends a run of select_all_following.
  void select(int n);  // make field n the next edited (clamped to the fields)
  void select_same();
  void select_previous();
  void select_next();
  // "Select with no field": every following accept completes its field at
  // once, as if Enter were pressed (taking the text on the screen; a menu or
  // choice takes the item its accept starts on), returning after each,
  // until select() is called again. An entry whose text its picture refuses
  // beeps, ends the run and is edited as usual.
  void select_all_following();

  int accept();                             // returns keycode()
  int field() const;                        // number of the field just completed or left
  int current() const;                      // number of the selected field (0: none yet)
  int keycode() const { return keycode_; }  // last key that ended an accept or key wait
  // Menu and choice fields: during accept the highlighted item; after
  // accept the item chosen with Enter, 0 when an alerted key ended it
  // (and 0 after an accept of any other kind of field).
  int choice() const;

  // Ranges: (0, 0) all fields; (n, 0) field n alone; (from, to) inclusive.
  // display() draws fields from their variables (menus and choices mark the
  // item equal to the variable). update() copies fields' screen text into
  // their variables: entry fields through the picture (a text the picture
  // refuses leaves the variable as it was), menu and choice fields the
  // marked item's text; display, pause and null fields are left alone.
  void display(int from = 0, int to = 0);
  void update(int from = 0, int to = 0);

  // ---- keys ------------------------------------------------------------
  void alert(int key);
  void alert(int from, int to);
  void clear_alerts();
  bool alerted(int key) const;
  // Make one key act as another from now on; key_map(k, k) undoes it. The
  // map applies once (it is not followed from key to key), to stuffed and
  // typed keys alike, as they are taken.
  void key_map(int from, int to);
  // Replace whatever waits in the keyboard queue with these (up to 15;
  // more are dropped): stuffed keys not yet taken, keys seen waiting by
  // key_waiting(), and every key the terminal has ready now are discarded.
  void stuff_keys(std::span<const int> keys);
  // Wait for one key (stuffed keys first), calling the idle procedure while
  // waiting; the key map applies. Sets keycode(). The grid is presented
  // before the terminal is asked. With an idle procedure installed the
  // terminal is polled in slices of 50 ms and the procedure runs before
  // each poll when due; without one the wait blocks. A scripted terminal
  // with nothing left in its script gets one blocking read (which throws
  // ScriptExhausted) after the idle procedure had its turn.
  int read_key();
  // A key within so many hundredths of a second, measured on the clock,
  // else nullopt (keycode() untouched then).
  std::optional<int> read_key_within(int hundredths);
  // True when a key is waiting now (it stays waiting; a key from the
  // terminal is kept aside for the next read).
  bool key_waiting();

  // ---- idle procedure (one at a time) ----------------------------------
  // Called while a key wait polls, once `seconds` (truncated to whole
  // seconds; 0 = every poll) have passed since its previous call (or since
  // it was installed). The procedure may draw, and may clear or install the
  // idle procedure itself; it is not called again while it runs.
  void set_idle(std::function<void()> proc, double seconds);
  void clear_idle();
  bool idle_installed() const;

  // ---- drawing ---------------------------------------------------------
  // Foreground 0..15, or 16..31 for the blinking forms; background 0..7.
  void set_colour(int fg, int bg);
  void set_attr(std::uint8_t attr);  // background * 16 + foreground (+ blink)
  std::uint8_t colour() const;       // as set, before translation
  void reset_colour();               // the screen defaults: 7 on 0
  // Monochrome translation: colour n is shown as table[n] (n 0..31: the
  // 16 colours and their blinking forms). Every attribute written (put,
  // fill, paint, box, fields, window fills) goes into the grid translated:
  // the foreground and blink become table[fg + 16 * blink] (its low nibble
  // the foreground, its bit 4 the blink), the background table[bg] & 7.
  // The grid, at() and the terminal all hold what is shown.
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
  void blank(int row, int col, int rows, int cols);                     // in the current colours
  void paint(int row, int col, int rows, int cols, std::uint8_t attr);  // colours only
  // Scroll a rectangle up (n > 0) or down (n < 0); vacated rows are blank
  // in the current colours.
  void scroll(int row, int col, int rows, int cols, int n);
  // A single-line (or double-line) box in the given colours.
  void box(int row, int col, int rows, int cols, std::uint8_t attr, bool double_line = false);
  // The character and colours at a cell, as shown (a cell off the screen
  // reads as a blank in 7 on 0).
  Cell at(int row, int col) const;
  // Writes the cell exactly, without translation, so that a cell read with
  // at() goes back unchanged.
  void set_cell(int row, int col, Cell cell);

  // ---- cursor, tone ----------------------------------------------------
  // accept places and shows (or hides) the cursor as the field needs and
  // puts back the cursor it found when it returns.
  void set_cursor(int row, int col);  // place it and show it
  void hide_cursor();
  Cursor cursor() const { return cursor_; }
  void beep();

  // Show the grid now (accept and the key waits do it themselves).
  void refresh();
  // Show the grid unless it was shown less than kPaceHundredths ago; what
  // is left unshown goes out with the next refresh, the next due
  // refresh_when_due or the next key wait. For what a long run draws after
  // every record (progress windows): the grid follows every record, the
  // terminal only as often as a person can see it change.
  void refresh_when_due();
  static constexpr int kPaceHundredths = 3;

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
