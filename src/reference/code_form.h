// The code form: adds, changes or deletes one record of the codes file
// (film categories and tape sources) in a small window at the cursor.
#pragma once

namespace cinetrove {

class Runtime;

namespace reference {

// Works on rt.files.COD according to MEM.REQUEST (1 add, 2 change,
// 3 delete); leaves MEM.REQUEST 0 after a write or delete.
void CodeUpd(Runtime& rt);

}  // namespace reference
}  // namespace cinetrove
