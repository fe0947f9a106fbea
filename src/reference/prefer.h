// The default values form: the default report heading and the page program
// of the single settings record, edited in place in the buffer loaded at
// start-up and written back as a change.
#pragma once

namespace cinetrove {

class Runtime;

namespace reference {

// Always works as a change: sets MEM.REQUEST to 2 on entry and to 0 after
// the write. Leaving without writing keeps in the buffer whatever fields
// were completed, so report set-up and the reports use those values for
// the rest of the run while the file keeps the old ones.
// REQUIRES: the settings record was read into rt.files.CFG (the main menu
// does it when it starts).
void PREFER(Runtime& rt);

}  // namespace reference
}  // namespace cinetrove
