/*
 * Supplies the blocks of the full film description and leaves the run to run_report. For the film
 * in the FLM buffer, print_film first prints one large block of fixed layout that ends with the
 * first memo line, then the remaining memo lines as blocks of their own, then a closing rule. The
 * keyboard is checked between these steps, and a false result abandons the rest of the film.
 */
#include "reports/description_list.h"

#include "data/film_record.h"
#include "host/picture.h"
#include "host/text.h"
#include "system/runtime.h"

namespace cinetrove::reports {
namespace {

constexpr int kMemoLines = static_cast<int>(data::flm::kMemoSize / data::flm::kMemoLine);

// Line i (1..7) of the description memo.
std::string_view memo_line(const data::FlmRecord& F, int i) {
  return F.DESCRIPTION.view().substr(static_cast<std::size_t>(i - 1) * data::flm::kMemoLine,
                                     data::flm::kMemoLine);
}

using host::text::is_blank;

// The heading goes into the title block here; the page heading has none.
Block title(Runtime& rt) {
  // The clock is read once, so the date and the time printed belong to the same moment.
  const host::DateTime now = rt.screen.clock().now();
  return {
      Line(77)
          .at(4, date_text(now))
          .at(29, "Cinetrove   version 2.5")
          .at(71, time_of_day_text(now)),
      "",
      Line(74).at(10, centred(rt.MEM.HEADING.view(), 65)),
      "",
  };
}

Block page_heading(Runtime&) {
  return {
      frame_top(78, 2, 75),
      frame_sides(78, 2, 78).at(4, "Tape #").at(13, "Counter #").at(37, "Main/Episode Title"),
      frame_bottom(78, 2, 75),
  };
}

Block page_footer(int page) { return {footer_line(42, page)}; }

void detail(const data::FlmRecord& F, BlockText& b) {
  auto v = [](const data::Str& s) { return s.view(); };
  b.line(72)
      .field(5, 4, v(F.TAPE_NUMBER))
      .field(14, 5, v(F.COUNTER_NUM))
      .field(23, 50, v(F.MAIN_TITLE));
  b.line(72).field(23, 50, v(F.EPISODE_TITL));
  b.line(72)
      .at(15, "Rating:")
      .field(23, 5, v(F.MPB_RATING))
      .at(58, "Playtime:")
      .field(68, 5, host::picture_show("T1", v(F.PLAYTIME)));
  b.line(69)
      .at(13, "Category:")
      .field(23, 10, v(F.CATAGORY))
      .at(52, "Copyright Year:")
      .field(68, 2, host::picture_show("P##P", v(F.COPYRIGHT_YR)));
  b.line(77)
      .at(10, "Record Date:")
      .field(23, 8, host::picture_show("D1", v(F.RECORD_DATE)))
      .at(53, "Record Source:")
      .field(68, 10, v(F.RECORD_SOURC));
  b.line(77)
      .at(14, "Writers:")
      .field(23, 20, v(F.WRITER_1))
      .at(48, "Producer:")
      .field(58, 20, v(F.PRODUCER));
  b.line(77).field(23, 20, v(F.WRITER_2)).at(48, "Director:").field(58, 20, v(F.DIRECTOR));
  b.line(77).at(38, "Production Company:").field(58, 20, v(F.PROD_COMPANY));
  b.blank();
  b.line(62).at(23, "Lead Actors               Lead Actresses");
  b.line(65).field(18, 20, v(F.LEAD_ACTOR_1)).field(46, 20, v(F.LEAD_ACTRS_1));
  b.line(65).field(18, 20, v(F.LEAD_ACTOR_2)).field(46, 20, v(F.LEAD_ACTRS_2));
  b.blank();
  b.line(65).at(19, "Supporting Actors          Supporting Actresses");
  b.line(65).field(18, 20, v(F.SUPP_ACTOR_1)).field(46, 20, v(F.SUPP_ACTRS_1));
  b.line(65).field(18, 20, v(F.SUPP_ACTOR_2)).field(46, 20, v(F.SUPP_ACTRS_2));
  b.line(65).field(18, 20, v(F.SUPP_ACTOR_3)).field(46, 20, v(F.SUPP_ACTRS_3));
  b.blank();
  b.line(77).at(3, "Critique:").field(13, 65, v(F.CRITIQUES));
  b.line(77).at(5, "Awards:").field(13, 65, v(F.AWARDS));
  b.blank();
  b.line(77).at(6, "Desc.:").field(13, 65, memo_line(F, 1));
}

bool print_film(Runtime& rt, FilmPrinter& out) {
  const auto& F = rt.files.FLM;
  {
    BlockText& b = out.block();
    detail(F, b);
    out.print(b);
  }
  if (!out.keyboard_check()) return false;
  // The memo lines after the first, up to the last one that holds text.
  int last = 0;
  for (int i = kMemoLines; i >= 2; --i) {
    if (!is_blank(memo_line(F, i))) {
      last = i;
      break;
    }
  }
  for (int i = 2; i <= last; ++i) {
    BlockText& b = out.block();
    b.line(77).field(13, 65, memo_line(F, i));
    out.print(b);
    // One block per memo line lets the keyboard stop a long description between any two lines.
    if (!out.keyboard_check()) return false;
  }
  if (!out.keyboard_check()) return false;
  BlockText& b = out.block();
  // 76 characters from column 3 end at column 78, the full width of the line.
  b.line(78).repeat(3, 76, 0xC4);
  b.blank();
  out.print(b);
  return true;
}

}  // namespace

const ReportLayout& description_list_layout() {
  // Unlike the category list, this layout has a closing block, a single line with the program's
  // name.
  static const ReportLayout layout{
      .name = "DESC_LST",
      .page_length = 62,
      .title = title,
      .page_heading = page_heading,
      .page_footer = page_footer,
      .print_film = print_film,
      .closing = {Line(52).at(30, "Cinetrove   version 2.5")},
  };
  return layout;
}

void DESC_LST(Runtime& rt) { run_report(rt, description_list_layout()); }

}  // namespace cinetrove::reports
