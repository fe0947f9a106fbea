// The main procedure: the program is one call of it.
#pragma once

#include <array>
#include <cstdint>

namespace cinetrove {

class Runtime;

namespace shell {

// Prepares the screen and keys, registers the data files, opens the help
// pages file, starts the idle procedure and runs the main menu; when the
// main menu is left it releases the file set and returns. "Quit" and the
// stop box end the program from below with host::ProgramEnd.
void CINETRV(Runtime& rt);

// The monochrome translation: blue shown as green, green as light green,
// every other colour as itself.
std::array<std::uint8_t, 32> monochrome_table();

}  // namespace shell
}  // namespace cinetrove
