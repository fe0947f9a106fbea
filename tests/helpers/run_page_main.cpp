// Runs a command through RUNDOSPROG from a screen of its own in the real
// terminal, for the end-to-end test of handing the terminal to the page
// program and taking it back.
//
//   run_page_main DATADIR RESULTFILE COMMAND
// Draws a screen (a pattern in colours, a film file open with its buffer
// on record 2), waits for a key, runs COMMAND, waits for another key with
// the screen as RUNDOSPROG left it, then writes "started=0|1 title=..."
// to RESULTFILE (the film buffer's title after the run) and ends.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "host/clock.h"
#include "host/ncurses_terminal.h"
#include "host/records/record_file.h"
#include "host/screen.h"
#include "system/file_set.h"
#include "system/run_program.h"
#include "system/runtime.h"

int main(int argc, char** argv) {
  using namespace cinetrove;
  if (argc != 4) {
    std::fprintf(stderr, "usage: run_page_main DATADIR RESULTFILE COMMAND\n");
    return 2;
  }
  try {
    host::RecordStore store(argv[1], "E2ETEST");
    host::SystemClock clock;
    host::NcursesTerminal terminal;
    host::Screen screen(terminal, clock);
    // The page program is run for real; nothing is printed.
    host::CapturingPrinter printer;
    host::SystemProgramRunner programs;
    host::FixedFreeMemory free_memory(std::uint64_t{1} << 32);
    host::Settings settings;
    Runtime rt(screen, store, Services{printer, programs, free_memory, settings});
    system::C_FILMGR(rt, 0, 0);
    const std::string id = system::CFM_INIT(rt, "TTL_LST");
    system::CFM_CHECK(rt, rt.files.films(), "CINETRV", id, "TTL_LST");
    for (const char* title : {"First film", "Second film"}) {
      rt.files.FLM.clear();
      rt.files.FLM.MAIN_TITLE = title;
      rt.files.films().add();
    }
    rt.files.films().get_no(2);

    for (int r = 1; r <= host::kRows; ++r) {
      std::string line(host::kCols, static_cast<char>('a' + (r - 1) % 26));
      screen.put(r, 1, line, host::attr(r % 16, r % 8));
    }
    screen.box(8, 20, 5, 40, host::attr(14, 1), true);
    screen.put(10, 25, " before the other program ", host::attr(15, 4));
    screen.hide_cursor();
    screen.read_key();

    const bool started = system::RUNDOSPROG(rt, argv[3]);
    screen.read_key();

    std::ofstream(argv[2]) << "started=" << (started ? 1 : 0)
                           << " title=" << rt.files.FLM.MAIN_TITLE.trimmed() << "\n";
  } catch (const std::exception& e) {
    std::fprintf(stderr, "run_page_main: %s\n", e.what());
    return 2;
  }
  return 0;
}
