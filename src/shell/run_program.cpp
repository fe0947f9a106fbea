/*
 * Runs an outside command with the terminal suspended meanwhile, using the runtime's own runner if
 * one is set, and reports only whether the command started.
 */
#include "shell/run_program.h"

#include "host/program_runner.h"
#include "shell/runtime.h"

namespace cinetrove::shell {

void CFM_SAVE(Runtime&) {}
void CFM_REOPEN(Runtime&) {}

bool RUNDOSPROG(Runtime& rt, std::string_view command, std::string_view) {
  host::SystemProgramRunner real;
  host::ProgramRunner& runner = rt.programs ? *rt.programs : real;
  rt.screen.terminal().suspend();
  auto result = runner.run(host::split_command(command));
  rt.screen.terminal().resume();
  return result.started;
}

}  // namespace cinetrove::shell
