// The disk names of the system's files.
#pragma once

#include <string>
#include <string_view>

namespace cinetrove::host {

// Disk names follow DOS: upper case, 8.3, ".DAT" when no extension is given.
// "OldPeople" -> "OLDPEOPL.DAT", "help" -> "HELP.DAT", "#CON#.$$$" stays.
std::string dos_name(std::string_view name);

}  // namespace cinetrove::host
