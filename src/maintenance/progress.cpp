#include "maintenance/progress.h"

#include <algorithm>
#include <cstdio>

#include "host/screen.h"
#include "system/runtime.h"

namespace cinetrove::reports {
namespace {

using host::attr;

constexpr std::uint8_t kWindow = attr(15, 2);  // bright white on green
constexpr std::uint8_t kScale = attr(14, 2);   // yellow on green
constexpr std::uint8_t kPhase = attr(0, 2);    // black on green
constexpr std::uint8_t kShadow = attr(8, 0);   // dark grey on black

constexpr std::uint8_t kFullBlock = 0xDB;
constexpr std::uint8_t kLightShade = 0xB0;

// Field numbers in the window.
constexpr int kPhaseField = 1, kPercentField = 2, kBarField = 3;

void store(std::span<char> var, std::string_view text) {
  for (std::size_t i = 0; i < var.size(); ++i) var[i] = i < text.size() ? text[i] : ' ';
}

// Hundredths of a percent, cut: done * 10000 / total, kept to what 6
// positions can show.
std::int64_t hundredths(std::int64_t done, std::int64_t total) {
  if (total <= 0 || done <= 0) return 0;
  const std::int64_t whole = done / total, rest = done % total;
  if (whole >= 10) return 99999;
  return std::min<std::int64_t>(whole * 10000 + rest * 10000 / total, 99999);
}

std::string shown(std::int64_t h) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d.%02d", static_cast<int>(h / 100),
                static_cast<int>(h % 100));
  return text;
}

}  // namespace

std::string progress_percentage(std::int64_t done, std::int64_t total) {
  return shown(hundredths(done, total));
}

SorterProgressWindow::SorterProgressWindow(host::Screen& screen, std::string_view phase)
    : screen_(screen) {
  store(phase_, phase);
  percent_.fill(' ');
  bar_.fill(' ');
  auto& s = screen_;
  s.open({.row = kRow, .col = kCol, .rows = kRows, .cols = kCols});
  depth_ = s.depth();
  open_ = true;
  const int r = kRow, c = kCol;
  s.fill(r, c, kRows - 1, kCols - 1, ' ', kWindow);
  s.box(r, c, kRows - 1, kCols - 1, kWindow);
  s.put(r + 1, c + 2, "  0%  ", kScale);
  s.put(r + 1, c + 33, "  100%  ", kScale);
  s.put(r + 3, c + 7, "Percentage Complete: ", kWindow);
  s.put(r + 3, c + 34, "% ", kWindow);
  // The shadow keeps the characters beneath it and darkens them.
  s.paint(r + 1, c + kCols - 1, kRows - 2, 1, kShadow);
  s.paint(r + kRows - 1, c + 1, 1, kCols - 1, kShadow);

  s.add_field(
      {.kind = host::FieldKind::Display, .row = 2, .col = 9, .var = phase_, .attr = kPhase});
  s.add_field(
      {.kind = host::FieldKind::Display, .row = 4, .col = 29, .var = percent_, .attr = kScale});
  s.add_field({.kind = host::FieldKind::Display, .row = 3, .col = 5, .var = bar_, .attr = kWindow});
  s.display();
  s.refresh();
}

SorterProgressWindow::~SorterProgressWindow() { close(); }

void SorterProgressWindow::phase(std::string_view text) {
  store(phase_, text);
  if (open_ && screen_.depth() == depth_) {
    screen_.display(kPhaseField);
    screen_.refresh();
  }
}

void SorterProgressWindow::close() {
  if (!open_) return;
  open_ = false;
  // Never close a window opened above this one (a failure on the way out).
  if (screen_.depth() == depth_) screen_.close();
}

void PROGRESS(Runtime& rt, std::int64_t done, std::int64_t total) {
  auto& s = rt.screen;
  // The sorter progress window must be the current screen.
  if (s.depth() == 0 || s.top_row() != SorterProgressWindow::kRow ||
      s.left_col() != SorterProgressWindow::kCol || s.field_count() != 3) {
    return;
  }
  std::span<char> percent = s.field_spec(kPercentField).var;
  std::span<char> bar = s.field_spec(kBarField).var;
  if (percent.size() != SorterProgressWindow::kPercentWidth ||
      bar.size() != SorterProgressWindow::kBarWidth) {
    return;
  }
  // The field shows the value with two decimals; the bar is derived from
  // what it shows.
  const std::int64_t h = hundredths(done, total);
  const int n = static_cast<int>(std::min<std::int64_t>(h * 35 / 10000, 35));
  std::string bar_text(static_cast<std::size_t>(n), static_cast<char>(kFullBlock));
  bar_text.append(static_cast<std::size_t>(36 - n), static_cast<char>(kLightShade));
  const std::string percent_text = shown(h);
  const bool changed = std::string_view(percent.data(), percent.size()) != percent_text ||
                       std::string_view(bar.data(), bar.size()) != bar_text.substr(0, bar.size());
  store(percent, percent_text);
  store(bar, bar_text);  // 36 characters into 35: only the first 35 show
  if (changed) {
    s.display(kPercentField, kBarField);
    s.refresh_when_due();
  }
}

}  // namespace cinetrove::reports
