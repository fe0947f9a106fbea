// The stop box: the dialog through which an unrecoverable error is shown.
// A box of 7 rows by 50 columns at row 10, column 16, titled "Program
// Stop", the message centred on its fourth row and "Press Esc to quit
// program, Enter to continue" centred on its sixth. A message wider than
// the box's 46 columns is broken at blanks over the second to fourth rows
// (three lines at most, the last one cut), so that a long text, such as one
// naming a path, is read whole.
// Esc, the cancel code (F7, Ctrl-Esc) and Ctrl-Q end the program at once
// (ProgramEnd with kStopBoxExit); Enter and Ctrl-Enter close the box and
// return. Any other key beeps and leaves the box up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cinetrove::host {

class Screen;

void stop_box(Screen& screen, std::string_view message);

// The lines the stop box shows a message on (one to three, each at most 46
// characters).
std::vector<std::string> stop_box_lines(std::string_view message);

}  // namespace cinetrove::host
