// Srch_For: the performer search. A small form on memory only (procedure
// kind "MemForm") that asks for the name of a person and leaves it in
// MEM.VALUE; the film lists then show only the films that name that person
// and F3 there prints that person's reports. Called with F5 from the film
// table and the tape table, which build their list anew afterwards.
//
// On entry MEM.VALUE is blanked. The ways out:
//   Enter, F2   the typed name into MEM.VALUE, MEM.REQUEST 0
//   F5          the typed name into MEM.VALUE, then the list of people
//               (PeoLU in lookup mode) opened at it; a picked name goes into
//               MEM.VALUE and the form completes as with Enter; without a
//               pick the cursor stays on the name, which keeps the typing
//   Esc, Up     the typed name into MEM.VALUE; MEM.REQUEST unchanged
//   F7          MEM.VALUE keeps what it held (blank, or the name an earlier
//               F5 took); MEM.REQUEST unchanged
// F1 opens the help window and returns to the name.
#pragma once

namespace cinetrove {

class Runtime;

namespace films {

void Srch_For(Runtime& rt);

}  // namespace films
}  // namespace cinetrove
