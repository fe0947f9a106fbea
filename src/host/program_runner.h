// Running another program: the host service behind RUNDOSPROG.
//
// A Command is a program name and its arguments, each passed to the
// program as one argument exactly as given (names such as "#CON#.$$$"
// arrive intact; no shell sees them).
//
// SystemProgramRunner starts the program with posix_spawn and waits for
// it, with SIGINT and SIGQUIT ignored in this process meanwhile and set
// back to their defaults in the child. A name without a slash is looked up
// as DOS would: letter case ignored, on each PATH directory and then in the
// directory of the running executable ("PAGE" finds `page`); a name with a
// slash is taken as a path, its last part found case-insensitively in its
// directory. The caller hands the terminal over (Terminal::suspend) before
// run() and takes it back after.
//
// RecordingProgramRunner is the test double: it records every command and
// runs a test-supplied action in place of the program.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cinetrove::host {

struct Command {
  std::string program;                 // as named ("PAGE", "less", "/usr/bin/less")
  std::vector<std::string> arguments;  // each one argument
  bool operator==(const Command&) const = default;
};

// Splits a command line into words at blanks, the first the program:
// "less -S #CON#.$$$" -> {"less", {"-S", "#CON#.$$$"}}. Double quotes group
// blanks into a word and are themselves dropped ("\"my viewer\" -x" ->
// {"my viewer", {"-x"}}); a quote left open runs to the end of the line.
// Runs of blanks separate like one; a blank line gives an empty program.
Command split_command(std::string_view line);

struct RunResult {
  bool started = false;  // false: the program was not found or could not be started
  int exit_code = 0;     // the program's exit status (128 + signal when killed)
  std::string error;     // why it did not start
};

class ProgramRunner {
 public:
  virtual ~ProgramRunner() = default;
  virtual RunResult run(const Command& command) = 0;
};

class SystemProgramRunner final : public ProgramRunner {
 public:
  // Helper programs are looked for in the folder of the running program.
  SystemProgramRunner();
  // ... or in these folders, in order (an installed program's
  // libexec/cinetrove first), before PATH.
  explicit SystemProgramRunner(std::vector<std::string> helper_dirs);
  RunResult run(const Command& command) override;

 private:
  std::vector<std::string> helper_dirs_;
};

class RecordingProgramRunner final : public ProgramRunner {
 public:
  // The action runs in place of the program and gives its result; by
  // default the program "runs" and exits 0.
  using Action = std::function<RunResult(const Command&)>;
  explicit RecordingProgramRunner(Action action = {}) : action_(std::move(action)) {}
  void set_action(Action action) { action_ = std::move(action); }

  RunResult run(const Command& command) override {
    commands_.push_back(command);
    if (action_) return action_(command);
    return RunResult{true, 0, {}};
  }
  const std::vector<Command>& commands() const { return commands_; }

 private:
  Action action_;
  std::vector<Command> commands_;
};

// The full path a program name stands for, found as described above;
// nullopt when there is none. `path` is the PATH value, `self_dir` the
// directory of the running executable ("" for none).
std::optional<std::string> find_program(std::string_view name, std::string_view path,
                                        std::string_view self_dir);

// The directory of the running executable ("" when it cannot be told).
std::string executable_dir();

}  // namespace cinetrove::host
