// The dialogs and status displays the whole system shares: the message box,
// the help window, and the idle procedure that keeps the help area in step
// with the highlighted menu item.
#pragma once

#include <string_view>

namespace cinetrove {

class Runtime;

namespace system {

// Shows the text (centred in 64 characters, a longer one cut) in the
// message box, waits for any key, closes the box.
void MESSAGE(Runtime& rt, std::string_view text);

// Opens the help window over rows 4 to 22, shows the help topic named by
// MEM.PROCNAME from the help file until Esc, and closes it again.
void help_window(Runtime& rt);

// Makes SHOWCLOCK the idle procedure, called at every poll of the keyboard.
void DISPLAY_ON(Runtime& rt);

// In a menu, shows the help lines of the highlighted item; elsewhere only
// resets the colours.
void SHOWCLOCK(Runtime& rt);

}  // namespace system
}  // namespace cinetrove
