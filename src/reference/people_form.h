// The performer form: adds, changes or deletes one record of the people
// file (actors and actresses) in a small window.
#pragma once

namespace cinetrove {

class Runtime;

namespace reference {

// Works on rt.files.PEO according to MEM.REQUEST (1 add, 2 change,
// 3 delete); leaves MEM.REQUEST 0 after a write or delete.
void PeoUpd(Runtime& rt);

}  // namespace reference
}  // namespace cinetrove
