// TapeTbl: the list of tapes and counters, the detail panel at its places,
// the right-filling tape locator, the name filter, the hand-over back to
// the film table and the empty-list prompt.
#include "films/tape_table.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "films/film_table.h"
#include "films/film_table_fixture.h"

namespace cinetrove::testing {
namespace {

// The list rows and panel positions below are read relative to this place; the hand-over test
// switches to kFilmList once the film table is running.
constexpr ListPlace kList = kTapeList;

class TapeTableTest : public FilmTableFixture {
 protected:
  // Gives true when the scripted keys run out with the table still open and false when a key has
  // closed it, so the tests assert one or the other to show which end they expect.
  bool run_table() {
    return run([&] { films::TapeTbl(*rt); });
  }
  // The film under the bar, as the panel hands it to the film table.
  std::string bar_title() const { return std::string(rt->MEM.SAVETITLEK.trimmed()); }
};

// Each text is compared at its full field width, so padding and alignment are checked along with
// the words.
TEST_F(TapeTableTest, DetailPanelShowsTheBarFilmAtItsPlaces) {
  add_film({.title = "Casablanca",
            .tape = "  12",
            .counter = "00345",
            .episode = "Part One",
            .more = [](data::FlmRecord& f) {
              f.CATAGORY = "Drama";
              f.MPB_RATING = "PG";
              f.RECORD_SOURC = "HBO";
              f.STARS = "****";
              // Appears as " 1/05/95": the first number is filled with a blank, the second with a
              // zero.
              f.RECORD_DATE = "1/5/95";
              // The last two digits go after the colon, so "142" appears as " 1:42".
              f.PLAYTIME = "142";
              // A single digit is filled with a zero to two places, "05".
              f.COPYRIGHT_YR = "5";
              f.LEAD_ACTOR_1 = "Humphrey Bogart";
              f.LEAD_ACTRS_1 = "Ingrid Bergman";
              f.WRITER_1 = "Julius Epstein";
              f.LEAD_ACTOR_2 = "Paul Henreid";
              f.WRITER_2 = "Philip Epstein";
              f.SUPP_ACTOR_1 = "Claude Rains";
              f.SUPP_ACTRS_1 = "Joy Page";
              f.DIRECTOR = "Michael Curtiz";
              f.SUPP_ACTOR_2 = "Conrad Veidt";
              f.PRODUCER = "Hal B. Wallis";
              f.SUPP_ACTOR_3 = "Peter Lorre";
              f.SUPP_ACTRS_3 = "Madeleine Lebeau";
              f.PROD_COMPANY = "Warner Bros.";
            }});
  ASSERT_TRUE(run_table());

  // Four columns of tape, a blank and five of counter make the ten characters of a row.
  EXPECT_EQ(list_row(kList, 1), "  12 00345");
  EXPECT_EQ(row_text(4, 6, 10), "  12 00345") << "tape at window column 3, counter at 8";
  EXPECT_EQ(bar_row(kList), 1);

  // Positions count from 1 within the window, not the screen: window column 3 is screen column 6,
  // as the window starts at column 4.
  struct At {
    int row, col;
    std::string text;
  };
  // Title and episode are centred in 50 columns and people in 20, an odd blank going to the right:
  // "Humphrey Bogart" has 15 letters, so 2 blanks before and 3 after. The entry of 20 blanks at
  // row 15, column 36 is the second lead actress, whom this film lacks.
  const std::vector<At> expected = {
      {4, 19, "Title:"},
      {5, 17, "Episode:"},
      {7, 25, "Category:"},
      {7, 59, "Rating:"},
      {8, 22, "Rec. Source:"},
      {8, 60, "Stars:"},
      {9, 22, "Record Date:"},
      {9, 56, "Play Time:"},
      {10, 24, "Copyright:"},
      {12, 31, "PERFORMERS"},
      {12, 65, "STAFF"},
      {4, 26, std::string(20, ' ') + "Casablanca" + std::string(20, ' ')},
      {5, 26, std::string(21, ' ') + "Part One" + std::string(21, ' ')},
      {7, 35, "Drama     "},
      {7, 67, "PG   "},
      {8, 35, "HBO       "},
      {8, 67, "**** "},
      {9, 35, " 1/05/95"},
      {9, 67, " 1:42"},
      {10, 35, "05"},
      {14, 15, "  Humphrey Bogart   "},
      {14, 36, "   Ingrid Bergman   "},
      {14, 58, "   Julius Epstein   "},
      {15, 15, "    Paul Henreid    "},
      {15, 36, std::string(20, ' ')},
      {15, 58, "   Philip Epstein   "},
      {16, 15, "    Claude Rains    "},
      {16, 36, "      Joy Page      "},
      {16, 58, "   Michael Curtiz   "},
      {17, 15, "    Conrad Veidt    "},
      {17, 58, "   Hal B. Wallis    "},
      {18, 15, "    Peter Lorre     "},
      {18, 36, "  Madeleine Lebeau  "},
      {18, 58, "    Warner Bros.    "},
  };
  // The length read from the screen is that of the expected text, so an entry written without its
  // padding would leave the rest of the field unchecked.
  for (const At& a : expected) {
    EXPECT_EQ(panel(kList, a.row, a.col, static_cast<int>(a.text.size())), a.text)
        << "window row " << a.row << ", column " << a.col;
  }
  // The staff's role letters, yellow, before their names.
  const std::string roles = "WWDPC";
  // Rows 14 to 18 hold the two writers, the director, the producer and the company, in the order
  // of the letters.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(panel_char(kList, 14 + i, 57), roles[static_cast<std::size_t>(i)]);
    EXPECT_EQ(panel_attr(kList, 14 + i, 57), attr(14, 1));
  }
  // Code page 437 line characters: the rule under the headings has its tees at columns 35 and 56,
  // where the vertical lines between the actors, actresses and staff run down. The list's own box
  // ends at column 14, just before the first name column.
  EXPECT_EQ(panel_char(kList, 13, 15), 0xC4);
  EXPECT_EQ(panel_char(kList, 13, 35), 0xC2);
  EXPECT_EQ(panel_char(kList, 13, 56), 0xC2);
  EXPECT_EQ(panel_char(kList, 13, 77), 0xC4);
  EXPECT_EQ(panel_char(kList, 16, 35), 0xB3);
  EXPECT_EQ(panel_char(kList, 18, 56), 0xB3);
  EXPECT_EQ(panel_char(kList, 2, 1), 0xDA);
  EXPECT_EQ(panel_char(kList, 2, 14), 0xBF);
  EXPECT_EQ(panel_attr(kList, 2, 1), attr(15, 1));
  // The window starts at column 4: the three columns before it are not its.
  EXPECT_NE(panel_attr(kList, 2, 0), attr(15, 1));
  EXPECT_TRUE(help_shows("TapeTbl/Update")) << row_text(24);
  // The film table starts where this one is.
  EXPECT_EQ(MEM().SAVETITLEK, "Casablanca");
  EXPECT_EQ(MEM().SAVEEPISODEK, "Part One");
}

TEST_F(TapeTableTest, EpisodeLabelOnlyForAFilmWithAnEpisode) {
  add_films(
      {{.title = "Alpha", .tape = "   1", .episode = "Pilot"}, {.title = "Beta", .tape = "   2"}});
  ASSERT_TRUE(run_table());
  EXPECT_EQ(panel(kList, 5, 17, 8), "Episode:");

  // One Down takes the bar from Alpha to Beta, which has no episode, so the label and all 50
  // columns of its field must be blank.
  keys({key::Down});
  ASSERT_TRUE(run_table());
  EXPECT_EQ(panel(kList, 5, 17, 8), "        ");
  EXPECT_EQ(panel(kList, 5, 26, 50), std::string(50, ' '));
  EXPECT_EQ(bar_title(), "Beta");
}

// ---- the locator -------------------------------------------------------------------

struct LocatorCase {
  const char* name;
  // GoogleTest prints the parameter of a failing case with this; without it the message would show
  // raw bytes.
  friend std::ostream& operator<<(std::ostream& os, const LocatorCase& c) { return os << c.name; }
  std::vector<int> keys;  // -n: a pause of n hundredths
  std::string film;       // the film under the bar (its first 10 characters)
};

class TapeLocator : public TapeTableTest, public ::testing::WithParamInterface<LocatorCase> {};

// Digits enter at the right of a four-column field and push the earlier ones left: '1' gives "
// 1", then '2' gives "  12", which is "12 right" and not "12 left". Backspace undoes a step, "
// 123" to "  12". Tape 2345 is there to catch a fifth digit that pushes out the first: "1234" and
// '5' would otherwise land on it.
TEST_P(TapeLocator, FillsFromTheRight) {
  // Tape order: "   1" "   2" "  12" " 123" "12  " "1234" "2345".
  add_films({{.title = "12 left", .tape = "12  "},
             {.title = "12 right", .tape = "  12"},
             {.title = "Tape 123", .tape = " 123"},
             {.title = "Tape 1", .tape = "   1"},
             {.title = "Tape 2", .tape = "   2"},
             {.title = "Tape 1234", .tape = "1234"},
             {.title = "Tape 2345", .tape = "2345"}});
  for (int k : GetParam().keys) {
    // The sign tells a pause from a key, so a key with a negative code could not be used in these
    // cases.
    if (k < 0) {
      wait(-k);
    } else {
      keys({k});
    }
  }
  ASSERT_TRUE(run_table());
  EXPECT_EQ(bar_title(), GetParam().film);
}

// The last argument names each test after its case, so the names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Typing, TapeLocator,
    ::testing::Values(LocatorCase{"OneTwoFindsTwoBlanksThenTheDigits", {'1', '2'}, "12 right"},
                      LocatorCase{"AFifthDigitIsIgnored", {'1', '2', '3', '4', '5'}, "Tape 1234"},
                      LocatorCase{"ThreeDigits", {'1', '2', '3'}, "Tape 123"},
                      LocatorCase{
                          "BackspaceShiftsRight", {'1', '2', '3', key::Backspace}, "12 right"},
                      LocatorCase{"APauseStartsAfresh", {'1', -150, '2'}, "Tape 2"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the name filter ---------------------------------------------------------------

struct FilterCase {
  const char* name;
  friend std::ostream& operator<<(std::ostream& os, const FilterCase& c) { return os << c.name; }
  std::string value;
  // The whole list in tape order; empty means that no film passes and the help line must be that
  // of the empty list.
  std::vector<std::string> rows;
};

class TapeTableFilter : public TapeTableTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(TapeTableFilter, OnlyANameNarrowsTheList) {
  add_films({{.title = "Alpha", .tape = "   1", .counter = "00001"},
             {.title = "Beta", .tape = "   2", .counter = "00002", .names = "Cast"},
             {.title = "Gamma", .tape = "   3", .counter = "00003", .more = [](data::FlmRecord& f) {
                // Gamma has the name only as its production company, so "Cast 7" lists it beside
                // Beta only if the filter looks at that field too.
                f.PROD_COMPANY = "Cast 7";
              }}});
  // Set before the run, because the table takes its filter from MEM.VALUE.
  MEM().VALUE = GetParam().value;
  ASSERT_TRUE(run_table());
  EXPECT_EQ(list_rows(kList), GetParam().rows);
  EXPECT_TRUE(help_shows(GetParam().rows.empty() ? "TapeTbl/Empty" : "TapeTbl/Update"));
}

INSTANTIATE_TEST_SUITE_P(
    Values, TapeTableFilter,
    ::testing::Values(FilterCase{"BlankListsAll", "", {"   1 00001", "   2 00002", "   3 00003"}},
                      FilterCase{"OneOfItsNames", "Cast 7", {"   2 00002", "   3 00003"}},
                      FilterCase{"ItsLastName", "Cast 15", {"   2 00002"}},
                      FilterCase{"ANameItLacks", "Cast 16", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TapeTableTest, F5SearchesAndRebuildsTheList) {
  add_films({{.title = "Alpha", .tape = "   1", .counter = "00001"},
             {.title = "Beta", .tape = "   2", .counter = "00002", .names = "Cast"}});
  // The text and Enter go to the search box that F5 opens, not to the table's locator.
  keys({key::F5}).text("Cast 2").keys({key::Enter});
  ASSERT_TRUE(run_table());
  EXPECT_EQ(list_rows(kList), std::vector<std::string>{"   2 00002"});
  // The search puts its own name here while it is open, so this shows that the table has taken its
  // place again.
  EXPECT_EQ(MEM().PROCNAME, "TapeTbl");
}

// ---- hand-over ---------------------------------------------------------------------

struct HandOverCase {
  const char* name;
  friend std::ostream& operator<<(std::ostream& os, const HandOverCase& c) { return os << c.name; }
  int leave;
  int bar;            // the film table's bar row
  std::string title;  // the film under it
  bool value_kept;
};

class TapeToFilm : public TapeTableTest, public ::testing::WithParamInterface<HandOverCase> {};

// All four films hold "Cast 5", so the list is the same with or without the filter, and only the
// saved title can move the film table's bar. Gamma is second by tape but fourth by title: a kept
// place gives row 4, a cleared one row 1, Alpha.
TEST_P(TapeToFilm, TheFilmTableStartsWhereTheTapeTableLeftIt) {
  // Tape order Beta, Gamma, Alpha, Delta; title order Alpha, Beta, Delta, Gamma.
  add_films({{.title = "Alpha", .tape = "   3", .names = "Cast"},
             {.title = "Beta", .tape = "   1", .names = "Cast"},
             {.title = "Gamma", .tape = "   2", .counter = "00077", .names = "Cast"},
             {.title = "Delta", .tape = "   4", .names = "Cast"}});
  MEM().VALUE = "Cast 5";
  keys({key::Down, GetParam().leave});  // the bar on Gamma
  ASSERT_FALSE(run_table());
  EXPECT_EQ(MEM().VALUE == "Cast 5", GetParam().value_kept);
  EXPECT_EQ(MEM().SAVETITLEK.blank(), !GetParam().value_kept);
  // Leaving sideways passes on the arrow key and then a Down. Reading them here checks their order
  // and also takes them off the queue, so that they do not act in the film table's run below.
  if (GetParam().leave == key::Left || GetParam().leave == key::Right) {
    EXPECT_EQ(screen.read_key(), GetParam().leave);
    EXPECT_EQ(screen.read_key(), key::Down);
  }
  // Runs on the same rt, so what the tape table left in MEM is what the film table starts from.
  ASSERT_TRUE(run([&] { films::FilmTbl(*rt); }));
  EXPECT_EQ(bar_row(kFilmList), GetParam().bar);
  EXPECT_EQ(list_row(kFilmList, GetParam().bar), GetParam().title);
  if (GetParam().value_kept) {
    EXPECT_EQ(MEM().SAVETAPE, "   2");
    EXPECT_EQ(MEM().SAVECOUNTER, "00077");
  }
}

INSTANTIATE_TEST_SUITE_P(Leaving, TapeToFilm,
                         ::testing::Values(HandOverCase{"Esc", key::Esc, 1, "Alpha", false},
                                           HandOverCase{"F7", key::F7, 1, "Alpha", false},
                                           HandOverCase{"Left", key::Left, 4, "Gamma", true},
                                           HandOverCase{"Right", key::Right, 4, "Gamma", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cinetrove::testing
