// The page program: shows a report written to a file (code page 437, LF CR
// line ends, 66-line pages) in the terminal. Cinetrove runs it as
// "PAGE <file>" for a report sent to the screen.
//
//   page FILE     exit code 0 after Esc; 2 when the file cannot be read
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "document.h"
#include "host/clock.h"
#include "host/keys.h"
#include "host/ncurses_terminal.h"
#include "host/screen.h"
#include "pager.h"

namespace {

using namespace cinetrove;

// The file's bytes; nullopt (with the reason) when it cannot be read.
std::optional<std::string> read_file(const std::string& name, std::string* why) {
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    *why = std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) {
    *why = "read error";
    return std::nullopt;
  }
  return s.str();
}

// A file that cannot be shown is said so on the screen, where the user
// looks, until a key is pressed.
void show_failure(host::Screen& screen, const std::string& name, const std::string& why) {
  screen.fill(1, 1, host::kRows, host::kCols, ' ', host::attr(7, 0));
  screen.box(10, 10, 5, 61, host::attr(15, 4), true);
  screen.fill(11, 11, 3, 59, ' ', host::attr(15, 4));
  std::string line = "Cannot show " + name + ": " + why;
  if (line.size() > 57) line = line.substr(0, 57);
  screen.put(11, 12, line, host::attr(15, 4));
  screen.put(13, 12, "Press any key", host::attr(14, 4));
  screen.hide_cursor();
  screen.read_key();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: page FILE\n");
    return 2;
  }
  const std::string name = argv[1];
  std::string why;
  const auto bytes = read_file(name, &why);
  try {
    host::SystemClock clock;
    host::NcursesTerminal terminal;
    host::Screen screen(terminal, clock);
    if (!bytes) {
      show_failure(screen, name, why);
      return 2;
    }
    page::Pager pager(screen, page::lay_out(*bytes), name);
    pager.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "page: %s\n", e.what());
    return 2;
  }
  return 0;
}
