// The code lists: film categories (type "C") and recording sources (type
// "S"), both kept in the CODES file and told apart by COD.SCODETYPE. Each
// list is a browse table over COD:KCODES that shows only the codes of one
// type (its range value, the type in the buffer when it starts) and adds
// every new code with that type; CodeUpd edits a code in place over the
// highlighted row.
//
//  - CODETBL: the pick list the film form drops down beside its category
//    and recording-source fields. Its window opens at the cursor; an echo
//    field two rows below the cursor row shows the highlighted code.
//  - CatTbl / SrcTbl: the film form's entry points; they set the type,
//    place the cursor (row 5 / row 8, column 18) and call CODETBL.
//  - CodeLU: the same list reached from the Utilities menu, at a fixed
//    place with the title MEM.CODETITLE in its frame; the Utilities menu
//    item it serves gives the type: item 1 categories, any other
//    recording sources.
//
// Lookup mode (MEM.REQUEST 4): the list starts at the code in COD.SCODE and
// Enter returns the highlighted record in the buffer with MEM.REQUEST 0;
// Esc and F7 leave MEM.REQUEST as it was.
#pragma once

namespace cinetrove {

class Runtime;

namespace reference {

void CODETBL(Runtime& rt);
void CodeLU(Runtime& rt, int item);
void CatTbl(Runtime& rt);
void SrcTbl(Runtime& rt);

}  // namespace reference
}  // namespace cinetrove
