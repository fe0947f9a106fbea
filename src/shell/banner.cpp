/*
 * Paints a checkered background of triangles and then three words in large block letters on top of
 * it. The order matters, as the letters overwrite the pattern and their empty cells leave it
 * showing.
 */
#include "shell/banner.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "host/screen.h"

namespace cinetrove::shell {
namespace {

// Five rows a letter; '#' is a full block.
const std::map<char, std::array<std::string_view, 5>>& font() {
  static const std::map<char, std::array<std::string_view, 5>> f = {
      {'C', {" ####", "#    ", "#    ", "#    ", " ####"}},
      {'I', {"#####", "  #  ", "  #  ", "  #  ", "#####"}},
      {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #"}},
      {'E', {"#####", "#    ", "#### ", "#    ", "#####"}},
      {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  "}},
      {'R', {"#### ", "#   #", "#### ", "#  # ", "#   #"}},
      {'O', {" ### ", "#   #", "#   #", "#   #", " ### "}},
      {'V', {"#   #", "#   #", "#   #", " # # ", "  #  "}},
      {'D', {"#### ", "#   #", "#   #", "#   #", "#### "}},
  };
  return f;
}

void big_text(host::Screen& s, int row, std::string_view word) {
  // A letter takes 5 columns and a gap of 2, with no gap after the last: four letters are 26 wide
  // and start in column 28, five are 33 wide and start in 24.
  const int width = static_cast<int>(word.size()) * 7 - 2;
  const int col = 1 + (80 - width) / 2;
  for (int r = 0; r < 5; ++r) {
    for (std::size_t i = 0; i < word.size(); ++i) {
      // at() throws for a character the font lacks, so a new word may need new letters.
      const auto& glyph = font().at(word[i]);
      for (int c = 0; c < 5; ++c) {
        if (glyph[r][c] == '#') {
          // A block letter with a shaded edge on its right.
          s.put(row + r, col + static_cast<int>(i) * 7 + c, "\xDB", host::attr(15, 0));
          // The test for the last column comes first, so the row is not read past its end.
          if (c == 4 || glyph[r][c + 1] != '#') {
            s.put(row + r, col + static_cast<int>(i) * 7 + c + 1, "\xDD", host::attr(8, 0));
          }
        }
      }
    }
  }
}

}  // namespace

void draw_banner(host::Screen& s) {
  // The background pattern of up and down triangles.
  for (int row = 4; row <= 20; ++row) {
    std::string line(80, ' ');
    for (int col = 0; col < 80; ++col) line[col] = ((row + col) % 2) ? '\x1E' : '\x1F';
    s.put(row, 1, line, host::attr(1, 0));
  }
  // Each word is five rows high, which leaves rows 9 and 15 as background between them.
  big_text(s, 4, "CINE");
  big_text(s, 10, "TROVE");
  big_text(s, 16, "VIDEO");
}

}  // namespace cinetrove::shell
