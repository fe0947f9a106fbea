// The Category list (CAT_LST): for each selected film its tape and
// counter, main title, category and episode title. Page heading 8 lines,
// 57 body lines a page (detail blocks of 4 lines), footer 1 line.
#pragma once

#include "reports/report_run.h"

namespace cinetrove {

class Runtime;

namespace reports {

const ReportLayout& category_list_layout();

void CAT_LST(Runtime& rt);

}  // namespace reports
}  // namespace cinetrove
