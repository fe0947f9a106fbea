// The main menu bar of CINETRV and its three pull-downs, built on the menu
// engine (ui/menu.h). The report pop-up of the film tables is
// reports::RptMenu.
#pragma once

namespace cinetrove {

class Runtime;

namespace shell {

void MainMenu(Runtime& rt);
void PrntMenu(Runtime& rt);
void UtilMenu(Runtime& rt);
void OutMenu(Runtime& rt);

}  // namespace shell
}  // namespace cinetrove
