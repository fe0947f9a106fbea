// The text screen as the system sees it: a grid of 25 rows by 80 columns of
// code page 437 characters with attribute bytes (background * 16 +
// foreground; bit 7 of the attribute is blink). The grid is the truth; a
// Terminal (host/terminal.h) only shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace cinetrove::host {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

constexpr std::uint8_t attr(int fg, int bg) { return static_cast<std::uint8_t>(bg * 16 + fg); }
inline constexpr std::uint8_t kBlink = 0x80;

class Grid {
 public:
  // Rows and columns count from 1, as the system does.
  Cell& at(int row, int col) { return cells_[(row - 1) * kCols + (col - 1)]; }
  const Cell& at(int row, int col) const { return cells_[(row - 1) * kCols + (col - 1)]; }
  static bool inside(int row, int col) {
    return row >= 1 && row <= kRows && col >= 1 && col <= kCols;
  }
  // The characters of a row from a column on, as CP437 bytes.
  std::string text(int row, int col = 1, int width = kCols) const;
  bool operator==(const Grid&) const = default;

 private:
  std::array<Cell, kRows * kCols> cells_{};
};

struct Cursor {
  int row = 1, col = 1;
  bool visible = false;
};

}  // namespace cinetrove::host
