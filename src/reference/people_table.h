// PeoLU: the list of performer and staff names (the PEOPLE file in
// PEO:KNAMES order), a browse table whose window opens at the cursor, with
// PeoUpd editing a name in place over the highlighted row.
//
// Lookup mode (MEM.REQUEST 4, from the film form's name fields and the
// performer search): the list starts at the first name not less than
// PEO.NAMES, and Enter returns the highlighted record in the buffer with
// MEM.REQUEST 0; Esc and F7 leave MEM.REQUEST as it was. From the
// Utilities menu it runs in update mode. An empty file opens the form for a
// first name at once; abandoning that add closes the list.
#pragma once

namespace cinetrove {

class Runtime;

namespace reference {

void PeoLU(Runtime& rt);

}  // namespace reference
}  // namespace cinetrove
