// The runtime: everything the procedures share for one run — the host
// services, the record buffers and files, the memory variables, the
// file-set tables — in one object passed by reference to every procedure.
// A test builds a fresh Runtime on a temporary directory and a scripted
// terminal; two runtimes never see each other.
#pragma once

#include <string>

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

class Runtime {
 public:
  Runtime(host::Screen& screen, host::RecordStore& store)
      : screen(screen), store(store), files(store, MEM) {}
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  host::Screen& screen;
  host::RecordStore& store;
  data::Mem MEM;       // declared before files: the help file's name comes from it
  data::Files files;
  system::FileSetTables cfm;
  // The file the help window takes its texts from (named at start-up).
  std::string help_file;
  // The free-memory figure the sorter tests before it starts; nullptr
  // means the system's own figure (host::SystemFreeMemory). Tests set a
  // host::FixedFreeMemory here.
  host::FreeMemory* free_memory = nullptr;
  // The service that runs other programs (RUNDOSPROG); nullptr means the
  // real one (host::SystemProgramRunner). Tests set a
  // host::RecordingProgramRunner here.
  host::ProgramRunner* programs = nullptr;
  // The printer service the reports print through; nullptr means the real
  // one (host::SystemPrinter), built from the installation's settings.
  // Tests set a host::CapturingPrinter here.
  host::Printer* printer = nullptr;
  // The installation's settings (what each printer port stands for);
  // nullptr: the reports load them as the program does.
  const host::Settings* settings = nullptr;

  // The file-set manager's file number 1..6 (every number in range has a file).
  host::RecordFile& file_by_number(int number) { return *files.by_number(number); }
  // The help file's path in the data directory.
  std::string help_file_path() const { return store.resolve(help_file); }
};

}  // namespace cinetrove
