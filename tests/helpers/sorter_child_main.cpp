// The child of the sorter's crash test: sorts the film file of a data
// directory again and again, as the Utilities menu's "Sort Film Titles"
// calls the sorter, on a scripted terminal (no real terminal), until it is
// killed.
//
//   sorter_child_main DATA_DIR OWNER [once]
//
// With "once" it sorts one time and exits. Exit codes: 0 done (once), 2
// bad arguments, 3 the sorter showed a message (it waited for a key: an old
// copy was in the way, or a step failed).
#include <cstdio>
#include <string>
#include <string_view>

#include "helpers/test_services.h"
#include "host/clock.h"
#include "host/free_memory.h"
#include "host/records/record_file.h"
#include "host/screen.h"
#include "host/scripted_terminal.h"
#include "host/terminal.h"
#include "maintenance/sorter.h"
#include "system/file_set.h"
#include "system/runtime.h"

int main(int argc, char** argv) {
  using namespace cinetrove;
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DATA_DIR OWNER [once]\n", argv[0]);
    return 2;
  }
  const bool once = argc > 3 && std::string_view(argv[3]) == "once";
  host::ManualClock clock;
  host::ScriptedTerminal term(&clock);
  host::Screen screen(term, clock);
  host::RecordStore store(argv[1], argv[2]);
  host::FixedFreeMemory memory(std::uint64_t{1} << 40);
  testing::TestServices doubles;
  Runtime rt(screen, store, Services{doubles.printer, doubles.programs, memory, doubles.settings});
  system::C_FILMGR(rt, 0, 0);
  try {
    do {
      maintenance::Sorter(rt, 5);
    } while (!once);
  } catch (const host::ScriptExhausted&) {
    std::fprintf(stderr, "the sorter showed a message\n");
    return 3;
  }
  return 0;
}
