// The Tape list (TAPE_LST): for each selected film its tape and counter,
// titles, category, rating, copyright year, record date and stars. Its
// title line carries the date and time of its production. Page heading 8
// lines, 57 body lines a page (detail blocks of 5 lines), footer 1 line.
#pragma once

#include "reports/report_run.h"

namespace cinetrove {

class Runtime;

namespace reports {

const ReportLayout& tape_list_layout();

void TAPE_LST(Runtime& rt);

}  // namespace reports
}  // namespace cinetrove
