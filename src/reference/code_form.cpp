#include "reference/code_form.h"

#include "shell/runtime.h"

namespace cinetrove::reference {

void CodeUpd(Runtime& rt) { rt.screen.beep(); }

}  // namespace cinetrove::reference
