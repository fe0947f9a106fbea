// The browse table: every list of records in the system is one. A column of
// records of one file in the order of one key, a highlight bar the user
// moves, a type-ahead locator, and keys to add, change, delete or pick a
// record. Each instance (CODETBL, CodeLU, PeoLU, Sorts, the film tables)
// fills in a BrowseConfig and runs a BrowseTable on it.
//
// What a table does, in short:
//  - It reads MEM.REQUEST on entry: 4 runs it in lookup mode (Enter picks
//    the bar's record, leaving it in the record buffer and MEM.REQUEST 0),
//    anything else in maintain mode. Leaving with Esc or F7 puts the entry
//    value back. After every form it calls, MEM.REQUEST is set back to the
//    entry value, so a lookup table stays in lookup mode.
//  - It holds the page list: one entry per row shown (record number, the
//    bytes of the key's components, the row text), the bar row, the four
//    position flags and the bounds (the first and last record it would
//    list), from which it draws the scroll marks (arrows 24 and 25 over the
//    frame characters beside the first and last list rows).
//  - Reading forward positions the key at the last entry's key value and
//    record number + 1, reading backward at the first entry's value and
//    record number - 1, so that equal keys are neither skipped nor
//    repeated. A fill that starts at a given record and reaches the end of
//    the list before the page is full shows the last page instead, with the
//    bar on that record.
//  - It runs the file-set frame itself: MEM.PROCNAME / MEM.PROCKIND at the
//    top of every pass, CFM_INIT, CFM_CHECK on entry and after every called
//    procedure, CFM_EXIT on leaving (not when a hook hands over with
//    Outcome::HandOver).
//  - Before every wait it shows the help topic "Lookup" or "Update" of the
//    table in the help area and draws the bar, unless a key is already
//    waiting: then the key is taken at once (only the per-pass hook runs).
//
// Coordinates in a BrowseConfig are relative to the table's own window
// (the one open_window opens), counted from 1, so a window without a fixed
// position works unchanged wherever it lands.
//
// REQUIRES: config.file and config.record belong together (the record is
// the file's buffer); the hooks use the same Runtime; open_window opens
// exactly the windows the table closes on leaving (any number, last-in
// first-out above the key-help line).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/field.h"
#include "host/records/record_file.h"
#include "host/records/record_set.h"

namespace cinetrove {

class Runtime;

namespace ui {

class BrowseTable;

// The part of the window that holds the rows: `rows` rows (the page size)
// of `cols` columns from (row, col). The frame characters beside it are at
// col - 1 and col + cols on its first and last rows. The bar covers the
// whole width of the area.
struct ListArea {
  int row = 1, col = 1;
  int rows = 1, cols = 1;
};

// A stretch of each row drawn in colours of its own (outside the bar), for
// example the film table's blinking continuation mark.
struct ColumnColour {
  int offset = 0;  // from the first column of the row text
  int width = 1;
  std::uint8_t attr = 0x07;
};

// What a key hook did with a key.
enum class Outcome {
  NotMine,    // the table handles the key itself
  Handled,    // done; nothing to redraw
  Refill,     // the file may have changed: recompute the bounds and refill
              // the page from its first entry, the bar keeping its row
  FirstPage,  // recompute the bounds and fill the first page, the bar
              // keeping its row
  Rebuild,    // build the list anew as on entry (start_at again)
  Leave,      // close the table (with CFM_EXIT)
  HandOver,   // close the table without CFM_EXIT (Left/Right in the film
              // tables, which have stuffed the keys for the menu bar)
};

// What happens when the page list is empty.
enum class EmptyList {
  AddAtOnce,  // call the form to add at once (on the first list row); if
              // nothing was added the table closes
  Prompt,     // show the help topic "Empty" and wait for one key: Ins adds
              // (the table closes if the list stays empty), keys the key
              // hook handles work, any other key closes the table
};

struct Locator {
  int length = 0;         // 0: no locator
  data::FieldPos target;  // the key component the text goes into
  // Fill from the right: each character shifts the text left and goes in
  // the last place, Backspace shifts it right; the whole text, blanks
  // included, goes into the component (the tape number). Otherwise the text
  // grows to the right and goes in without its trailing blanks.
  bool from_right = false;
  // Sets the other key components in the buffer before the text goes in.
  // None: they are blanked.
  std::function<void()> prepare;
};

struct BrowseConfig {
  // ---- identity and file ---------------------------------------------
  std::string name;  // procedure name: MEM.PROCNAME, help topics, file set
  host::RecordFile* file = nullptr;
  std::string file_name;  // as the file-set manager knows it ("CODES")
  int key = 0;
  std::span<char> record;  // the file's record buffer

  // ---- screen --------------------------------------------------------
  // Opens the table's window(s) and draws the frame, titles, fixed texts.
  // Called after the key-help line is open.
  std::function<void()> open_window;
  ListArea area;
  int text_col = 1;    // window column of the row text
  int text_width = 1;  // the row text is cut or padded to this
  std::uint8_t list_attr = 0x07;
  std::uint8_t bar_attr = 0x70;
  std::vector<ColumnColour> column_colours;
  // The text of a row, for the record now in the buffer.
  std::function<std::string()> row_text;

  // ---- which records ---------------------------------------------------
  // A range is one contiguous stretch of the key: reading stops at the
  // first record out of range. range_start puts the lowest key value of the
  // stretch into the buffer, range_end a key value just after it; in_range
  // tests the record in the buffer. All three or none.
  std::function<void()> range_start;
  std::function<void()> range_end;
  std::function<bool()> in_range;
  // Records that fail the filter are skipped: never listed, never counted
  // for the page or the bounds.
  std::function<bool()> filter;
  // Where the filter can tell at once which records may pass (an index
  // beside the file; the filter still tests each one): the numbers of
  // every record that may pass, and the table walks only them in key
  // order; or the set of them, and the table reads the key passing over
  // the records outside the set unread; or nothing when it cannot tell
  // cheaply, and the key is read and every record tested. Asked again
  // whenever the bounds are computed (on entry, after a form, after a
  // hook's outcome). None: always nothing.
  std::function<host::Candidates()> candidates;
  // Where the first page starts: a hook that puts a key value into the
  // buffer and returns true, or returns false for the start of the list.
  // None: in lookup mode the key value the caller left in the buffer,
  // otherwise the start of the list.
  std::function<bool()> start_at;

  // ---- form ------------------------------------------------------------
  // The procedure that adds (1), changes (2) and deletes (3) a record in
  // the buffer; none: those requests find no form and only refresh.
  std::function<void()> form;
  // Window column where the form's column 1 goes (it opens at the cursor,
  // on the row of the record); 0: the cursor is not placed.
  int form_col = 0;
  // Ins first moves the rows from the bar down one row and opens the form
  // on the freed row.
  bool make_room_on_add = false;
  bool enter_picks = true;  // in lookup mode Enter picks (Ctrl-Enter edits)
  // Prepares the buffer for a new record (Ins, and the empty list). None:
  // every byte of the record blank.
  std::function<void()> prepare_add;

  // Keys of the instance named on the key-help line before the way out
  // (for example {"F4", "=Find"}): a key name, then the text after it.
  std::vector<std::pair<std::string, std::string>> key_help;

  // ---- locator, empty list, hooks -------------------------------------
  Locator locator;
  EmptyList empty = EmptyList::AddAtOnce;
  // After a record was added to an empty list, build the list anew as on
  // entry (start_at) instead of starting at the new record.
  bool rebuild_after_first_add = false;
  // Sees every key first (also at the empty-list prompt). Left and Right
  // reach the table as Up and Down unless this handles them.
  std::function<Outcome(BrowseTable&, int key)> key_hook;
  // Runs on every pass before the wait, even when a key is waiting (the
  // film tables' detail panel; the code list's echo field).
  std::function<void(BrowseTable&)> each_pass;
};

// One row of the page.
struct PageEntry {
  std::int64_t recno = 0;
  std::string key_bytes;  // the key's components as they stand in the record
  std::string text;
};

// Counts of what the table drew and how often it positioned by the
// locator, for tests and the benchmark.
struct BrowseStats {
  int rows_drawn = 0;     // list rows written (text or blank)
  int bar_draws = 0;      // times the bar was painted
  int help_shown = 0;     // help-area requests before a wait
  int locates = 0;        // repositionings by the locator
  int scrolls = 0;        // one-row scrolls of the list area
  int tested = 0;         // records read to be tested for the list
  int scans_stopped = 0;  // reads through the key given up with Esc
};

class BrowseTable {
 public:
  BrowseTable(Runtime& rt, BrowseConfig config);
  BrowseTable(const BrowseTable&) = delete;
  BrowseTable& operator=(const BrowseTable&) = delete;

  // Runs the table until it is left. MEM.REQUEST as told above.
  void run();

  // ---- for hooks -------------------------------------------------------
  Runtime& runtime() { return rt_; }
  const BrowseConfig& config() const { return cfg_; }
  bool lookup() const { return lookup_; }
  const std::deque<PageEntry>& page() const { return page_; }
  int bar() const { return bar_; }  // 1..page size (the row, also when empty)
  // The bar's entry, nullptr when the page is empty.
  const PageEntry* bar_entry() const;
  // Reads the bar's record again by its record number; false when the page
  // is empty or the record is gone.
  bool reread_bar();
  // Ins, or (copy) Alt-C in the film tables: a new record through the
  // form, starting as a copy of the bar's record.
  void add_record(bool copy);
  // Screen row and column of a window position of the table.
  int screen_row(int window_row) const { return origin_row_ + window_row - 1; }
  int screen_col(int window_col) const { return origin_col_ + window_col - 1; }

  // ---- state, for tests ------------------------------------------------
  bool top_reached() const { return top_reached_; }
  bool bottom_reached() const { return bottom_reached_; }
  bool at_top() const { return at_top_; }
  bool at_bottom() const { return at_bottom_; }
  std::int64_t first_recno() const { return first_recno_; }  // 0: none
  std::int64_t last_recno() const { return last_recno_; }
  const std::string& locator_text() const { return loc_typed_; }
  const BrowseStats& stats() const { return stats_; }

 private:
  enum class Exit { None, Leave, Picked, HandOver };

  // file and positioning
  void check_file();
  void put_key(const PageEntry& e);
  PageEntry make_entry();
  bool read_ok(const host::Status& st);
  // The sequence of listed records: positioned at an end, at the key value
  // in the buffer (and a record number), stepped one listed record either
  // way (+1 forward, -1 backward).
  void seek_end(int dir);
  void seek_key(std::optional<std::int64_t> recno);
  bool step(int dir);
  bool step_key(int dir);
  bool step_candidates(int dir);
  void load_candidates();
  bool read_last();
  void find_bounds();
  void update_flags();

  // filling: build_* fill the page list only; show() places the bar and
  // draws the page
  void build_first();
  void build_last();
  void build_forward(bool first_in_buffer);
  void build_at(PageEntry from);
  void start_at_record(const std::string& record, std::int64_t recno);
  void show(std::int64_t keep, int keep_row);
  void show_at_key();
  void start_page();
  bool read_one(int dir);

  // drawing
  void capture_frame();
  // A file that is read-only (another program holds it): beeps and says
  // why in a message, and returns true; false when the file can be written.
  bool refused_read_only();
  void draw_row(int row);
  void paint_column_colours(int screen_row);
  void redraw_page();
  void draw_marks();
  void unhighlight();
  void highlight();
  void scroll_list(int n);
  void open_key_line();
  void put_cursor_for_form(int row);

  // keys
  Exit pass();
  Exit dispatch(int key);
  Exit apply_outcome(Outcome o);
  std::optional<Exit> run_hook(int key);
  void down();
  void up();
  void move_page(int dir);
  void last_page();
  void first_page();
  Exit enter();
  void change();
  void remove();
  void refill(int keep_row);
  Exit empty_state();
  Exit add_to_empty();
  void prepare_new();
  bool locator_takes(int key) const;
  void locate_key(int key);
  void apply_locator_key(int key);
  std::string locator_value() const;
  void locate();
  int call_form(std::int16_t request);
  int next_key();

  Runtime& rt_;
  BrowseConfig cfg_;
  std::vector<host::KeyPart> parts_;
  std::string id_;
  std::int16_t entry_request_ = 0;
  bool lookup_ = false;

  std::deque<PageEntry> page_;
  int bar_ = 1;
  bool top_reached_ = false, bottom_reached_ = false;
  bool at_top_ = false, at_bottom_ = false;
  std::int64_t first_recno_ = 0, last_recno_ = 0;

  // With candidates: the records that may pass, in key order, and the
  // sequence's place among them (the next record forward is
  // listed_[ahead_], backward listed_[behind_ - 1]).
  std::optional<std::vector<host::RecordFile::KeyEntry>> listed_;
  std::size_t ahead_ = 0, behind_ = 0;
  // With a set of candidates: the records the key's read may stop at.
  std::optional<host::RecordSet> among_;

  int origin_row_ = 1, origin_col_ = 1;
  int base_depth_ = 0;
  struct FrameCell {
    int row, col;
    std::uint8_t ch, attr;
  };
  std::vector<FrameCell> frame_;  // top-left, top-right, bottom-left, bottom-right
  bool up_mark_ = false, down_mark_ = false;
  int drawn_bar_ = 0;  // the row the bar is painted on now (0: none)

  std::string loc_typed_;
  std::int64_t loc_time_ = 0;
  bool loc_started_ = false;
  std::optional<int> pending_;  // a key read during the locator's wait
  bool gave_up_ = false;        // an Esc stopped a read since the last key

  BrowseStats stats_;
};

}  // namespace ui
}  // namespace cinetrove
