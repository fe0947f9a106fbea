#include "ui/browse_table.h"

#include <algorithm>
#include <utility>

#include "data/memory.h"
#include "host/keys.h"
#include "host/screen.h"
#include "host/stop_box.h"
#include "system/dialogs.h"
#include "system/file_set.h"
#include "system/runtime.h"
#include "system/sarnohelp.h"

namespace cinetrove::ui {
namespace {

using host::attr;

constexpr std::uint8_t kKeyLineText = attr(0, 3);  // black on cyan
constexpr std::uint8_t kKeyLineKey = attr(15, 3);  // bright white on cyan
constexpr std::uint8_t kUpArrow = 24;
constexpr std::uint8_t kDownArrow = 25;
constexpr int kLocatorRestart = 100;  // hundredths since the previous locator key
constexpr int kLocatorWait = 50;      // hundredths the locator waits for type-ahead
constexpr double kCacheFraction = 0.25;

struct Piece {
  std::string_view text;
  bool key;
};

// The key-help line of row 22, by mode: key names highlighted, the texts
// after them in the normal colour; "\x12" is the up-and-down arrow.
constexpr Piece kLookupLine[] = {
    {"F1", true},      {"=Help", false},  {"\x12", true},   {"Home", true},     {"End", true},
    {"(^)PgUp", true}, {"(^)PgDn", true}, {"Enter", true},  {"=select", false}, {"Ins/Del", true},
    {"^Enter", true},  {"=edit", false},  {"F7,Esc", true}, {"=quit", false},
};
constexpr Piece kUpdateLine[] = {
    {"F1", true},       {"=Help", false},  {"\x12", true},    {"Home", true},
    {"End", true},      {"(^)PgUp", true}, {"(^)PgDn", true}, {"Enter", true},
    {"=change", false}, {"Ins/Del", true}, {"Esc", true},     {"=exit", false},
};

// A file another program holds open for writing is read-only here: the
// key line says so in place of the keys that would change it.
constexpr Piece kReadOnlyLookupLine[] = {
    {"F1", true},       {"=Help", false},    {"\x12", true},     {"Home", true},
    {"End", true},      {"(^)PgUp", true},   {"(^)PgDn", true},  {"Enter", true},
    {"=select", false}, {"READ-ONLY", true}, {"=in use", false}, {"F7,Esc", true},
    {"=quit", false},
};
constexpr Piece kReadOnlyUpdateLine[] = {
    {"F1", true},       {"=Help", false},  {"\x12", true},    {"Home", true},
    {"End", true},      {"(^)PgUp", true}, {"(^)PgDn", true}, {"READ-ONLY", true},
    {"=in use", false}, {"Esc", true},     {"=exit", false},
};

// A text that follows a key name ("=Help") sticks to it; every other piece
// starts a group. Groups are spread over the 80 columns with equal gaps
// (at least one blank, at most three) and the line is centred.
void draw_key_line(host::Screen& s, std::span<const Piece> pieces) {
  int length = 0, groups = 0;
  for (const Piece& p : pieces) {
    length += static_cast<int>(p.text.size());
    if (p.key) ++groups;
  }
  const int gap = std::clamp((host::kCols - length) / (groups + 1), 1, 3);
  const int width = length + gap * (groups - 1);
  int col = 1 + std::max(0, (host::kCols - width) / 2);
  bool first = true;
  for (const Piece& p : pieces) {
    if (p.key && !first) col += gap;
    first = false;
    s.put(22, col, p.text, p.key ? kKeyLineKey : kKeyLineText);
    col += static_cast<int>(p.text.size());
  }
}

bool printable(int key) { return key >= 32 && key <= 254; }

}  // namespace

BrowseTable::BrowseTable(Runtime& rt, BrowseConfig config) : rt_(rt), cfg_(std::move(config)) {
  parts_ = cfg_.file->layout().keys.at(static_cast<std::size_t>(cfg_.key)).parts;
}

// ---- file and positioning ------------------------------------------------

void BrowseTable::check_file() {
  system::CFM_CHECK(rt_, *cfg_.file, cfg_.file_name, id_, cfg_.name);
}

void BrowseTable::put_key(const PageEntry& e) {
  std::size_t at = 0;
  for (const auto& p : parts_) {
    std::copy_n(e.key_bytes.data() + at, p.length, cfg_.record.data() + p.offset);
    at += p.length;
  }
}

PageEntry BrowseTable::make_entry() {
  PageEntry e;
  e.recno = cfg_.file->pointer();
  for (const auto& p : parts_) e.key_bytes.append(cfg_.record.data() + p.offset, p.length);
  if (cfg_.row_text) e.text = cfg_.row_text();
  return e;
}

// A read that failed for another reason than "no such record" (a damaged
// page, a disk error) is never taken for the end of the list: the stop box
// names the file and the error, and Enter goes on with what was read.
bool BrowseTable::read_ok(const host::Status& st) {
  if (st.good()) return true;
  if (st.code != host::err::kNoRecord)
    host::stop_box(rt_.screen, cfg_.file->name() + ": " + st.text);
  return false;
}

// ---- the sequence of listed records ----------------------------------------
//
// Without candidates the sequence is the file's own, through the key: out
// of range ends the list, a record the filter refuses is passed over. With
// candidates it runs over them alone, in the same key order, each read by
// its number and tested as the key's records are.

void BrowseTable::load_candidates() {
  listed_.reset();
  among_.reset();
  if (!cfg_.candidates) return;
  host::Candidates c = cfg_.candidates();
  if (c.among) among_ = std::move(c.among);
  if (!c.few) return;
  std::vector<host::RecordFile::KeyEntry> entries;
  // A file that cannot give them is read through its key instead.
  if (!cfg_.file->key_entries(cfg_.key, *c.few, entries).good()) return;
  listed_ = std::move(entries);
  ahead_ = 0;
  behind_ = listed_->size();
}

void BrowseTable::seek_end(int dir) {
  if (dir > 0 && cfg_.range_start) {
    cfg_.range_start();
    seek_key(std::nullopt);
    return;
  }
  if (dir < 0 && cfg_.range_end) {
    cfg_.range_end();
    seek_key(std::nullopt);
    return;
  }
  if (listed_) {
    ahead_ = 0;
    behind_ = listed_->size();
    return;
  }
  cfg_.file->set(cfg_.key);
}

// At the key value in the buffer: forward reads the first record at or
// after it (and the record number), backward the last one at or before it.
void BrowseTable::seek_key(std::optional<std::int64_t> recno) {
  if (!listed_) {
    if (recno) {
      cfg_.file->set_at(cfg_.key, *recno);
    } else {
      cfg_.file->set_at(cfg_.key);
    }
    return;
  }
  const std::string value = cfg_.file->key_value(cfg_.key);
  const auto& l = *listed_;
  using Entry = host::RecordFile::KeyEntry;
  if (recno) {
    const Entry at{value, *recno};
    auto less = [](const Entry& a, const Entry& b) {
      return a.value != b.value ? a.value < b.value : a.no < b.no;
    };
    ahead_ = static_cast<std::size_t>(std::lower_bound(l.begin(), l.end(), at, less) - l.begin());
    behind_ = static_cast<std::size_t>(std::upper_bound(l.begin(), l.end(), at, less) - l.begin());
  } else {
    auto before = [](const Entry& e, const std::string& v) { return e.value < v; };
    auto after = [](const std::string& v, const Entry& e) { return v < e.value; };
    ahead_ =
        static_cast<std::size_t>(std::lower_bound(l.begin(), l.end(), value, before) - l.begin());
    behind_ =
        static_cast<std::size_t>(std::upper_bound(l.begin(), l.end(), value, after) - l.begin());
  }
}

bool BrowseTable::step(int dir) { return listed_ ? step_candidates(dir) : step_key(dir); }

// Records read through the key between looks for an Esc: a filter that
// passes few of them may read far. With a set of candidates, the key
// entries passed over unread between looks (each costs a small part of a
// read).
constexpr int kTestsBetweenLooks = 2000;
constexpr std::int64_t kPassedBetweenLooks = 10'000;

bool BrowseTable::step_key(int dir) {
  auto& f = *cfg_.file;
  int since_look = 0;
  for (;;) {
    bool look = false;
    if (among_) {
      bool reached = false;
      if (!read_ok(f.step_among(dir, *among_, kPassedBetweenLooks, reached))) return false;
      look = !reached;
    } else if (!read_ok(dir > 0 ? f.next() : f.previous())) {
      return false;
    }
    if (!look) {
      if (cfg_.in_range && !cfg_.in_range()) return false;
      if (!cfg_.filter) return true;
      ++stats_.tested;
      if (cfg_.filter()) return true;
      if (++since_look < kTestsBetweenLooks) continue;
    }
    since_look = 0;
    // After an Esc every long read of the same key's work stops too.
    if (gave_up_) return false;
    if (pending_) continue;
    if (rt_.screen.key_waiting()) {
      const int k = rt_.screen.read_key();
      if (k == key::Esc) {
        // Given up: the list ends here.
        ++stats_.scans_stopped;
        gave_up_ = true;
        return false;
      }
      pending_ = k;
    }
  }
}

bool BrowseTable::step_candidates(int dir) {
  const auto& l = *listed_;
  for (;;) {
    std::size_t i;
    if (dir > 0) {
      if (ahead_ >= l.size()) return false;
      i = ahead_;
    } else {
      if (behind_ == 0) return false;
      i = behind_ - 1;
    }
    ahead_ = i + 1;
    behind_ = i;
    // A record deleted since is passed over.
    const host::Status got = cfg_.file->get_no(l[i].no);
    if (got.code == host::err::kNoRecord) continue;
    if (!read_ok(got)) return false;
    if (cfg_.in_range && !cfg_.in_range()) return false;
    if (!cfg_.filter) return true;
    ++stats_.tested;
    if (cfg_.filter()) return true;
  }
}

// Reads the last record of the list backward from the end of the key (or
// of the range).
bool BrowseTable::read_last() {
  seek_end(-1);
  return step(-1);
}

void BrowseTable::find_bounds() {
  load_candidates();
  seek_end(+1);
  first_recno_ = step(+1) ? cfg_.file->pointer() : 0;
  last_recno_ = read_last() ? cfg_.file->pointer() : 0;
}

void BrowseTable::update_flags() {
  if (page_.empty()) {
    top_reached_ = bottom_reached_ = true;
    return;
  }
  top_reached_ = page_.front().recno == first_recno_;
  bottom_reached_ = page_.back().recno == last_recno_;
}

// ---- filling ---------------------------------------------------------------

void BrowseTable::build_first() {
  page_.clear();
  seek_end(+1);
  while (static_cast<int>(page_.size()) < cfg_.area.rows && step(+1)) {
    page_.push_back(make_entry());
  }
}

void BrowseTable::build_last() {
  page_.clear();
  if (!read_last()) return;
  page_.push_front(make_entry());
  while (static_cast<int>(page_.size()) < cfg_.area.rows && step(-1)) {
    page_.push_front(make_entry());
  }
}

// Reads forward from the file's position (the first record already in the
// buffer when first_in_buffer). Reaching the end of the list before the
// page is full shows the last page instead.
void BrowseTable::build_forward(bool first_in_buffer) {
  page_.clear();
  if (first_in_buffer) page_.push_back(make_entry());
  while (static_cast<int>(page_.size()) < cfg_.area.rows && step(+1)) {
    page_.push_back(make_entry());
  }
  if (static_cast<int>(page_.size()) < cfg_.area.rows) build_last();
}

// From an entry onwards, the entry included when it is still there.
void BrowseTable::build_at(PageEntry from) {
  put_key(from);
  seek_key(from.recno);
  build_forward(false);
}

// From a record just written onwards: its bytes go back into the buffer
// for its key value.
void BrowseTable::start_at_record(const std::string& record, std::int64_t recno) {
  std::copy(record.begin(), record.end(), cfg_.record.begin());
  seek_key(recno);
  build_forward(false);
}

// The bar goes to the record to keep, or stays on its row, limited to the
// entries; then the whole page is drawn.
void BrowseTable::show(std::int64_t keep, int keep_row) {
  const int n = static_cast<int>(page_.size());
  bar_ = std::clamp(keep_row, 1, std::max(1, n));
  if (keep != 0) {
    for (int i = 0; i < n; ++i) {
      if (page_[static_cast<std::size_t>(i)].recno == keep) bar_ = i + 1;
    }
  }
  at_top_ = at_bottom_ = false;
  update_flags();
  redraw_page();
  draw_marks();
}

// The page at the key value in the buffer: from the first listed record at
// or after it, or, when there is none, the last page with the bar on the
// last record.
void BrowseTable::show_at_key() {
  seek_key(std::nullopt);
  if (step(+1)) {
    const std::int64_t keep = cfg_.file->pointer();
    build_forward(true);
    show(keep, 1);
  } else {
    build_last();
    show(last_recno_, cfg_.area.rows);
  }
}

// The first page: at the start key (the instance's, or in lookup mode the
// caller's key value in the buffer), else from the start of the list.
void BrowseTable::start_page() {
  const bool at_key = cfg_.start_at ? cfg_.start_at() : lookup_;
  if (!at_key) {
    build_first();
    show(0, 1);
    return;
  }
  show_at_key();
}

// One record past the page's end in the direction (Down on the last row,
// Up on the first); the page scrolls.
bool BrowseTable::read_one(int dir) {
  const PageEntry anchor = dir > 0 ? page_.back() : page_.front();
  put_key(anchor);
  seek_key(anchor.recno + dir);
  bool got = step(dir);
  if (got && cfg_.file->pointer() == anchor.recno) got = step(dir);
  if (!got) return false;
  if (dir > 0) {
    page_.push_back(make_entry());
    page_.pop_front();
  } else {
    page_.push_front(make_entry());
    page_.pop_back();
  }
  return true;
}

// ---- drawing ---------------------------------------------------------------

void BrowseTable::capture_frame() {
  const int first = screen_row(cfg_.area.row);
  const int last = screen_row(cfg_.area.row + cfg_.area.rows - 1);
  const int left = screen_col(cfg_.area.col - 1);
  const int right = screen_col(cfg_.area.col + cfg_.area.cols);
  frame_.clear();
  for (auto [r, c] : {std::pair{first, left}, {first, right}, {last, left}, {last, right}}) {
    const host::Cell cell = rt_.screen.at(r, c);
    frame_.push_back({r, c, cell.ch, cell.attr});
  }
  up_mark_ = down_mark_ = false;
}

void BrowseTable::draw_row(int row) {
  auto& s = rt_.screen;
  std::string line(static_cast<std::size_t>(cfg_.area.cols), ' ');
  if (row <= static_cast<int>(page_.size())) {
    std::string text = page_[static_cast<std::size_t>(row - 1)].text;
    text.resize(static_cast<std::size_t>(cfg_.text_width), ' ');
    const int at = std::max(0, cfg_.text_col - cfg_.area.col);
    if (at < cfg_.area.cols) line.replace(static_cast<std::size_t>(at), text.size(), text);
    line.resize(static_cast<std::size_t>(cfg_.area.cols));
  }
  const int r = screen_row(cfg_.area.row + row - 1);
  s.put(r, screen_col(cfg_.area.col), line, cfg_.list_attr);
  paint_column_colours(r);
  ++stats_.rows_drawn;
}

void BrowseTable::paint_column_colours(int r) {
  for (const ColumnColour& cc : cfg_.column_colours) {
    rt_.screen.paint(r, screen_col(cfg_.text_col + cc.offset), 1, cc.width, cc.attr);
  }
}

void BrowseTable::redraw_page() {
  drawn_bar_ = 0;
  for (int r = 1; r <= cfg_.area.rows; ++r) draw_row(r);
}

// An up arrow beside the first row while records precede the page, a down
// arrow beside the last row while records follow it; the frame characters
// read at start otherwise. Only changes are written.
void BrowseTable::draw_marks() {
  const bool full = static_cast<int>(page_.size()) == cfg_.area.rows;
  const bool up = full && page_.front().recno != first_recno_;
  const bool down = full && page_.back().recno != last_recno_;
  auto put = [&](std::size_t i, bool mark, std::uint8_t arrow) {
    const FrameCell& f = frame_[i];
    rt_.screen.set_cell(f.row, f.col, {mark ? arrow : f.ch, f.attr});
  };
  if (up != up_mark_) {
    put(0, up, kUpArrow);
    put(1, up, kUpArrow);
    up_mark_ = up;
  }
  if (down != down_mark_) {
    put(2, down, kDownArrow);
    put(3, down, kDownArrow);
    down_mark_ = down;
  }
}

// Takes the bar off the row it is painted on (colours only).
void BrowseTable::unhighlight() {
  if (drawn_bar_ == 0) return;
  auto& s = rt_.screen;
  const int r = screen_row(cfg_.area.row + drawn_bar_ - 1);
  s.paint(r, screen_col(cfg_.area.col), 1, cfg_.area.cols, cfg_.list_attr);
  paint_column_colours(r);
  drawn_bar_ = 0;
}

void BrowseTable::highlight() {
  if (page_.empty() || drawn_bar_ == bar_) return;
  unhighlight();
  const int r = screen_row(cfg_.area.row + bar_ - 1);
  rt_.screen.paint(r, screen_col(cfg_.area.col), 1, cfg_.area.cols, cfg_.bar_attr);
  drawn_bar_ = bar_;
  ++stats_.bar_draws;
}

// Scrolls the list area: n > 0 moves the rows up, n < 0 down; the freed
// row is blank in the list colours.
void BrowseTable::scroll_list(int n) {
  auto& s = rt_.screen;
  const std::uint8_t saved = s.colour();
  s.set_attr(cfg_.list_attr);
  s.scroll(screen_row(cfg_.area.row), screen_col(cfg_.area.col), cfg_.area.rows, cfg_.area.cols, n);
  s.set_attr(saved);
  ++stats_.scrolls;
}

void BrowseTable::open_key_line() {
  auto& s = rt_.screen;
  s.open({.row = 22, .col = 1, .rows = 1, .cols = host::kCols, .fill = kKeyLineText});
  const bool read_only = cfg_.file->read_only();
  const std::span<const Piece> line = lookup_
                                          ? (read_only ? std::span<const Piece>(kReadOnlyLookupLine)
                                                       : std::span<const Piece>(kLookupLine))
                                          : (read_only ? std::span<const Piece>(kReadOnlyUpdateLine)
                                                       : std::span<const Piece>(kUpdateLine));
  // The instance's own keys go before the way out (the last two pieces).
  std::vector<Piece> pieces(line.begin(), line.end() - 2);
  for (const auto& [name, text] : cfg_.key_help) {
    pieces.push_back({name, true});
    pieces.push_back({text, false});
  }
  pieces.insert(pieces.end(), line.end() - 2, line.end());
  draw_key_line(s, pieces);
}

bool BrowseTable::refused_read_only() {
  if (!cfg_.file->read_only()) return false;
  rt_.screen.beep();
  system::MESSAGE(rt_, cfg_.file->name() + " is read-only: another program has it open");
  return true;
}

// Forms open at the cursor, one row below it: the cursor goes to the row
// above the list row the form is to cover.
void BrowseTable::put_cursor_for_form(int row) {
  if (cfg_.form_col == 0) return;
  rt_.screen.put(screen_row(cfg_.area.row + row - 1) - 1, screen_col(cfg_.form_col), "");
}

// ---- the loop ----------------------------------------------------------------

const PageEntry* BrowseTable::bar_entry() const {
  if (page_.empty()) return nullptr;
  return &page_[static_cast<std::size_t>(std::min(bar_, static_cast<int>(page_.size())) - 1)];
}

bool BrowseTable::reread_bar() {
  const PageEntry* e = bar_entry();
  if (!e) return false;
  return read_ok(cfg_.file->get_no(e->recno));
}

void BrowseTable::run() {
  auto& MEM = rt_.MEM;
  auto& s = rt_.screen;
  MEM.PROCNAME = cfg_.name;
  MEM.PROCKIND = "SarnoTable";
  id_ = system::CFM_INIT(rt_, cfg_.name);
  check_file();
  entry_request_ = MEM.REQUEST;
  lookup_ = entry_request_ == data::request::kLookup;

  base_depth_ = s.depth();
  // A window without a fixed position opens at the cursor the caller left,
  // not where the key-help line's texts put it.
  const host::Cursor caller_cursor = s.cursor();
  open_key_line();
  s.put(caller_cursor.row, caller_cursor.col, "");
  if (cfg_.open_window) cfg_.open_window();
  origin_row_ = s.top_row();
  origin_col_ = s.left_col();
  s.hide_cursor();
  capture_frame();
  cfg_.file->buffer(cfg_.key, kCacheFraction);

  // The bounds are read first; the caller's key value in the buffer is
  // kept for the start position.
  const std::string caller(cfg_.record.begin(), cfg_.record.end());
  find_bounds();
  std::copy(caller.begin(), caller.end(), cfg_.record.begin());
  start_page();

  Exit how = Exit::None;
  while (how == Exit::None) how = pass();

  page_.clear();
  while (s.depth() > base_depth_) s.close();
  cfg_.file->release();
  if (how != Exit::Picked) MEM.REQUEST = entry_request_;
  if (how != Exit::HandOver) system::CFM_EXIT(rt_, cfg_.name, id_);
}

int BrowseTable::next_key() {
  if (pending_) {
    const int k = *pending_;
    pending_.reset();
    return k;
  }
  return rt_.screen.read_key();
}

BrowseTable::Exit BrowseTable::pass() {
  auto& MEM = rt_.MEM;
  auto& s = rt_.screen;
  MEM.PROCNAME = cfg_.name;
  MEM.PROCKIND = "SarnoTable";
  if (page_.empty()) return empty_state();
  if (cfg_.each_pass) cfg_.each_pass(*this);
  // A key typed ahead is taken at once: no bar, no help area this pass.
  if (!pending_ && !s.key_waiting()) {
    highlight();
    MEM.PROCNAME = cfg_.name;
    MEM.PROCKIND = "SarnoTable";
    system::SARNOHELP(rt_, lookup_ ? "Lookup" : "Update");
    ++stats_.help_shown;
  }
  const int key = next_key();
  gave_up_ = false;
  return dispatch(key);
}

// The key hook's turn: nullopt when it left the key to the table.
std::optional<BrowseTable::Exit> BrowseTable::run_hook(int key) {
  if (!cfg_.key_hook) return std::nullopt;
  const Outcome o = cfg_.key_hook(*this, key);
  if (o == Outcome::NotMine) return std::nullopt;
  loc_typed_.clear();
  check_file();
  return apply_outcome(o);
}

BrowseTable::Exit BrowseTable::dispatch(int key) {
  if (const std::optional<Exit> done = run_hook(key)) return *done;
  if (locator_takes(key)) {
    locate_key(key);
    return Exit::None;
  }
  loc_typed_.clear();  // any other key empties the locator
  switch (key) {
    case key::Down:
    case key::Right:
      down();
      break;
    case key::Up:
    case key::Left:
      up();
      break;
    case key::PgDn:
      move_page(+1);
      break;
    case key::PgUp:
      move_page(-1);
      break;
    case key::CtrlPgDn:
      last_page();
      break;
    case key::CtrlPgUp:
      first_page();
      break;
    case key::Home:
      // Home leaves the top and bottom notes of the page alone but the bar
      // is no longer past the bottom, so PgDn works from here as described.
      bar_ = 1;
      at_bottom_ = false;
      break;
    case key::End:
      bar_ = std::max(1, static_cast<int>(page_.size()));
      at_top_ = false;
      break;
    case key::Enter:
      if (!(lookup_ && cfg_.enter_picks) && refused_read_only()) break;
      return enter();
    case key::CtrlEnter:
    case key::F2:
      if (!refused_read_only()) change();
      break;
    case key::Ins:
      if (!refused_read_only()) add_record(false);
      break;
    case key::Del:
      if (!refused_read_only()) remove();
      break;
    case key::Help:
    case key::F1:
      system::help_window(rt_);
      check_file();
      break;
    case key::Esc:
    case key::Cancel:
    case key::F7:
      return Exit::Leave;
    default:
      rt_.screen.beep();
      break;
  }
  return Exit::None;
}

BrowseTable::Exit BrowseTable::apply_outcome(Outcome o) {
  switch (o) {
    case Outcome::NotMine:
    case Outcome::Handled:
      return Exit::None;
    case Outcome::Refill:
      find_bounds();
      refill(bar_);
      return Exit::None;
    case Outcome::FirstPage:
      find_bounds();
      build_first();
      show(0, bar_);
      return Exit::None;
    case Outcome::Rebuild:
      find_bounds();
      start_page();
      return Exit::None;
    case Outcome::Leave:
      return Exit::Leave;
    case Outcome::HandOver:
      return Exit::HandOver;
  }
  return Exit::None;
}

// ---- bar movement ------------------------------------------------------------

void BrowseTable::down() {
  const int n = static_cast<int>(page_.size());
  at_top_ = false;
  if (bar_ < n) {
    ++bar_;
    return;
  }
  if (n < cfg_.area.rows) {  // the whole list is on the page: wrap
    bar_ = 1;
    return;
  }
  if (bottom_reached_ || !read_one(+1)) {
    bottom_reached_ = at_bottom_ = true;
    return;
  }
  unhighlight();
  scroll_list(1);
  draw_row(n);
  update_flags();
  draw_marks();
}

void BrowseTable::up() {
  at_bottom_ = false;
  if (bar_ > 1) {
    --bar_;
    return;
  }
  if (top_reached_ || !read_one(-1)) {
    top_reached_ = at_top_ = true;
    return;
  }
  unhighlight();
  scroll_list(-1);
  draw_row(1);
  update_flags();
  draw_marks();
}

// PgDn (dir +1) and PgUp (-1): the next page of records past the page's
// end; at the end of the list the bar goes to the last (first) row.
void BrowseTable::move_page(int dir) {
  const bool forward = dir > 0;
  const int rows = cfg_.area.rows;
  const int end_row = forward ? static_cast<int>(page_.size()) : 1;
  bool& reached = forward ? bottom_reached_ : top_reached_;
  bool& at_end = forward ? at_bottom_ : at_top_;
  (forward ? at_top_ : at_bottom_) = false;
  if (reached) {
    bar_ = end_row;
    at_end = true;
    return;
  }
  const PageEntry anchor = forward ? page_.back() : page_.front();
  put_key(anchor);
  seek_key(anchor.recno + dir);
  int got = 0;
  while (got < rows && step(dir)) {
    if (cfg_.file->pointer() == anchor.recno) continue;
    if (forward) {
      page_.push_back(make_entry());
      if (static_cast<int>(page_.size()) > rows) page_.pop_front();
    } else {
      page_.push_front(make_entry());
      if (static_cast<int>(page_.size()) > rows) page_.pop_back();
    }
    ++got;
  }
  if (got == 0) {
    bar_ = end_row;
    reached = at_end = true;
    return;
  }
  show(0, bar_);
}

void BrowseTable::last_page() {
  build_last();
  show(0, cfg_.area.rows);
  at_bottom_ = true;
}

void BrowseTable::first_page() {
  build_first();
  show(0, 1);
  at_top_ = true;
}

// ---- records -------------------------------------------------------------------

int BrowseTable::call_form(std::int16_t request) {
  auto& MEM = rt_.MEM;
  MEM.REQUEST = request;
  if (cfg_.form) cfg_.form();
  const int result = MEM.REQUEST;
  // Back to the table's own mode (4 again in lookup mode).
  MEM.REQUEST = entry_request_;
  check_file();
  rt_.screen.hide_cursor();
  return result;
}

// Refills the page from its first entry (the first page when it was
// empty); the bar keeps its row, limited to the entries.
void BrowseTable::refill(int keep_row) {
  if (page_.empty()) {
    build_first();
  } else {
    build_at(page_.front());
  }
  show(0, keep_row);
}

BrowseTable::Exit BrowseTable::enter() {
  if (lookup_ && cfg_.enter_picks) {
    if (!reread_bar()) return Exit::None;
    rt_.MEM.REQUEST = data::request::kBrowse;
    return Exit::Picked;
  }
  change();
  return Exit::None;
}

void BrowseTable::change() {
  if (!reread_bar()) return;
  const std::int64_t recno = bar_entry()->recno;
  const int row = bar_;
  put_cursor_for_form(row);
  const int result = call_form(data::request::kChange);
  // The record as written; the bounds and the refill move the buffer.
  const std::string written(cfg_.record.begin(), cfg_.record.end());
  const std::int64_t now = cfg_.file->pointer();
  find_bounds();
  if (result != 0) {
    refill(row);
    return;
  }
  if (now == recno && !page_.empty()) {
    build_at(page_.front());
    for (const PageEntry& e : page_) {
      if (e.recno == recno) {
        show(recno, row);
        return;
      }
    }
  }
  start_at_record(written, now);
  show(now, row);
}

void BrowseTable::add_record(bool copy) {
  const int n = static_cast<int>(page_.size());
  const int row = std::clamp(bar_, 1, std::max(1, n));
  if (copy) {
    if (!reread_bar()) return;
  } else {
    prepare_new();
  }
  if (cfg_.make_room_on_add && n > 0) {
    // The rows from the bar down move down one row; the form opens on the
    // freed row.
    unhighlight();
    auto& s = rt_.screen;
    const std::uint8_t saved = s.colour();
    s.set_attr(cfg_.list_attr);
    s.scroll(screen_row(cfg_.area.row + row - 1), screen_col(cfg_.area.col),
             cfg_.area.rows - row + 1, cfg_.area.cols, -1);
    s.set_attr(saved);
  }
  put_cursor_for_form(row);
  const int result = call_form(data::request::kAdd);
  const std::string written(cfg_.record.begin(), cfg_.record.end());
  const std::int64_t added = cfg_.file->pointer();
  find_bounds();
  if (result == 0) {
    start_at_record(written, added);
    show(added, 1);
    return;
  }
  // Abandoned: the bar back on its row, or on the last entry if the list
  // became shorter.
  refill(row);
}

void BrowseTable::remove() {
  if (!reread_bar()) return;
  const int row = bar_;
  put_cursor_for_form(row);
  call_form(data::request::kDelete);
  find_bounds();
  refill(row);
}

// ---- the empty list ------------------------------------------------------------

// The buffer made ready for a new record.
void BrowseTable::prepare_new() {
  if (cfg_.prepare_add) {
    cfg_.prepare_add();
  } else {
    std::fill(cfg_.record.begin(), cfg_.record.end(), ' ');
  }
}

BrowseTable::Exit BrowseTable::add_to_empty() {
  prepare_new();
  put_cursor_for_form(1);
  const int result = call_form(data::request::kAdd);
  const std::string written(cfg_.record.begin(), cfg_.record.end());
  const std::int64_t added = cfg_.file->pointer();
  find_bounds();
  if (result != 0) return Exit::Leave;
  if (cfg_.rebuild_after_first_add) {
    start_page();
  } else {
    start_at_record(written, added);
    show(added, 1);
  }
  return page_.empty() ? Exit::Leave : Exit::None;
}

BrowseTable::Exit BrowseTable::empty_state() {
  if (cfg_.empty == EmptyList::AddAtOnce) return refused_read_only() ? Exit::Leave : add_to_empty();
  system::SARNOHELP(rt_, "Empty");
  ++stats_.help_shown;
  const int key = next_key();
  gave_up_ = false;
  if (key == key::Ins) return refused_read_only() ? Exit::None : add_to_empty();
  if (const std::optional<Exit> done = run_hook(key)) return *done;
  return Exit::Leave;
}

// ---- the locator -----------------------------------------------------------------

bool BrowseTable::locator_takes(int key) const {
  return cfg_.locator.length > 0 && (printable(key) || key == key::Backspace);
}

void BrowseTable::apply_locator_key(int key) {
  if (key == key::Backspace) {
    if (!loc_typed_.empty()) loc_typed_.pop_back();
    return;
  }
  // Further characters are ignored once the text is full.
  if (static_cast<int>(loc_typed_.size()) < cfg_.locator.length) {
    loc_typed_.push_back(static_cast<char>(key));
  }
}

std::string BrowseTable::locator_value() const {
  const auto len = static_cast<std::size_t>(cfg_.locator.length);
  if (cfg_.locator.from_right) {
    return std::string(len - loc_typed_.size(), ' ') + loc_typed_;
  }
  std::string text = loc_typed_;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void BrowseTable::locate_key(int key) {
  auto& s = rt_.screen;
  auto restart_if_late = [&] {
    const std::int64_t now = s.clock().ticks();
    if (!loc_started_ || now - loc_time_ > kLocatorRestart) loc_typed_.clear();
    loc_started_ = true;
    loc_time_ = now;
  };
  restart_if_late();
  apply_locator_key(key);
  // Keys typed quickly are taken without positioning for each of them.
  for (;;) {
    const std::optional<int> more = s.read_key_within(kLocatorWait);
    if (!more) break;
    if (!locator_takes(*more)) {
      pending_ = *more;
      break;
    }
    restart_if_late();
    apply_locator_key(*more);
  }
  if (!loc_typed_.empty()) locate();
}

void BrowseTable::locate() {
  ++stats_.locates;
  if (cfg_.locator.prepare) {
    cfg_.locator.prepare();
  } else {
    for (const auto& p : parts_) {
      std::fill_n(cfg_.record.data() + p.offset, p.length, ' ');
    }
  }
  data::Str(cfg_.record, cfg_.locator.target) = locator_value();
  show_at_key();
}

}  // namespace cinetrove::ui
