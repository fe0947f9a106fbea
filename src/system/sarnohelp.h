// The help area: rows 23 to 25 always show the help page for what the user
// is doing, kept in the help pages file under the current procedure's name
// and a label. A page that does not exist is replaced by a framed notice
// naming the page asked for (built in the record buffer, never written).
#pragma once

#include <string_view>

namespace cinetrove {

class Runtime;

namespace system {

// Draws the page of MEM.PROCNAME (or "%GLOBAL" when the label holds a "%")
// and the label, unless it is the page on the screen already.
void SARNOHELP(Runtime& rt, std::string_view label);

}  // namespace system
}  // namespace cinetrove
