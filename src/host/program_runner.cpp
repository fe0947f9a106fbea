#include "host/program_runner.h"

namespace cinetrove::host {

Command split_command(std::string_view line) {
  auto first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  line.remove_prefix(first);
  auto blank = line.find(' ');
  Command c{std::string(line.substr(0, blank)), std::nullopt};
  if (blank != std::string_view::npos) {
    auto rest = line.substr(blank);
    auto a = rest.find_first_not_of(' ');
    if (a != std::string_view::npos) {
      rest.remove_prefix(a);
      while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
      c.argument = std::string(rest);
    }
  }
  return c;
}

RunResult SystemProgramRunner::run(const Command&) { return RunResult{false, 0, "not available yet"}; }

std::optional<std::string> find_program(std::string_view, std::string_view, std::string_view) {
  return std::nullopt;
}

std::string executable_dir() { return {}; }

}  // namespace cinetrove::host
