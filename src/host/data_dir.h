// The data directory: the folder whose files are the catalogue. It is the
// one given with --data, or the user's ($XDG_DATA_HOME/cinetrove); it is
// created when absent (mode 700: a catalogue is private), and must be a
// folder the program can read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cinetrove::host {

// The data directory to use (created when absent), as an absolute path;
// nullopt with *error one line naming the folder and what is wrong. With
// `create` false an absent directory is not made: its path comes back with
// *absent set (a run that writes nothing).
std::optional<std::string> prepare_data_dir(const std::optional<std::string>& chosen,
                                            std::string* error, bool create = true,
                                            bool* absent = nullptr);

// True when the directory holds a file of that name, whatever the letter
// case of either.
bool dir_holds_file(const std::string& dir, std::string_view name);

}  // namespace cinetrove::host
