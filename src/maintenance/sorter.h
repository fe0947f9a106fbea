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
// Safety: the records live in the old copy from the rename on. The new file
// is written in one transaction, so that after a crash it is empty or
// whole, and the old copy is deleted only when every one of its records was
// read, added and committed (they are counted). When the copy cannot be
// finished (a read of the old copy fails, as on a damaged file, or a write
// of the new one), or the old copy cannot be opened, or the new file cannot
// be created, the old copy is put back under the file's name (see
// system/old_copy.h), and the user is told with MESSAGE. A sort interrupted
// by a crash is put back by the next CFM_CHECK of the file. A step that
// fails before the copy beeps, shows its message and returns at once,
// without CFM_EXIT.
//
// A file another program holds opens read-only: the sort is refused with a
// message naming that program's claim, and nothing is touched.
//
// `item` is the number of the Utilities menu item the sorter serves.
// rt.free_memory gives the free-memory figure.
#pragma once

namespace cinetrove {

class Runtime;

namespace maintenance {

void Sorter(Runtime& rt, int item);

}  // namespace maintenance
}  // namespace cinetrove
