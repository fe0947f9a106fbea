// The command line: `cinetrove [--data DIR] [VERB [ARGUMENT...]]`, with
// --help and --version.
//
// Options of the program itself come before the verb; after the verb only
// --data (shared by every verb) is still taken as the program's, and every
// other word is the verb's own argument, in order. "--" ends the options:
// what follows is the verb and its arguments as they stand. No verb means
// the catalogue on the screen.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cinetrove::cli {

struct CommandLine {
  enum class Action { Run, Help, Version };
  Action action = Action::Run;
  std::optional<std::string> data_dir;  // --data DIR
  std::string verb;                     // "" for the catalogue on the screen
  std::vector<std::string> arguments;   // the verb's own words
};

// The command line of argv[1..argc-1]; nullopt with *error one line saying
// what is wrong (an unknown option, --data without its directory).
std::optional<CommandLine> parse_command_line(const std::vector<std::string>& words,
                                              std::string* error);

}  // namespace cinetrove::cli
