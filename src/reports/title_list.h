// The Title list (TTL_LST): for each selected film its main and episode
// titles, tape number and counter position, in the sort order chosen on
// the set-up form. Page heading 7 lines, 58 body lines a page (detail
// blocks of 4 lines), footer 1 line.
#pragma once

#include "reports/report_run.h"

namespace cinetrove {

class Runtime;

namespace reports {

// The layout the run prints the Title list with.
const ReportLayout& title_list_layout();

void TTL_LST(Runtime& rt);

}  // namespace reports
}  // namespace cinetrove
