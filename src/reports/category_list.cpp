/*
 * Supplies the blocks of one report as a ReportLayout and leaves the run itself to run_report. The
 * headings take their text from the run's heading and sort description, and print_film builds each
 * detail block from the film record then in the FLM buffer.
 */
#include "reports/category_list.h"

#include "system/runtime.h"

namespace cinetrove::reports {
namespace {

Block title(Runtime&) { return {Line(50).at(30, "Cinetrove version 2.5")}; }

Block page_heading(Runtime& rt) {
  return {
      frame_top(75, 4, 70),
      frame_sides(75, 4, 75).at(8, centred(rt.MEM.HEADING.view(), 65)),
      frame_sides(75, 4, 75).at(21, "Sorted on:").field(32, 25, rt.files.SOR.DESCRIPTION.view()),
      frame_bottom(75, 4, 70),
      frame_top(76, 4, 71),
      frame_sides(76, 4, 76).at(6, "Tape").at(14, "Counter").at(43, "Main Title"),
      frame_sides(76, 4, 76).at(13, "Category").at(41, "Episode Title"),
      frame_bottom(76, 4, 71),
  };
}

Block page_footer(int page) { return {footer_line(41, page)}; }

bool print_film(Runtime& rt, FilmPrinter& out) {
  const auto& F = rt.files.FLM;
  BlockText& b = out.block();
  b.line(74)
      .field(6, 4, F.TAPE_NUMBER.view())
      .field(15, 5, F.COUNTER_NUM.view())
      .field(25, 50, F.MAIN_TITLE.view());
  b.line(74).field(13, 10, F.CATAGORY.view()).field(25, 50, F.EPISODE_TITL.view());
  // 69 characters from column 6 end at column 74, the full width of the line.
  b.line(74).repeat(6, 69, 0xC4);
  b.blank();
  out.print(b);
  // The result of the keyboard check goes back to the caller as the film's own result.
  return out.keyboard_check();
}

}  // namespace

const ReportLayout& category_list_layout() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const ReportLayout layout{
      .name = "CAT_LST",
      .page_length = 57,
      .title = title,
      .page_heading = page_heading,
      .page_footer = page_footer,
      .print_film = print_film,
      .closing = {},
  };
  return layout;
}

void CAT_LST(Runtime& rt) { run_report(rt, category_list_layout()); }

}  // namespace cinetrove::reports
