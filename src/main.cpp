// Cinetrove: the program is one call of the main procedure CINETRV, on the
// data files of the current directory.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/clock.h"
#include "host/ncurses_terminal.h"
#include "host/program_end.h"
#include "host/records/record_file.h"
#include "host/screen.h"
#include "host/settings.h"
#include "shell/cinetrv.h"
#include "system/runtime.h"

namespace {

std::string program_dir() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0)
    return ".";
  buf[n] = '\0';
  return std::filesystem::path(buf).parent_path().string();
}

} // namespace

int main() {
  using namespace cinetrove;
  std::string error;
  auto settings = host::Settings::load(program_dir(), &error);
  std::optional<std::string> owner;
  if (settings)
    owner = settings->owner(&error);
  if (!owner) {
    std::fprintf(stderr, "Cinetrove cannot start: %s\n", error.c_str());
    return 2;
  }

  int exit_code = 0;
  {
    host::RecordStore store(std::filesystem::current_path().string(), *owner);
    owner->assign(owner->size(), ' ');
    host::SystemClock clock;
    host::NcursesTerminal terminal;
    host::Screen screen(terminal, clock);
    Runtime rt(screen, store);
    try {
      shell::CINETRV(rt);
    } catch (const host::ProgramEnd &end) {
      exit_code = end.exit_code;
    }
  }
  return exit_code;
}
