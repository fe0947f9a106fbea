// The Category list, byte for byte: fourteen films a page, the page
// ending in CR and one LF, the footer one column further left than the
// other lists'; in order "1" it lists the films in tape order.
#include "reports/category_list.h"

#include "reports/report_run_fixture.h"

namespace cinetrove::testing {
namespace {

class CategoryListTest : public ReportRunFixture {
 public:
  static std::string title_block() {
    return line(50, {{30, "Cinetrove version 2.5"}}) + CR + LF + CR;
  }
  // "By category" centred in 65: 27 blanks before, 27 after.
  static std::string heading(std::string_view sorted_on) {
    const std::string v(1, V);
    const std::string h = rep(27, ' ') + "By category" + rep(27, ' ');
    return line(75, {{4, TL + rep(70, H) + TR}}) + LF + CR + line(75, {{4, v}, {8, h}, {75, v}}) +
           LF + CR + line(75, {{4, v}, {21, "Sorted on:"}, {32, pad(sorted_on, 25)}, {75, v}}) +
           LF + CR + line(75, {{4, BL + rep(70, H) + BR}}) + LF + CR +
           line(76, {{4, TL + rep(71, H) + TR}}) + LF + CR +
           line(76, {{4, v}, {6, "Tape"}, {14, "Counter"}, {43, "Main Title"}, {76, v}}) + LF + CR +
           line(76, {{4, v}, {13, "Category"}, {41, "Episode Title"}, {76, v}}) + LF + CR +
           line(76, {{4, BL + rep(71, H) + BR}}) + CR + LF + CR;
  }
  static std::string detail(const Film& f) {
    return line(74, {{6, pad(f.tape, 4)}, {15, pad(f.counter, 5)}, {25, pad(f.title, 50)}}) + LF +
           CR + line(74, {{13, pad(f.category, 10)}, {25, pad(f.episode, 50)}}) + LF + CR +
           line(74, {{6, rep(69, RULE)}}) + CR + LF + LF + CR;
  }
  static std::string page_end(int pad_lines, std::string_view page) {
    return CR + rep(pad_lines, '\n') + line(41, {{39, std::string(page)}}) + CR + LF + CR;
  }
};

TEST_F(CategoryListTest, FourteenFilmsAPageInTapeOrderForOrderOne) {
  std::vector<Film> films = numbered_films(15);
  const char* categories[] = {"Western", "Comedy", "Drama"};
  for (std::size_t i = 0; i < films.size(); ++i) {
    films[i].category = categories[i % 3];
    films[i].title = "Title " + std::to_string(100 - i);  // title order is the reverse
  }
  // Added out of tape order.
  std::vector<Film> shuffled(films.rbegin(), films.rend());
  std::swap(shuffled[3], shuffled[9]);
  add_films(shuffled);
  MEM().HEADING = "By category";
  set_up("1").to_file("cats.txt");
  run_all([&] { reports::CAT_LST(*rt); });

  std::string want = title_block() + heading("Tape Number, Counter");
  for (int i = 0; i < 14; ++i) want += detail(films[i]);
  want += page_end(1, "  1");  // 14 x 4 = 56 of 57
  want += heading("Tape Number, Counter") + detail(films[14]) + CR + page_end(53, "  2");
  EXPECT_BYTES(file("cats.txt"), want);
}

}  // namespace
}  // namespace cinetrove::testing
