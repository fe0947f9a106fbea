#include "reports/output_device.h"

#include "shell/runtime.h"

namespace cinetrove::reports {

void GetDevc(Runtime& rt, int /*mode*/) { rt.screen.beep(); }

}  // namespace cinetrove::reports
