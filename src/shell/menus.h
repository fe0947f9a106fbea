// The menu procedures: the main menu bar, its three pull-downs and the
// report pop-up that the film tables open. They share one design (see
// menus.cpp): a menu key line on row 22, the menu screen, and a loop of
// accept on the menu field and a call of the chosen item's procedure.
#pragma once

namespace cinetrove {

class Runtime;

namespace shell {

void MainMenu(Runtime& rt);
void PrntMenu(Runtime& rt);
void UtilMenu(Runtime& rt);
void OutMenu(Runtime& rt);
void RptMenu(Runtime& rt);

}  // namespace shell
}  // namespace cinetrove
