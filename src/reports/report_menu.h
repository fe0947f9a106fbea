// The report menu: the pop-up that F3 of the film tables opens over the
// list, and the four reports it offers, which the main menu's Reports
// pull-down offers too.
#pragma once

#include <vector>

#include "ui/menu.h"

namespace cinetrove {

class Runtime;

namespace reports {

// The four reports in menu order: title, tape, category, description list.
std::vector<ui::MenuItem> report_items();

void RptMenu(Runtime& rt);

}  // namespace reports
}  // namespace cinetrove
