// The stop box: the dialog through which an unrecoverable error is shown.
// A box of 7 rows by 50 columns at row 10, column 16, titled "Program
// Stop", the message (cut to 46 characters) centred on its fourth row and
// "Press Esc to quit program, Enter to continue" centred on its sixth.
// Esc, the cancel code (F7, Ctrl-Esc) and Ctrl-Q end the program at once
// (ProgramEnd with kStopBoxExit); Enter and Ctrl-Enter close the box and
// return. Any other key beeps and leaves the box up.
#pragma once

#include <string_view>

namespace cinetrove::host {

class Screen;

void stop_box(Screen& screen, std::string_view message);

}  // namespace cinetrove::host
