// FilmTbl: the catalogue's main list — every film in title order
// (FLM:KTITLE), with the details of the film under the bar beside the list.
// A browse table on the film file with the film form and the additions the
// two film lists share (films/film_list.h).
//
// Screen: the window at row 2, column 1, 20 rows by 80 columns. The list
// frame over window rows 2-20, columns 1-39; 17 list rows of the first 36
// characters of the main title, with a blinking code 16 at column 38 when
// the title is longer. The detail panel on the right shows the film under
// the bar, read again by its record number before every wait.
//
// Hand-over: the list starts at MEM.SAVETITLEK / MEM.SAVEEPISODEK (the film
// the tape table last showed; the first title when both are blank); every
// panel drawn copies the bar film's tape and counter to MEM.SAVETAPE /
// MEM.SAVECOUNTER for the tape table. Closing the table blanks those two
// and MEM.VALUE; Left and Right keep them.
//
// The locator takes 12 characters into FLM.SMAINTITLEK (the episode head
// blank), of which the key uses the first 10.
#pragma once

namespace cinetrove {

class Runtime;

namespace films {

void FilmTbl(Runtime& rt);

}  // namespace films
}  // namespace cinetrove
