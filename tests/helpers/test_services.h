// Doubles of the services a Runtime is built with, for the tests: a
// capturing printer, a recording program runner, a fixed free-memory
// figure (4 GiB unless a test sets another) and empty settings. Nothing
// reaches the real printer or runs a real program unless a test hands in
// the real service itself.
#pragma once

#include <cstdint>

#include "host/free_memory.h"
#include "host/printer.h"
#include "host/program_runner.h"
#include "host/settings.h"
#include "system/runtime.h"

namespace cinetrove::testing {

struct TestServices {
  host::CapturingPrinter printer;
  host::RecordingProgramRunner programs;
  host::FixedFreeMemory free_memory{std::uint64_t{1} << 32};
  host::Settings settings;

  Services services() { return Services{printer, programs, free_memory, settings}; }
};

}  // namespace cinetrove::testing
