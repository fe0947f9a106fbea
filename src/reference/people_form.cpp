#include "reference/people_form.h"

#include "shell/runtime.h"

namespace cinetrove::reference {

void PeoUpd(Runtime& rt) { rt.screen.beep(); }

}  // namespace cinetrove::reference
