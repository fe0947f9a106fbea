// The Title list, byte for byte: its title line, page heading, detail
// blocks and footer, the page break after fourteen films, and the empty
// catalogue.
#include "reports/title_list.h"

#include "reports/report_run_fixture.h"

namespace cinetrove::testing {
namespace {

class TitleListTest : public ReportRunFixture {
 protected:
  static std::string title_block() { return title_list::title_block(); }
  static std::string heading(std::string_view sorted_on) { return title_list::heading(sorted_on); }
  static std::string detail(const Film& f) { return title_list::detail(f); }
  static std::string page_end(int pad_lines, std::string_view page) {
    return title_list::page_end(pad_lines, page);
  }

  void print_to(std::string_view name, std::string_view sort_order) {
    MEM().HEADING = "Tapes of 1995";
    set_up(sort_order).to_file(name);
    run_all([&] { reports::TTL_LST(*rt); });
  }
};

TEST_F(TitleListTest, EmptyCatalogueHoldsTitleHeadingClosingAndOnePaddedPage) {
  print_to("empty.txt", "2");
  // The closing block is a single CR; the page then ends with CR, 58 LF
  // bytes and the footer showing page 1.
  EXPECT_BYTES(file("empty.txt"),
               title_block() + heading("Title, Episode") + CR + page_end(58, "  1"));
  EXPECT_EQ(MEM().PAGE, 1);
  EXPECT_EQ(MEM().LINE, 8 + 58 + 1);
}

TEST_F(TitleListTest, FourteenFilmsFillAPageAndTheFifteenthStartsTheNext) {
  const std::vector<Film> films = numbered_films(15);
  add_films(films);
  print_to("titles.txt", "2");

  std::string want = title_block() + heading("Title, Episode");
  for (int i = 0; i < 14; ++i) want += detail(films[i]);
  want += page_end(2, "  1");  // 14 x 4 = 56 of 58 body lines
  want += heading("Title, Episode") + detail(films[14]) + CR + page_end(54, "  2");
  EXPECT_BYTES(file("titles.txt"), want);
  EXPECT_EQ(MEM().PAGE, 2);
  EXPECT_EQ(MEM().LINE, 8 + 4 + 54 + 1);
}

TEST_F(TitleListTest, FieldsAreCutOrPaddedToTheirColumns) {
  const Film f{.title = std::string(50, 'T'), .episode = "E", .tape = "12", .counter = "7"};
  add_films({f});
  print_to("one.txt", "1");
  const std::string body = file("one.txt").substr(title_block().size() + heading("x").size());
  EXPECT_BYTES(body.substr(0, detail(f).size()), detail(f));
  // The order's name is printed after "Sorted on:".
  EXPECT_NE(file("one.txt").find("Sorted on: Tape Number, Counter     "), std::string::npos);
}

}  // namespace
}  // namespace cinetrove::testing
