// FindWord: the word search of the film lists (F4). A one-line box on top
// of the table asks for words (40 characters, starting with the words of
// the search now in force) and leaves them in MEM.FIND; the film lists then
// show only the films in which every word begins a word of the film (see
// word_filter.h), together with the person search of F5.
//
//   Enter, F2   the typed words into MEM.FIND (blank: no word search)
//   Esc, F7     MEM.FIND as it was
//   F1          the help window, then back to the words
//
// Returns true when MEM.FIND was set (the list is to be built anew).
#pragma once

namespace cinetrove {

class Runtime;

namespace films {

bool FindWord(Runtime& rt);

}  // namespace films
}  // namespace cinetrove
