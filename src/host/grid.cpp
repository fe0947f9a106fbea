/*
 * Reads characters back out of the screen cells, clipped to the grid: column 78 with width 10
 * gives three, row 26 none.
 */
#include "host/grid.h"

#include <algorithm>

namespace cinetrove::host {

std::string Grid::text(int row, int col, int width) const {
  std::string out;
  if (row < 1 || row > kRows) return out;
  const int first = std::max(col, 1);
  const int last = std::min(col + width - 1, kCols);
  for (int c = first; c <= last; ++c) out.push_back(static_cast<char>(at(row, c).ch));
  return out;
}

}  // namespace cinetrove::host
