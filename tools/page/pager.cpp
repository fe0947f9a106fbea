/*
 * Shows a laid-out document through a window of rows onto its lines and turns key presses into
 * scrolling and searching. The loop draws, waits for a key and acts on it; scrolling and search
 * results only change the stored position, match and message, which the next draw puts on the
 * screen. Document lines and columns count from 0, screen rows and columns from 1, so drawing adds
 * one.
 */
#include "pager.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "host/keys.h"
#include "host/screen.h"

namespace cinetrove::page {
namespace {

using host::attr;

constexpr std::uint8_t kText = attr(7, 0);
constexpr std::uint8_t kFound = attr(0, 3);   // the match: black on cyan
constexpr std::uint8_t kStatus = attr(0, 7);  // black on light grey
constexpr std::uint8_t kStatusKeys = attr(1, 7);
constexpr std::uint8_t kNote = attr(4, 7);  // red on light grey
constexpr std::size_t kSearchWidth = 40;

std::string fitted(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

}  // namespace

Pager::Pager(host::Screen& screen, Document doc, std::string name)
    : screen_(screen), doc_(std::move(doc)), name_(std::move(name)) {}

int Pager::last_top() const { return std::max(0, doc_.line_count() - kTextRows); }

// The clamp keeps top_ from going negative; draw() indexes the lines from it and checks only the
// upper end.
void Pager::move_to(int line) { top_ = std::clamp(line, 0, last_top()); }

// PgDn and PgUp move by the lines on view, as any pager does: no line is
// passed over unseen. (The status line still counts the report's 66-line
// pages.)
void Pager::page_down() { move_to(top_ + kTextRows); }

void Pager::page_up() { move_to(top_ - kTextRows); }

void Pager::draw() {
  auto& s = screen_;
  for (int r = 0; r < kTextRows; ++r) {
    const int l = top_ + r;
    std::string text;
    if (l < doc_.line_count()) {
      const std::string& line = doc_.lines[static_cast<std::size_t>(l)];
      if (static_cast<int>(line.size()) > left_)
        text = line.substr(static_cast<std::size_t>(left_));
    }
    // Padding to the full width blanks out what the previous view left on this row, also below the
    // last line.
    s.put(r + 1, 1, fitted(text, host::kCols), kText);
    if (match_ && match_->line == l) {
      // Only the part on view is painted: column 12, length 5 and left_ 10 give from 2 and to 7,
      // screen columns 3 to 7. A match scrolled out sideways gives from >= to.
      const int from = std::max(match_->col - left_, 0);
      const int to = std::min(match_->col + match_->length - left_, host::kCols);
      if (from < to) s.paint(r + 1, from + 1, 1, to - from, kFound);
    }
  }
  // The status line: the file, the page and line of the top of the view,
  // and the keys (or what the last search found).
  char where[64];
  std::snprintf(where, sizeof where, "  Page %d of %d  Line %d of %d", Document::page_of(top_),
                doc_.page_count(), doc_.line_count() == 0 ? 0 : top_ + 1, doc_.line_count());
  std::string name = name_.size() > 30 ? "..." + name_.substr(name_.size() - 27) : name_;
  std::string left = " " + name + where;
  s.put(kStatusRow, 1, fitted(left, host::kCols), kStatus);
  if (!message_.empty()) {
    const int col = std::max(static_cast<int>(left.size()) + 2,
                             host::kCols - static_cast<int>(message_.size()));
    s.put(kStatusRow, col, message_.substr(0, static_cast<std::size_t>(host::kCols - col + 1)),
          kNote);
  } else {
    const std::string keys = "Esc quit  / search  n next";
    s.put(kStatusRow, host::kCols - static_cast<int>(keys.size()), keys, kStatusKeys);
  }
  s.hide_cursor();
  s.refresh();
}

void Pager::show_match() {
  if (!match_) return;
  // The match's line becomes the top row, or sits lower where move_to() stops at the last full
  // view.
  if (match_->line < top_ || match_->line >= top_ + kTextRows) move_to(match_->line);
  if (match_->col < left_ || match_->col + match_->length > left_ + host::kCols) {
    // Puts the match's end at the right edge, or goes back to column 0 when that is enough to show
    // it.
    left_ = std::max(0, match_->col + match_->length - host::kCols);
  }
}

// The next place after the one shown (or from the top of the view).
void Pager::search_next(bool from_start_of_view) {
  int line = top_, col = 0;
  if (match_ && !from_start_of_view) {
    line = match_->line;
    // One past the match's start, so overlapping places count: "aa" in "aaa" is found at 0, then
    // at 1. A text that stands only once is found again after going round.
    col = match_->col + 1;
  }
  auto m = find(doc_, search_, line, col);
  if (!m) {
    screen_.beep();
    message_ = "Not found: " + search_;
    return;
  }
  match_ = m;
  message_ = m->wrapped ? "From the top again" : "";
  show_match();
}

void Pager::ask_search() {
  auto& s = screen_;
  std::array<char, kSearchWidth> text{};
  text.fill(' ');
  std::copy_n(search_.begin(), std::min(search_.size(), text.size()), text.begin());
  s.open({.row = kStatusRow, .col = 1, .rows = 1, .cols = host::kCols, .fill = kStatus});
  s.put(kStatusRow, 2, "Search for:", kStatus);
  s.put(kStatusRow, 56, "Enter find  Esc back", kStatusKeys);
  s.add_field({.kind = host::FieldKind::Entry,
               .row = 1,
               .col = 14,
               .width = static_cast<int>(kSearchWidth),
               .var = text,
               .attr = attr(15, 1),
               .select_attr = attr(15, 1)});
  s.display();
  s.select(1);
  const int k = s.accept();
  s.close();
  if (k != key::Enter && k != key::Tab && k != key::Down) return;
  std::string typed(text.begin(), text.end());
  // Drops the field's padding; leading blanks stay part of the text. For all blanks npos + 1 is 0,
  // so everything is erased.
  typed.erase(typed.find_last_not_of(' ') + 1);
  if (typed.empty()) return;
  // The same text again goes on from the last match; a new one is looked for from the top of the
  // view.
  const bool again = typed == search_;
  search_ = typed;
  search_next(!again);
}

bool Pager::key(int k) {
  // Cleared before acting, so a message lasts until the next key and a search below can set a new
  // one.
  message_.clear();
  const int wide = doc_.widest();
  switch (k) {
    case key::Esc:
    case 'q':
    case 'Q':
      return false;
    case key::Down:
    case key::Enter:
      move_to(top_ + 1);
      break;
    case key::Up:
      move_to(top_ - 1);
      break;
    case key::PgDn:
    case ' ':
      page_down();
      break;
    case key::PgUp:
      page_up();
      break;
    case key::Home:
    case key::CtrlHome:
      top_ = 0;
      left_ = 0;
      break;
    case key::End:
    case key::CtrlEnd:
      move_to(last_top());
      break;
    case key::Right:
      if (wide > host::kCols) left_ = std::min(left_ + 10, wide - host::kCols);
      break;
    case key::Left:
      left_ = std::max(left_ - 10, 0);
      break;
    case '/':
    case key::F5:
      ask_search();
      break;
    case 'n':
    case 'N':
    case key::F6:
      if (search_.empty()) {
        ask_search();
      } else {
        search_next(false);
      }
      break;
    default:
      screen_.beep();
      break;
  }
  return true;
}

void Pager::run() {
  for (;;) {
    draw();
    if (!key(screen_.read_key())) return;
  }
}

}  // namespace cinetrove::page
