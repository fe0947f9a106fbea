// A report under the word search of the film lists: the films printed are
// those the lists show, with the person search as well.
#include "reports/report_run_fixture.h"
#include "reports/title_list.h"

namespace cinetrove::testing {
namespace {

class ReportWordsTest : public ReportRunFixture {
 public:
  ReportWordsTest() { MEM().HEADING = "Tapes of 1995"; }
  // Expected bytes of a one-page list, films in the order given. Each film takes 4 off the 58
  // handed to the page end, so two films leave 58 - 8 = 50 and three leave 46.
  static std::string title_list_of(const std::vector<Film>& films) {
    std::string want = title_list::title_block() + title_list::heading("Title, Episode");
    for (const Film& f : films) want += title_list::detail(f);
    return want + CR + title_list::page_end(58 - 4 * static_cast<int>(films.size()), "  1");
  }
};

TEST_F(ReportWordsTest, TheWordsAndThePersonSelectTheFilmsPrinted) {
  std::vector<std::string> director(15, "");
  director[12] = "Ann Lee";
  // Eden has the word, in its critique, but not the person; Other has the person but not the word.
  // Both must be missing from the first report. The capitals in FIND still match "Wonder" and the
  // start of "Wonderland".
  add_films({{.title = "Wonder Boys", .names = director},
             {.title = "Eden", .critique = "A wonder of a film"},
             {.title = "Other", .names = director},
             {.title = "Wonderland", .names = director}});
  MEM().FIND = "WONDER";
  MEM().VALUE = "Ann Lee";
  set_up("2").to_file("words.txt");
  run_all([&] { reports::TTL_LST(*rt); });
  EXPECT_BYTES(file("words.txt"), title_list_of({{.title = "Wonder Boys", .names = director},
                                                 {.title = "Wonderland", .names = director}}));
  // Without a person the word alone selects: Eden joins, first by title, and Other stays out.
  MEM().VALUE = "";
  set_up("2").to_file("words2.txt");
  run_all([&] { reports::TTL_LST(*rt); });
  EXPECT_BYTES(file("words2.txt"),
               title_list_of({{.title = "Eden", .critique = "A wonder of a film"},
                              {.title = "Wonder Boys", .names = director},
                              {.title = "Wonderland", .names = director}}));
}

}  // namespace
}  // namespace cinetrove::testing
