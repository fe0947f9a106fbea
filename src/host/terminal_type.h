// Whether the terminal named by TERM can show the system's screen: the
// system must describe it, and it must be able to put the cursor anywhere
// (TERM=dumb cannot). Asked before the screen is taken, so that nothing is
// drawn on a terminal that cannot be used.
#pragma once

#include <optional>
#include <string>

namespace cinetrove::host {

// nullopt when TERM names a usable terminal; otherwise one line saying
// what is wrong and what to do.
std::optional<std::string> unusable_terminal_type(const char* term);

}  // namespace cinetrove::host
