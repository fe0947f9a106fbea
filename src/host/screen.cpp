// The screen service: the grid, windows, drawing and the cursor. Fields and
// accept are in screen_fields.cpp, keys and the idle procedure in
// screen_keys.cpp; their shared state in screen_impl.h.
#include "host/screen.h"

#include <algorithm>

#include "host/screen_impl.h"

namespace cinetrove::host {

// Keeps a stack of windows over one shared grid of cells and draws into that grid, clipping at the
// screen's edges. Colours pass through shown() on their way in, so the grid holds translated
// attributes, and cells copied back out of it or out of a window's save must not be translated
// again. Opening a window saves the cells beneath it and closing puts them back, which works only
// in last-in first-out order. The stack starts with one base window that stays for good, so top()
// has a window even when none is open.
Screen::Impl::Impl(Screen& s) : self(s) { windows.push_back(std::make_unique<Window>()); }

// ---- cells ------------------------------------------------------------------
std::uint8_t Screen::Impl::shown(std::uint8_t a) const {
  // With a table set, attribute 0x1E (14 on 1) looks up t[14] and t[1]; if these are 0x0F and 0,
  // the cell gets 0x0F. The background's blink bit is masked off, so blink comes from the
  // foreground's entry alone.
  if (!translation) return a;
  const auto& t = *translation;
  const int blink = (a & kBlink) ? 1 : 0;
  const std::uint8_t fg = t[(a & 0x0F) + 16 * blink];
  const std::uint8_t bg = t[(a >> 4) & 0x07] & 0x07;
  return static_cast<std::uint8_t>(((fg & 0x10) ? kBlink : 0) | (bg << 4) | (fg & 0x0F));
}

// Writes text with an attribute already translated; cut at the edges.
void Screen::Impl::write(int row, int col, std::string_view text, std::uint8_t a) {
  if (row < 1 || row > kRows) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int c = col + static_cast<int>(i);
    if (c > kCols) break;
    // Columns left of the screen are skipped, not shifted: "ABCD" at column -1 leaves "CD" in
    // columns 1 and 2.
    if (c >= 1) self.grid_.at(row, c) = {static_cast<std::uint8_t>(text[i]), a};
  }
}

void Screen::Impl::paint(int row, int col, int width, std::uint8_t a) {
  if (row < 1 || row > kRows) return;
  for (int c = std::max(col, 1); c <= std::min(col + width - 1, kCols); ++c) {
    self.grid_.at(row, c).attr = a;
  }
}

std::string Screen::Impl::text_at(int row, int col, int width) const {
  std::string out;
  for (int c = col; c < col + width; ++c) {
    // Cells off the screen read as blanks, so the result is exactly width characters long.
    out.push_back(Grid::inside(row, c) ? static_cast<char>(self.grid_.at(row, c).ch) : ' ');
  }
  return out;
}

void Screen::Impl::set_cursor(int row, int col, bool visible) {
  // Clamped because put() passes the column after its text, which is 81 when the text ends in
  // column 80.
  self.cursor_ = {std::clamp(row, 1, kRows), std::clamp(col, 1, kCols), visible};
}

// ---- construction -----------------------------------------------------------
Screen::Screen(Terminal& terminal, Clock& clock)
    : terminal_(terminal), clock_(clock), impl_(std::make_unique<Impl>(*this)) {}

// Defined here, where Impl is a complete type; the header only declares it, and unique_ptr could
// not delete it there.
Screen::~Screen() = default;

// ---- windows ----------------------------------------------------------------
void Screen::open(const WindowDef& def) {
  auto w = std::make_unique<Impl::Window>();
  w->rows = std::max(def.rows, 0);
  w->cols = std::max(def.cols, 0);
  if (def.at_cursor) {
    // With the cursor on row 20, a window of 5 rows starts at min(21, 17) = 17 and ends on row 21.
    // The outer max wins for a window taller than the work area, which starts at row 1 and runs
    // past it.
    w->row = std::max(1, std::min(cursor_.row + 1, kLastWorkRow - w->rows + 1));
    w->col = std::max(1, std::min(cursor_.col, kCols - w->cols + 1));
  } else {
    w->row = def.row;
    w->col = def.col;
  }
  // row and col stay unclipped as the origin for window-relative positions; r0 to c1 are the part
  // on the screen, the only cells saved, filled and restored.
  w->r0 = std::max(w->row, 1);
  w->c0 = std::max(w->col, 1);
  w->r1 = std::min(w->row + w->rows - 1, kRows);
  w->c1 = std::min(w->col + w->cols - 1, kCols);
  if (w->r1 < w->r0 || w->c1 < w->c0) {  // nothing of it on the screen
    // Ends set one before their starts make the loops over this window run zero times.
    w->r1 = w->r0 - 1;
    w->c1 = w->c0 - 1;
  }
  // Must come before the fill, which overwrites these cells.
  for (int r = w->r0; r <= w->r1; ++r) {
    for (int c = w->c0; c <= w->c1; ++c) w->saved.push_back(grid_.at(r, c));
  }
  if (def.fill) {
    const Cell blank{' ', impl_->shown(*def.fill)};
    for (int r = w->r0; r <= w->r1; ++r) {
      for (int c = w->c0; c <= w->c1; ++c) grid_.at(r, c) = blank;
    }
  }
  impl_->windows.push_back(std::move(w));
}

void Screen::close() {
  // The base window is not closed; without it top() would have nothing to return.
  if (impl_->windows.size() <= 1) return;
  Impl::Window& w = impl_->top();
  for (int r = w.r0; r <= w.r1; ++r) {
    for (int c = w.c0; c <= w.c1; ++c) grid_.at(r, c) = w.saved_at(r, c);
  }
  // Popped last, since w refers to the window this destroys.
  impl_->windows.pop_back();
}

int Screen::depth() const { return static_cast<int>(impl_->windows.size()) - 1; }
int Screen::top_row() const { return impl_->top().row; }
int Screen::left_col() const { return impl_->top().col; }

void Screen::see_through(int row, int col, int rows, int cols) {
  if (impl_->windows.size() <= 1) return;
  Impl::Window& w = impl_->top();
  for (int r = w.row + row - 1; r < w.row + row - 1 + rows; ++r) {
    for (int c = w.col + col - 1; c < w.col + col - 1 + cols; ++c) {
      // covers() keeps out cells that were never saved. With the window at row 5, relative row 2
      // is screen row 6.
      if (w.covers(r, c)) grid_.at(r, c) = w.saved_at(r, c);
    }
  }
}

// ---- drawing ------------------------------------------------------------------------
void Screen::set_colour(int fg, int bg) {
  // Bit 4 of fg becomes the blink: fg 30 is colour 14 blinking. Stored untranslated, so a later
  // change of table applies to what is drawn next.
  impl_->colour =
      static_cast<std::uint8_t>(((fg & 0x10) ? kBlink : 0) | ((bg & 0x07) << 4) | (fg & 0x0F));
}
void Screen::set_attr(std::uint8_t a) { impl_->colour = a; }
std::uint8_t Screen::colour() const { return impl_->colour; }
void Screen::reset_colour() { impl_->colour = 0x07; }

void Screen::set_translation(const std::array<std::uint8_t, 32>& table) {
  // Cells already in the grid keep the attributes they were written with.
  impl_->translation = table;
}
void Screen::clear_translation() { impl_->translation.reset(); }
bool Screen::translating() const { return impl_->translation.has_value(); }

void Screen::put(int row, int col, std::string_view text) { put(row, col, text, impl_->colour); }

void Screen::put(int row, int col, std::string_view text, std::uint8_t a) {
  impl_->write(row, col, text, impl_->shown(a));
  // The cursor moves even when the row is off the screen and nothing was written; a hidden cursor
  // stays hidden.
  impl_->set_cursor(row, col + static_cast<int>(text.size()), cursor_.visible);
}

void Screen::show(int row, int col, std::string_view value, std::string_view picture) {
  put(row, col, picture_show(picture, value));
}

void Screen::fill(int row, int col, int rows, int cols, std::uint8_t ch, std::uint8_t a) {
  const Cell cell{ch, impl_->shown(a)};
  for (int r = std::max(row, 1); r <= std::min(row + rows - 1, kRows); ++r) {
    for (int c = std::max(col, 1); c <= std::min(col + cols - 1, kCols); ++c) grid_.at(r, c) = cell;
  }
}

void Screen::blank(int row, int col, int rows, int cols) {
  // The colour goes in untranslated because fill() translates it.
  fill(row, col, rows, cols, ' ', impl_->colour);
}

void Screen::paint(int row, int col, int rows, int cols, std::uint8_t a) {
  for (int r = row; r < row + rows; ++r) impl_->paint(r, col, cols, impl_->shown(a));
}

void Screen::scroll(int row, int col, int rows, int cols, int n) {
  if (n == 0 || rows <= 0 || cols <= 0) return;
  const int r0 = std::max(row, 1), r1 = std::min(row + rows - 1, kRows);
  const int c0 = std::max(col, 1), c1 = std::min(col + cols - 1, kCols);
  const Cell blank{' ', impl_->shown(impl_->colour)};
  auto source = [&](int r) { return r + n; };  // the row whose cells move to r
  auto copy_row = [&](int r) {
    const int s = source(r);
    for (int c = c0; c <= c1; ++c) {
      grid_.at(r, c) = (s >= r0 && s <= r1) ? grid_.at(s, c) : blank;
    }
  };
  // Rows are copied in place, so each must be read before it is overwritten. For rows 5 to 8 and n
  // = 1, going down copies 6 to 5, 7 to 6 and 8 to 7, then blanks 8; a negative n needs the
  // opposite order. When n reaches the height either way, every row becomes blank.
  if (n > 0) {
    for (int r = r0; r <= r1; ++r) copy_row(r);
  } else {
    for (int r = r1; r >= r0; --r) copy_row(r);
  }
}

void Screen::box(int row, int col, int rows, int cols, std::uint8_t a, bool double_line) {
  // A smaller box would have its corners on top of each other, so nothing is drawn.
  if (rows < 2 || cols < 2) return;
  const std::uint8_t tl = double_line ? 201 : 218, tr = double_line ? 187 : 191;
  const std::uint8_t bl = double_line ? 200 : 192, br = double_line ? 188 : 217;
  const std::uint8_t h = double_line ? 205 : 196, v = double_line ? 186 : 179;
  const std::uint8_t s = impl_->shown(a);
  auto cell = [&](int r, int c, std::uint8_t ch) {
    // Clipped cell by cell, so a box partly off the screen still shows the rest of its frame.
    if (Grid::inside(r, c)) grid_.at(r, c) = {ch, s};
  };
  const int bottom = row + rows - 1, right = col + cols - 1;
  for (int c = col + 1; c < right; ++c) {
    cell(row, c, h);
    cell(bottom, c, h);
  }
  for (int r = row + 1; r < bottom; ++r) {
    cell(r, col, v);
    cell(r, right, v);
  }
  cell(row, col, tl);
  cell(row, right, tr);
  cell(bottom, col, bl);
  cell(bottom, right, br);
}

Cell Screen::at(int row, int col) const {
  return Grid::inside(row, col) ? grid_.at(row, col) : Cell{};
}

void Screen::set_cell(int row, int col, Cell cell) {
  if (Grid::inside(row, col)) grid_.at(row, col) = cell;
}

// ---- cursor, tone ---------------------------------------------------------
void Screen::set_cursor(int row, int col) { impl_->set_cursor(row, col, true); }
void Screen::hide_cursor() { cursor_.visible = false; }
void Screen::beep() { terminal_.beep(); }

}  // namespace cinetrove::host
