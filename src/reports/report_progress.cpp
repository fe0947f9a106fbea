/*
 * Draws a pop-up window with a running report's counts, percentage and bar, and waits there for a
 * key during a pause. The constructor opens the window and remembers the screen depth; later
 * drawing happens only while that window is the top one, so a window opened above it is not
 * overwritten. Counts, percentage and bar cells reach the screen through refresh_when_due(), while
 * messages and the emptied bar are refreshed at once. close(), also run by the destructor, takes
 * the window down.
 */
#include "reports/report_progress.h"

#include <algorithm>
#include <cstdio>

#include "host/screen.h"

namespace cinetrove::reports {
namespace {

using host::attr;

constexpr std::uint8_t kWindow = 0x17;   // light grey on blue
constexpr std::uint8_t kTitle = 0x30;    // black on cyan
constexpr std::uint8_t kDivider = 0x13;  // cyan on blue
constexpr std::uint8_t kLabel = 0x1B;    // light cyan on blue
constexpr std::uint8_t kBarBox = 0x1E;   // yellow on blue
constexpr std::uint8_t kMessage = 0xCF;  // blinking bright white on red
constexpr std::uint8_t kShadow = 0x08;   // dark grey on black

constexpr char kFullBlock = static_cast<char>(0xDB);
constexpr char kLightShade = static_cast<char>(0xB0);
constexpr char kVertical = static_cast<char>(0xB3);

constexpr std::string_view kPauseLine = "Press any other key to pause";
constexpr std::string_view kContinue = "Press any other key to continue";

// Fields are numbered in the order they are added: the Null field is 1, the prompt 2.
constexpr int kPromptField = 2;

// Multiplies before dividing, since read / number alone would be 0 until the end. A count of zero
// or less gives 0; a read above number gives more than whole, which draw_bar() clamps.
std::int64_t share(std::int64_t read, std::int64_t number, std::int64_t whole) {
  if (number <= 0 || read <= 0) return 0;
  return read * whole / number;
}

// Longer text is cut; an odd spare blank goes to the right, so 5 characters in 10 get 2 blanks
// before and 3 after.
std::string centred(std::string_view text, std::size_t width) {
  text = text.substr(0, std::min(text.size(), width));
  std::string out(width, ' ');
  out.replace((width - text.size()) / 2, text.size(), text);
  return out;
}

}  // namespace

// A comma goes in where the digits left are a multiple of three: 1234567 becomes "1,234,567", then
// one blank pads it to 10. The padding lets a shorter number cover a longer one.
std::string count_text(std::int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  if (n < 0) grouped.insert(grouped.begin(), '-');
  if (grouped.size() < 10) grouped.insert(0, 10 - grouped.size(), ' ');
  return grouped;
}

// Works in whole hundredths of a percent, rounded down: 1 of 3 gives 3333, printed as 33.33 in 8
// columns. 2999 of 3000 shows 99.96, so 100.00 does not appear early.
std::string percent_text(std::int64_t read, std::int64_t number) {
  const std::int64_t h = share(read, number, 10000);
  char text[32];
  std::snprintf(text, sizeof text, "%5lld.%02lld", static_cast<long long>(h / 100),
                static_cast<long long>(h % 100));
  return text;
}

ReportProgressWindow::ReportProgressWindow(host::Screen& screen)
    : screen_(screen), prompt_(kContinue) {
  auto& s = screen_;
  s.open({.row = kRow, .col = kCol, .rows = kRows, .cols = kCols});
  // Taken after open(), so it is the depth with this window on top, which drawable() and close()
  // compare against.
  depth_ = s.depth();
  open_ = true;
  const int r = kRow, c = kCol;
  auto at = [&](int row, int col, std::string_view text, std::uint8_t a) {
    s.put(r + row - 1, c + col - 1, text, a);
  };
  // The body is one row and one column smaller than the area drawn on, leaving room for the
  // shadow.
  s.fill(r, c, 13, 36, ' ', kWindow);
  s.box(r, c, 13, 36, kWindow, true);
  at(1, 11, " Running Report ", kTitle);
  for (int row = 3; row <= 7; ++row) at(row, 22, std::string(1, kVertical), kDivider);
  at(3, 5, "Number of Records", kLabel);
  at(5, 5, "Records Processed", kLabel);
  at(6, 5, "Records Printed", kLabel);
  at(7, 5, "Percent Complete", kLabel);
  s.box(r + 7, c + 2, 3, 32, kBarBox);
  at(11, 10, "Press", kWindow);
  at(11, 16, "Esc", kLabel);
  at(11, 20, "to abort", kWindow);
  at(12, 5, kPauseLine, kWindow);
  // The shadow keeps the characters beneath and darkens them; row 1
  // column 37 and row 14 column 1 stay as they were.
  s.paint(r + 1, c + 36, 12, 1, kShadow);
  s.paint(r + 13, c + 1, 1, 36, kShadow);

  s.add_field({.kind = host::FieldKind::Null, .row = 1, .col = 1});
  // The field refers to prompt_ inside this object, so the object must stay in place while the
  // window is open.
  s.add_field({.kind = host::FieldKind::Pause,
               .row = 12,
               .col = 4,
               .var = std::span<char>(prompt_.data(), prompt_.size()),
               .attr = kWindow,
               .select_attr = kWindow});
  s.refresh();
}

ReportProgressWindow::~ReportProgressWindow() { close(); }

void ReportProgressWindow::close() {
  if (!open_) return;
  // Cleared even when another window is on top; this object then no longer closes its own window,
  // so close the upper ones first.
  open_ = false;
  // Never close a window opened above this one.
  if (screen_.depth() == depth_) {
    screen_.close();
    screen_.refresh();
  }
}

bool ReportProgressWindow::drawable() const { return open_ && screen_.depth() == depth_; }

void ReportProgressWindow::put_value(int row, int col, std::string_view text) {
  if (!drawable()) return;
  screen_.put(kRow + row - 1, kCol + col - 1, text, kWindow);
}

void ReportProgressWindow::number_of_records(std::int64_t n) {
  put_value(3, 23, count_text(n));
  screen_.refresh_when_due();
}

void ReportProgressWindow::records_processed(std::int64_t n) {
  put_value(5, 23, count_text(n));
  screen_.refresh_when_due();
}

void ReportProgressWindow::records_printed(std::int64_t n) {
  put_value(6, 23, count_text(n));
  screen_.refresh_when_due();
}

// Starts two columns further right than the counts because the text is 8 wide, not 10; both end in
// column 32.
void ReportProgressWindow::percent_complete(std::int64_t read, std::int64_t number) {
  put_value(7, 25, percent_text(read, number));
  screen_.refresh_when_due();
}

// Overwrites the bar; empty_bar() brings the shading back.
void ReportProgressWindow::message(std::string_view text) {
  if (!drawable()) return;
  screen_.put(kBarRow, kBarCol, centred(text, kBarWidth), kMessage);
  screen_.refresh();
}

void ReportProgressWindow::empty_bar() {
  if (!drawable()) return;
  screen_.put(kBarRow, kBarCol, std::string(kBarWidth, kLightShade), kWindow);
  screen_.refresh();
}

void ReportProgressWindow::bar_cell(int cell, std::uint8_t ch) {
  if (!drawable() || cell < 1 || cell > kBarWidth) return;
  screen_.put(kBarRow, kBarCol + cell - 1, std::string(1, static_cast<char>(ch)), kWindow);
  screen_.refresh_when_due();
}

// Paints only the filled cells from the left and erases none, so call empty_bar() before a new run
// or after a message. It leaves the refresh to the caller.
void ReportProgressWindow::draw_bar(std::int64_t read, std::int64_t number) {
  if (!drawable()) return;
  const auto n =
      static_cast<int>(std::clamp<std::int64_t>(share(read, number, kBarWidth), 0, kBarWidth));
  static const std::string full(kBarWidth, kFullBlock);
  if (n > 0)
    screen_.put(kBarRow, kBarCol, std::string_view(full).substr(0, static_cast<std::size_t>(n)),
                kWindow);
}

void ReportProgressWindow::fill_bar(std::int64_t read, std::int64_t number) {
  draw_bar(read, number);
  screen_.refresh_when_due();
}

// Draws three values with a single refresh request, where the separate methods would make one
// each.
void ReportProgressWindow::progress(std::int64_t read, std::int64_t number) {
  put_value(5, 23, count_text(read));
  put_value(7, 25, percent_text(read, number));
  draw_bar(read, number);
  screen_.refresh_when_due();
}

// When the window is covered, only a key is read and nothing is drawn. Either way the key is
// returned, so the caller decides whether it means abort.
int ReportProgressWindow::pause() {
  auto& s = screen_;
  if (!drawable()) return s.read_key();
  s.clear_alerts();
  s.select(kPromptField);
  const host::Cursor cursor = s.cursor();
  const int k = s.accept();
  // The prompt goes back to its usual text once the pause is over.
  s.put(kRow + 11, kCol + 3, " ", kWindow);
  s.put(kRow + 11, kCol + 4, kPauseLine, kWindow);
  // The continue prompt fills columns 4 to 34, the pause line only 5 to 32. The blank before it
  // clears column 4, and these 31 - 28 - 1 = 2 blanks clear columns 33 and 34.
  s.put(kRow + 11, kCol + 4 + static_cast<int>(kPauseLine.size()),
        std::string(kContinue.size() - kPauseLine.size() - 1, ' '), kWindow);
  s.set_cursor(cursor.row, cursor.col);
  if (!cursor.visible) s.hide_cursor();
  s.refresh();
  return k;
}

}  // namespace cinetrove::reports
