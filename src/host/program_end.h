// Ending the program at once from anywhere below the main procedure ("Quit",
// Esc in the stop box). Thrown, and caught only by main() (and by tests),
// so that every open file and screen is closed on the way out by its owner.
#pragma once

namespace cinetrove::host {

struct ProgramEnd {
  int exit_code;
};

// The exit code when the user ends the program from the stop box.
inline constexpr int kStopBoxExit = 3;

}  // namespace cinetrove::host
