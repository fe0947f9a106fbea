// Where the program's own files are, found from the program's location so
// that an installed tree can be moved (an unpacked package runs from
// wherever it was unpacked), and where the user's files go.
//
// Installed (PREFIX/bin/cinetrove):
//   PREFIX/libexec/cinetrove/        the helper programs (page)
//   PREFIX/share/cinetrove/          the delivered sources, settings.default
// In the build tree (BUILD/cinetrove):
//   BUILD/                           the helper programs, settings.default
//   BUILD/share/cinetrove/           the delivered sources
// The user's:
//   $XDG_CONFIG_HOME/cinetrove/settings   (default ~/.config/...)
//   $XDG_DATA_HOME/cinetrove/             the catalogue when no --data is
//                                         given (default ~/.local/share/...)
#pragma once

#include <string>
#include <vector>

namespace cinetrove::host {

struct Installation {
  std::string program_dir;                    // the folder of the running program
  std::string share_dir;                      // the delivered sources ("" when none is found)
  std::vector<std::string> helper_dirs;       // looked in for helper programs before PATH
  std::vector<std::string> default_settings;  // settings.default candidates, first found wins

  // The installation of the program at program_dir.
  static Installation at(const std::string& program_dir);
  // The installation of the running program (/proc/self/exe).
  static Installation of_this_program();
};

// The folder of the running program, "" when it cannot be told.
std::string running_program_dir();

// $XDG_CONFIG_HOME/cinetrove (or ~/.config/cinetrove); "" without either.
std::string user_config_dir();
// $XDG_DATA_HOME/cinetrove (or ~/.local/share/cinetrove); "" without either.
std::string user_data_dir();

}  // namespace cinetrove::host
