// TapeTbl: the films by where they are recorded — in FLM:KTAPE order (tape
// number, then counter reading) — with the details of the film under the
// bar beside the list. Everything else is as in the film table
// (films/film_list.h): the film form, the name filter, F3 to F6, Alt-C,
// Left and Right, the empty-list prompt.
//
// Screen: the window at row 2, column 4, 20 rows by 77 columns; the list
// frame over window rows 2-20, columns 1-14, with 17 rows of tape number
// (column 3) and counter (column 8); the panel to the right with the
// titles centred in 50 columns, the codes and dates, and the performers
// and staff in three columns (role letters W, W, D, P, C before the staff).
//
// Hand-over, mirrored: the list starts at MEM.SAVETAPE / MEM.SAVECOUNTER
// (the film the film table last showed; the first tape when both are
// blank); every panel drawn copies the bar film's title and episode heads
// to MEM.SAVETITLEK / MEM.SAVEEPISODEK. Closing blanks those two and
// MEM.VALUE; Left and Right keep them.
//
// The locator holds 4 characters and fills from the right, so digits typed
// line up with tape numbers stored right-aligned: typing 1 and 2 seeks
// "  12". A fifth character is ignored until the text starts afresh.
#pragma once

namespace cinetrove {

class Runtime;

namespace films {

void TapeTbl(Runtime& rt);

}  // namespace films
}  // namespace cinetrove
