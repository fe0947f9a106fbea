/*
 * Pairs the four report names with the functions that run them and offers them in a pop-up menu.
 */
#include "reports/report_menu.h"

#include "reports/category_list.h"
#include "reports/description_list.h"
#include "reports/tape_list.h"
#include "reports/title_list.h"

namespace cinetrove::reports {

std::vector<ui::MenuItem> report_items() {
  return {{"Title List", TTL_LST},
          {"Tape List", TAPE_LST},
          {"Category List", CAT_LST},
          {"Description List", DESC_LST}};
}

// The box size is fixed here and does not follow the number of items, so check it when
// report_items() changes.
void RptMenu(Runtime& rt) {
  ui::run_menu(rt, {.name = "RptMenu",
                    .kind = ui::MenuKind::PopUp,
                    .items = report_items(),
                    .box_row = 6,
                    .box_col = 41,
                    .box_rows = 6,
                    .box_cols = 18});
}

}  // namespace cinetrove::reports
