/*
 * Walks the words once, left to right, filling a CommandLine whose empty verb marks that the
 * program's own options are still being read. take_data shares the loop's index, so the two-word
 * form of --data moves the scan past its directory. The first word that cannot be used ends the
 * parse with a message and no result.
 */
#include "cli/command_line.h"

#include <string_view>

namespace cinetrove::cli {

namespace {

// Takes --data DIR or --data=DIR at words[i]; true when words[i] is one.
bool take_data(const std::vector<std::string>& words, std::size_t& i, CommandLine& line,
               std::string* error, bool* failed) {
  std::string_view w = words[i];
  if (w == "--data") {
    // The next word is taken whatever it looks like: "--data --help" makes "--help" the directory.
    // Only a missing or empty word is refused.
    if (i + 1 >= words.size() || words[i + 1].empty()) {
      *error = "--data needs a directory: --data DIR";
      *failed = true;
      // Still true on failure, since the word was --data; the caller has to look at *failed before
      // going on.
      return true;
    }
    line.data_dir = words[++i];
    return true;
  }
  if (w.starts_with("--data=")) {
    if (w.size() == 7) {
      *error = "--data needs a directory: --data DIR";
      *failed = true;
      return true;
    }
    line.data_dir = std::string(w.substr(7));
    return true;
  }
  return false;
}

}  // namespace

std::optional<CommandLine> parse_command_line(const std::vector<std::string>& words,
                                              std::string* error) {
  CommandLine line;
  std::string ignored;
  if (!error) error = &ignored;
  bool failed = false;
  bool options_ended = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    // Only the first "--" is dropped, before or after the verb; a second one is kept as a verb or
    // argument.
    if (!options_ended && w == "--") {
      options_ended = true;
      continue;
    }
    if (line.verb.empty()) {
      if (!options_ended && take_data(words, i, line, error, &failed)) {
        if (failed) return std::nullopt;
        continue;
      }
      if (!options_ended && (w == "--help" || w == "-h")) {
        // Parsing goes on, so a bad option after --help still fails the whole line.
        line.action = CommandLine::Action::Help;
        continue;
      }
      if (!options_ended && (w == "--version" || w == "-V")) {
        // Help wins over Version in either order.
        if (line.action != CommandLine::Action::Help) line.action = CommandLine::Action::Version;
        continue;
      }
      // A lone "-" is not an option and becomes the verb.
      if (!options_ended && w.size() > 1 && w[0] == '-') {
        *error = "unknown option \"" + w + "\" (cinetrove --help lists the options)";
        return std::nullopt;
      }
      if (w.empty()) {
        *error = "an empty word where a verb was expected (cinetrove --help lists the verbs)";
        return std::nullopt;
      }
      line.verb = w;
      continue;
    }
    if (!options_ended && take_data(words, i, line, error, &failed)) {
      if (failed) return std::nullopt;
      continue;
    }
    line.arguments.push_back(w);
  }
  return line;
}

}  // namespace cinetrove::cli
