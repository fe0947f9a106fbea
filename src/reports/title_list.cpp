/*
 * Supplies the Title list as a layout for run_report(): fixed blocks for title, heading and
 * footer, and a function that prints one film from the current record.
 */
#include "reports/title_list.h"

#include "system/runtime.h"

namespace cinetrove::reports {
namespace {

Block title(Runtime&) { return {Line(52).at(29, "Cinetrove    version 2.5")}; }

Block page_heading(Runtime& rt) {
  return {
      frame_top(76, 6, 69),
      frame_sides(76, 6, 76).at(9, centred(rt.MEM.HEADING.view(), 65)),
      frame_sides(76, 6, 76).at(20, "Sorted on:").field(31, 25, rt.files.SOR.DESCRIPTION.view()),
      frame_bottom(76, 6, 69),
      frame_top(77, 6, 70),
      frame_sides(77, 6, 77).at(16, "Main / Episode Title").at(61, "Tape").at(68, "Counter"),
      frame_bottom(77, 6, 70),
  };
}

Block page_footer(int page) { return {footer_line(42, page)}; }

bool print_film(Runtime& rt, FilmPrinter& out) {
  const auto& F = rt.files.FLM;
  BlockText& b = out.block();
  b.line(73)
      .field(6, 50, F.MAIN_TITLE.view())
      .field(61, 4, F.TAPE_NUMBER.view())
      .field(69, 5, F.COUNTER_NUM.view());
  // This line is only 55 wide because its one field ends there: 6 + 50 - 1.
  b.line(55).field(6, 50, F.EPISODE_TITL.view());
  b.line(76).repeat(6, 71, 0xC4);
  // The blank line counts towards the page, making four lines a film: 14 films take 56 of the 58
  // body lines.
  b.blank();
  out.print(b);
  return out.keyboard_check();
}

}  // namespace

const ReportLayout& title_list_layout() {
  static const ReportLayout layout{
      .name = "TTL_LST",
      .page_length = 58,
      .title = title,
      .page_heading = page_heading,
      .page_footer = page_footer,
      .print_film = print_film,
      .closing = {},
  };
  return layout;
}

void TTL_LST(Runtime& rt) { run_report(rt, title_list_layout()); }

}  // namespace cinetrove::reports
