// Running another program while this one waits: RUNDOSPROG remembers the
// open data files and their current records (CFM_SAVE), shows the
// switching screen, hands the terminal to the program, takes it back, then
// reopens the files and re-reads the remembered records (CFM_REOPEN).
//
// The command is a program and its arguments, split into words at blanks
// (double quotes group a word with blanks; see host::split_command), or a
// host::Command given whole: "less -S #CON#.$$$" runs the program found
// for "less" with the arguments "-S" and "#CON#.$$$". No shell is
// involved. Program names are found as
// DOS finds them: letter case does not matter, on PATH and beside the
// cinetrove executable (see host/program_runner.h).
//
// A program that cannot be started shows nothing here; the data files are
// reopened and work goes on. The result tells the caller whether the
// program ran, so that it says so.
#pragma once

#include <string_view>

#include "host/program_runner.h"

namespace cinetrove {

class Runtime;

namespace system {

// For each file use (T_CFM_Use): a T_CFM_Save entry with the procedure,
// instance, file number and current record number; then T_CFM_Use is
// emptied. Nothing is closed.
void CFM_SAVE(Runtime& rt);
// For each T_CFM_Save entry: the file is opened again if closed and the
// remembered record is read back by its number; then T_CFM_Save is emptied.
void CFM_REOPEN(Runtime& rt);

// mode "SWAP" or anything else (omitted: "KEEP"); both run the program the
// same way here. Returns true when the program was started (whatever its
// exit status), false when it could not be started (not found, not
// executable).
bool RUNDOSPROG(Runtime& rt, std::string_view command, std::string_view mode = "");
bool RUNDOSPROG(Runtime& rt, const host::Command& command, std::string_view mode = "");

}  // namespace system
}  // namespace cinetrove
