// A small program on the terminal backend alone: a title in bright white
// on blue, the 16 colours and 8 backgrounds with their numbers, the
// box-drawing, block and arrow characters of code page 437, and below
// them the code of every key read. It shows that colours, glyphs and keys
// reach a real terminal. Ctrl-R hands the terminal to a shell command for
// a moment and takes it back. Esc twice in a row ends the program (exit
// code 0).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "host/keys.h"
#include "host/ncurses_terminal.h"

namespace {

using cinetrove::host::attr;
using cinetrove::host::Grid;
using cinetrove::host::kCols;

constexpr int kKeyRow = 20;
constexpr int kCountRow = 21;
constexpr int kCtrlR = 594;

void put(Grid& grid, int row, int col, std::string_view cp437, std::uint8_t a) {
  for (unsigned char ch : cp437) {
    if (!Grid::inside(row, col)) return;
    grid.at(row, col++) = {ch, a};
  }
}

void fill_row(Grid& grid, int row, std::uint8_t a) {
  for (int col = 1; col <= kCols; ++col) grid.at(row, col) = {' ', a};
}

std::string padded(std::string text) {
  text.resize(kCols, ' ');
  return text;
}

const char* describe(cinetrove::host::NcursesTerminal::Colours c) {
  switch (c) {
    case cinetrove::host::NcursesTerminal::Colours::Sixteen:
      return "Colours: 16";
    case cinetrove::host::NcursesTerminal::Colours::EightWithBold:
      return "Colours: 8, bright ones in bold";
    case cinetrove::host::NcursesTerminal::Colours::None:
      return "Colours: none (monochrome)";
  }
  return "";
}

Grid demonstration(const cinetrove::host::NcursesTerminal& terminal) {
  Grid g;
  const std::uint8_t text = attr(7, 0);
  fill_row(g, 1, attr(15, 1));
  put(g, 1, 25, "Cinetrove terminal demonstration", attr(15, 1));
  put(g, 2, 1, describe(terminal.colours()), text);

  put(g, 3, 1, "Foreground colours:", text);
  for (int c = 0; c < 16; ++c) {
    put(g, 4, 1 + 5 * c, std::to_string(c), text);
    put(g, 5, 1 + 5 * c, "\xDB\xDB\xDB\xDB", attr(c, 0));
  }
  put(g, 7, 1, "Background colours:", text);
  for (int b = 0; b < 8; ++b) {
    std::string label(1, ' ');
    label.append(std::to_string(b)).append("  ");
    put(g, 8, 1 + 5 * b, label, attr(b == 7 ? 0 : 15, b));
  }

  put(g, 10, 1, "Code page 437:", text);
  std::string glyphs;
  for (int c = 179; c <= 223; ++c) glyphs += static_cast<char>(c);
  glyphs += ' ';
  for (int c : {176, 219, 24, 25, 18, 27, 26, 16, 17, 30, 31}) glyphs += static_cast<char>(c);
  put(g, 11, 1, glyphs, text);

  put(g, 13, 1, "Blinking text", attr(14, 0) | cinetrove::host::kBlink);
  put(g, 18, 1, "Press keys to see their codes. Esc twice in a row ends the demonstration.", text);
  put(g, 19, 1, "Ctrl-R hands the terminal to a shell for a moment.", text);
  put(g, 25, 1, "The last cell of the screen holds a corner:", text);
  g.at(25, kCols) = {217, text};
  put(g, kKeyRow, 1, "Key: (none yet)", text);
  return g;
}

// Runs a shell command that waits for Enter, the terminal handed over to
// it meanwhile.
void hand_over(cinetrove::host::Terminal& terminal) {
  terminal.suspend();
  char sh[] = "sh", c[] = "-c";
  char script[] = "printf 'Handed over to the shell. Press Enter to go back. '; read line";
  char* argv[] = {sh, c, script, nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "sh", nullptr, nullptr, argv, environ) == 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  terminal.resume();
}

int run() {
  cinetrove::host::NcursesTerminal terminal;
  Grid grid = demonstration(terminal);
  cinetrove::host::Cursor cursor;
  terminal.present(grid, cursor);
  int count = 0;
  bool escape_before = false;
  for (;;) {
    std::optional<int> k = terminal.read_key(-1);
    if (!k) continue;
    if (*k == cinetrove::key::Esc && escape_before) return 0;
    escape_before = *k == cinetrove::key::Esc;
    ++count;
    put(grid, kKeyRow, 1, padded("Key: " + std::to_string(*k)), attr(7, 0));
    put(grid, kCountRow, 1,
        padded("Keys read: " + std::to_string(count) +
               (escape_before ? "   (Esc again ends)" : "")),
        attr(7, 0));
    terminal.present(grid, cursor);
    if (*k == kCtrlR) hand_over(terminal);
  }
}

}  // namespace

int main() {
  try {
    return run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "terminal-demo: %s\n", e.what());
    return 1;
  }
}
