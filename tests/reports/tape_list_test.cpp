// The Tape list, byte for byte: the title line with the date and time of
// its production, the page heading, the 5-line detail with the copyright
// year and record date through their pictures, eleven films a page.
#include "reports/tape_list.h"

#include "reports/report_run_fixture.h"

namespace cinetrove::testing {
namespace {

// Runs the report into a file with a fixed clock and compares the bytes with text rebuilt by the
// static helpers. They are joined in print order: the title block once, then for each page a
// heading, its details and the page end. Each helper ends with its own line ends, so the pieces
// join with nothing between them.
class TapeListTest : public ReportRunFixture {
 public:
  static std::string title_block(std::string_view date, std::string_view time) {
    return line(
               75,
               {{5, std::string(date)}, {30, "Cinetrove   version 2.5"}, {69, std::string(time)}}) +
           CR + LF + CR;
  }
  // "Tape records" centred in 65: 26 blanks before, 27 after.
  static std::string heading(std::string_view sorted_on) {
    const std::string v(1, V);
    const std::string h = rep(26, ' ') + "Tape records" + rep(27, ' ');
    // The upper frame is 71 characters from column 5 and so ends at 75; the lower one is 73 from
    // column 4 and ends at 76. The heading takes eight line feeds.
    return line(75, {{5, TL + rep(69, H) + TR}}) + LF + CR + line(75, {{5, v}, {8, h}, {75, v}}) +
           LF + CR + line(75, {{5, v}, {22, "Sorted on:"}, {33, pad(sorted_on, 25)}, {75, v}}) +
           LF + CR + line(75, {{5, BL + rep(69, H) + BR}}) + LF + CR +
           line(76, {{4, TL + rep(71, H) + TR}}) + LF + CR +
           line(76, {{4, v}, {6, "Tape"}, {14, "Counter"}, {41, "Main\\Episode Titles"}, {76, v}}) +
           LF + CR +
           line(76, {{4, v},
                     {7, "No"},
                     {15, "Number"},
                     {26, "Category"},
                     {40, "Rating"},
                     {50, "YR"},
                     {56, "Rec. Date"},
                     {70, "Stars"},
                     {76, v}}) +
           LF + CR + line(76, {{4, BL + rep(71, H) + BR}}) + CR + LF + CR;
  }
  static std::string detail(const Film& f, std::string_view year, std::string_view date) {
    // Four lines of text but five line feeds: the second LF at the end leaves the blank line that
    // makes a film five lines high.
    return line(74, {{6, pad(f.tape, 4)}, {15, pad(f.counter, 5)}, {25, pad(f.title, 50)}}) + LF +
           CR + line(74, {{25, pad(f.episode, 50)}}) + LF + CR +
           line(74, {{25, pad(f.category, 10)},
                     {40, pad(f.rating, 5)},
                     {50, std::string(year)},
                     {57, std::string(date)},
                     {70, pad(f.stars, 5)}}) +
           LF + CR + line(74, {{6, rep(69, RULE)}}) + CR + LF + LF + CR;
  }
  static std::string page_end(int pad_lines, std::string_view page) {
    // The page number must come already padded to three characters, as in "  1", to fill columns
    // 40 to 42.
    return CR + rep(pad_lines, '\n') + line(42, {{40, std::string(page)}}) + CR + LF + CR;
  }
};

TEST_F(TapeListTest, ElevenFilmsAPageWithDateTimeAndPictures) {
  // One film more than a page holds, so the page break and a short last page are both covered.
  std::vector<Film> films = numbered_films(12);
  for (Film& f : films) {
    f.category = "Drama";
    f.rating = "PG-13";
    f.copyright = "95";
    f.record_date = " 3/14/94";
    f.stars = "***";
  }
  films[0].copyright = "";  // blank values print as blanks
  films[0].record_date = "";
  add_films(films);
  clock.set_now({1995, 1, 5, 0, 7, 30, 0});
  // heading() has this same text built in, so the two must change together.
  MEM().HEADING = "Tape records";
  set_up("1").to_file("tapes.txt");
  run_all([&] { reports::TAPE_LST(*rt); });

  std::string want = title_block(" 1/05/95", "12:07AM") + heading("Tape Number, Counter");
  want += detail(films[0], "  ", "        ");
  for (int i = 1; i < 11; ++i) want += detail(films[i], "95", " 3/14/94");
  want += page_end(2, "  1");  // 11 x 5 = 55 of 57
  // The second page holds one film: 57 - 5 = 52 lines to fill. The extra CR is the closing block,
  // printed once after the last film and so absent from page one.
  want += heading("Tape Number, Counter") + detail(films[11], "95", " 3/14/94") + CR +
          page_end(52, "  2");
  EXPECT_BYTES(file("tapes.txt"), want);
}

TEST_F(TapeListTest, TitleLineTellsTheTimeOnATwelveHourClock) {
  struct Case {
    host::DateTime now;
    const char* date;
    const char* time;
  };
  // Noon stays 12 with PM, 13 becomes 1, and one-digit hours and months get a blank while days and
  // minutes keep their zero. Midnight is covered by the test above.
  const Case cases[] = {
      {{2024, 12, 31, 12, 0}, "12/31/24", "12:00PM"},
      {{2003, 10, 9, 13, 45}, "10/09/03", " 1:45PM"},
      {{1999, 7, 4, 9, 5}, " 7/04/99", " 9:05AM"},
      {{2000, 2, 29, 23, 59}, " 2/29/00", "11:59PM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    clock.set_now(c.now);
    set_up("1").to_file("clock.txt");
    run_all([&] { reports::TAPE_LST(*rt); });
    // Empty arguments give the right length because the title line is padded to 75 whatever it
    // holds.
    EXPECT_BYTES(file("clock.txt").substr(0, title_block("", "").size()),
                 title_block(c.date, c.time));
  }
}

}  // namespace
}  // namespace cinetrove::testing
