// The Description list (DESC_LST): the full record of every selected
// film — titles, ratings, dates, sources, all the people, critique, awards
// and the whole description memo — each followed by a separator. The
// report heading and the date and time go into the title block; the
// report ends with the product title line. Page heading 3 lines, 62 body
// lines a page, footer 1 line.
//
// A film prints as its 22-line detail block (memo line 1 on its last
// line), then memo lines 2 up to the last one that is not blank (blank
// ones in between included), one block each, then the 2-line separator.
// Each block goes to the writer separately, so a film may cross a page.
#pragma once

#include "reports/report_run.h"

namespace cinetrove {

class Runtime;

namespace reports {

const ReportLayout& description_list_layout();

void DESC_LST(Runtime& rt);

}  // namespace reports
}  // namespace cinetrove
