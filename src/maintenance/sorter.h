// The sorter: rewrites the film file, the names file or the codes file so
// that its records lie in a useful physical order. The file is closed,
// renamed to its old copy ("OldFilms", "OldPeople", "OldCodes"), created
// anew and filled from the old copy in the wanted order; the old copy is
// deleted at the end.
//
//   Utilities item 5 "Sort Film Titles"  CINETRV by main title, then
//                                        episode title (both the whole 50
//                                        characters, letter case ignored)
//   Utilities item 6 "Sort Performers"   PEOPLE in PEO:KNAMES order
//   Utilities item 7 "Sort Codes File"   CODES in COD:KCODES order
//
// Any other item number: nothing but CFM_INIT and CFM_EXIT.
//
// Safety: the records live in the old copy from the rename on, and the old
// copy is deleted only when every one of its records was added to the new
// file without an error (they are counted) and the new file was closed
// cleanly. Otherwise the sort beeps and leaves both files; the old copy then
// holds the whole file as it was, and a later sort stops at the rename
// ("... creating a backup ...") until the old copy is restored or removed
// by hand (see the README). A step that fails beeps, shows its message and
// returns at once, without CFM_EXIT.
//
// REQUIRES: the item chosen in the calling menu is readable as
// rt.screen.choice() when Sorter starts (the menu's window is on top and its
// accept ended with that item chosen). rt.free_memory gives the free-memory
// figure.
#pragma once

namespace cinetrove {

class Runtime;

namespace maintenance {

void Sorter(Runtime& rt);

}  // namespace maintenance
}  // namespace cinetrove
