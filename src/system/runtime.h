// The runtime: everything the procedures share for one run — the host
// services, the record buffers and files, the memory variables, the
// file-set tables — in one object passed by reference to every procedure.
// A test builds a fresh Runtime on a temporary directory and a scripted
// terminal; two runtimes never see each other.
#pragma once

#include <string>
#include <vector>

#include "data/files.h"
#include "data/memory.h"
#include "host/free_memory.h"
#include "host/printer.h"
#include "host/program_runner.h"
#include "host/records/record_file.h"
#include "host/screen.h"
#include "host/settings.h"
#include "system/file_set.h"

namespace cinetrove {

// The services the composition root (main) chooses once for a run and
// every procedure reaches through the runtime: the real ones in the
// program, doubles in the tests (a test cannot forget one and reach the
// real printer).
struct Services {
  host::Printer& printer;          // the reports print through it
  host::ProgramRunner& programs;   // RUNDOSPROG runs other programs with it
  host::FreeMemory& free_memory;   // the figure the sorter tests before it starts
  const host::Settings& settings;  // the installation's settings
};

class Runtime {
 public:
  Runtime(host::Screen& screen, host::RecordStore& store, const Services& services)
      : screen(screen),
        store(store),
        printer(services.printer),
        programs(services.programs),
        free_memory(services.free_memory),
        settings(services.settings),
        files(store, MEM) {}
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  host::Screen& screen;
  host::RecordStore& store;
  host::Printer& printer;
  host::ProgramRunner& programs;
  host::FreeMemory& free_memory;
  const host::Settings& settings;
  data::Mem MEM;  // declared before files: the help file's name comes from it
  data::Files files;
  system::FileSetTables cfm;
  // The file the help window takes its texts from (named at start-up).
  std::string help_file;
  // What start-up has to tell the user once the screen is up (a new owner
  // identifier and where it is kept, settings made private), each shown
  // in the message box before the main menu.
  std::vector<std::string> start_notes;

  // The file-set manager's file number 1..6 (every number in range has a file).
  host::RecordFile& file_by_number(int number) { return *files.by_number(number); }
  // The help file's path in the data directory.
  std::string help_file_path() const { return store.resolve(help_file); }
};

}  // namespace cinetrove
