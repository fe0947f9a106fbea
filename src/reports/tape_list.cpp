/*
 * Supplies the Tape list as a layout of figures and functions that run_report() works from. The
 * functions for title, heading and footer return finished blocks, while print_film() fills the
 * shared block of the FilmPrinter from the current film record and prints it.
 */
#include "reports/tape_list.h"

#include "host/picture.h"
#include "system/runtime.h"

namespace cinetrove::reports {
namespace {

// The date and the time of day are read from the clock as the title line
// is printed, so a copy printed after viewing carries its own.
Block title(Runtime& rt) {
  // The clock is read once, so date and time belong to the same moment.
  const host::DateTime now = rt.screen.clock().now();
  return {Line(75)
              .at(5, date_text(now))
              .at(30, "Cinetrove   version 2.5")
              .at(69, time_of_day_text(now))};
}

Block page_heading(Runtime& rt) {
  return {
      frame_top(75, 5, 69),
      frame_sides(75, 5, 75).at(8, centred(rt.MEM.HEADING.view(), 65)),
      frame_sides(75, 5, 75).at(22, "Sorted on:").field(33, 25, rt.files.SOR.DESCRIPTION.view()),
      frame_bottom(75, 5, 69),
      frame_top(76, 4, 71),
      frame_sides(76, 4, 76).at(6, "Tape").at(14, "Counter").at(41, "Main\\Episode Titles"),
      frame_sides(76, 4, 76)
          .at(7, "No")
          .at(15, "Number")
          .at(26, "Category")
          .at(40, "Rating")
          .at(50, "YR")
          .at(56, "Rec. Date")
          .at(70, "Stars"),
      frame_bottom(76, 4, 71),
  };
}

Block page_footer(int page) { return {footer_line(42, page)}; }

bool print_film(Runtime& rt, FilmPrinter& out) {
  const auto& F = rt.files.FLM;
  BlockText& b = out.block();
  b.line(74)
      .field(6, 4, F.TAPE_NUMBER.view())
      .field(15, 5, F.COUNTER_NUM.view())
      .field(25, 50, F.MAIN_TITLE.view());
  b.line(74).field(25, 50, F.EPISODE_TITL.view());
  b.line(74)
      .field(25, 10, F.CATAGORY.view())
      .field(40, 5, F.MPB_RATING.view())
      .field(50, 2, host::picture_show("P##P", F.COPYRIGHT_YR.view()))
      .field(57, 8, host::picture_show("D1", F.RECORD_DATE.view()))
      .field(70, 5, F.STARS.view());
  // The rule starts in column 6 and ends in 74, the full width of the lines above it.
  b.line(74).repeat(6, 69, 0xC4);
  b.blank();
  out.print(b);
  return out.keyboard_check();
}

}  // namespace

const ReportLayout& tape_list_layout() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const ReportLayout layout{
      .name = "TAPE_LST",
      .page_length = 57,
      .title = title,
      .page_heading = page_heading,
      .page_footer = page_footer,
      .print_film = print_film,
      .closing = {},
  };
  return layout;
}

void TAPE_LST(Runtime& rt) { run_report(rt, tape_list_layout()); }

}  // namespace cinetrove::reports
