// FilmTbl: the list rows and their continuation mark, the detail panel at
// its places, the name filter (a blank name lists every film), F3 to F6,
// the hand-over to the tape table, the locator on the title head and the
// empty-list prompt.
#include "films/film_table.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "films/film_table_fixture.h"
#include "films/tape_table.h"
#include "shell/menus.h"

namespace cinetrove::testing {
namespace {

constexpr ListPlace kList = kFilmList;

class FilmTableTest : public FilmTableFixture {
 protected:
  bool run_table() {
    return run([&] { films::FilmTbl(*rt); });
  }
  // Films "Film 01" .. "Film n"; those from `named` on carry the names
  // "Cast 1" .. "Cast 15".
  void numbered_films(int n, int named = 0) {
    std::vector<FilmDef> v;
    for (int i = 1; i <= n; ++i) {
      FilmDef f{.title = std::string("Film ") + (i < 10 ? "0" : "") + std::to_string(i)};
      if (named && i >= named) f.names = "Cast";
      v.push_back(f);
    }
    add_films(v);
  }
  static std::vector<std::string> film_titles(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
      out.push_back(std::string("Film ") + (i < 10 ? "0" : "") + std::to_string(i));
    return out;
  }
};

TEST_F(FilmTableTest, RowsShowThirtySixCharactersAndMarkLongerTitles) {
  const std::string t36 = "A" + std::string(35, 'x');
  const std::string t37 = "B" + std::string(36, 'y');
  const std::string t50 = "C" + std::string(35, 'z') + "              ";  // 36, then blanks
  add_films({{.title = t36}, {.title = t37}, {.title = t50}, {.title = "D short"}});
  ASSERT_TRUE(run_table());

  struct Row {
    std::string text;
    std::uint8_t mark;
  };
  const std::vector<Row> rows = {
      {t36, ' '}, {t37.substr(0, 36), 0x10}, {t50.substr(0, 36), ' '}, {"D short", ' '}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    EXPECT_EQ(list_row(kList, static_cast<int>(i) + 1), rows[i].text);
    EXPECT_EQ(panel_char(kList, 3 + static_cast<int>(i), 38), rows[i].mark);
  }
  // The mark blinks in bright white on blue; the titles are yellow on blue;
  // the bar (bright white on cyan) covers the mark column too.
  EXPECT_EQ(panel_attr(kList, 4, 38), kBlink | attr(15, 1));
  EXPECT_EQ(panel_attr(kList, 4, 2), attr(14, 1));
  EXPECT_EQ(bar_row(kList), 1);
  EXPECT_EQ(panel_attr(kList, 3, 38), kBarAttr);
  // The frame, bright white on blue, over window rows 2 to 20.
  EXPECT_EQ(panel_char(kList, 2, 1), 0xDA);
  EXPECT_EQ(panel_char(kList, 2, 39), 0xBF);
  EXPECT_EQ(panel_char(kList, 20, 1), 0xC0);
  EXPECT_EQ(panel_attr(kList, 2, 1), attr(15, 1));
  EXPECT_NE(row_text(22).find("=change"), std::string::npos) << row_text(22);
  EXPECT_TRUE(help_shows("FilmTbl/Update")) << row_text(24);
  EXPECT_EQ(MEM().PROCNAME, "FilmTbl");
  EXPECT_EQ(MEM().PROCKIND, "SarnoTable");
}

TEST_F(FilmTableTest, DetailPanelShowsTheBarFilmAtItsPlacesThroughThePictures) {
  add_film({.title = "Casablanca",
            .tape = "  12",
            .counter = "00345",
            .episode = "Part One",
            .more = [](data::FlmRecord& f) {
              f.CATAGORY = "Drama";
              f.MPB_RATING = "PG";
              f.RECORD_SOURC = "HBO";
              f.STARS = "****";
              f.RECORD_DATE = "1/5/95";  // shown through D1
              f.PLAYTIME = "142";        // shown through T1
              f.COPYRIGHT_YR = "5";      // shown through P##P
              f.LEAD_ACTOR_1 = "Humphrey Bogart";
              f.LEAD_ACTRS_1 = "Ingrid Bergman";
              f.LEAD_ACTOR_2 = "Paul Henreid";
              f.SUPP_ACTOR_3 = "Peter Lorre";
              f.SUPP_ACTRS_3 = "Madeleine Lebeau";
              f.WRITER_1 = "Julius Epstein";
              f.WRITER_2 = "Philip Epstein";
              f.DIRECTOR = "Michael Curtiz";
              f.PRODUCER = "Hal B. Wallis";
              f.PROD_COMPANY = "Warner Bros.";
            }});
  ASSERT_TRUE(run_table());

  struct At {
    int row, col;
    std::string text;
  };
  const std::vector<At> expected = {
      // labels and headings
      {5, 41, "Tape Number:"},
      {5, 67, "Counter:"},
      {6, 44, "Category:"},
      {6, 68, "Rating:"},
      {7, 41, "Rec. Source:"},
      {7, 69, "Stars:"},
      {8, 41, "Record Date:"},
      {8, 65, "Play Time:"},
      {9, 43, "Copyright:"},
      {10, 56, "PERFORMERS"},
      {18, 47, "WRITERS"},
      {18, 62, "DIRECTOR/PRODUCER"},
      // values
      {3, 55, "EPISODE TITLE"},
      {4, 42, std::string(15, ' ') + "Part One" + std::string(15, ' ')},
      {5, 54, "  12"},
      {5, 76, "00345"},
      {6, 54, "Drama     "},
      {6, 76, "PG   "},
      {7, 54, "HBO       "},
      {7, 76, "**** "},
      {8, 54, " 1/05/95"},
      {8, 76, " 1:42"},
      {9, 54, "05"},
      // names centred in 20 columns
      {12, 40, "  Humphrey Bogart   "},
      {12, 61, "   Ingrid Bergman   "},
      {13, 40, "    Paul Henreid    "},
      {13, 61, std::string(20, ' ')},
      {16, 40, "    Peter Lorre     "},
      {16, 61, "  Madeleine Lebeau  "},
      {19, 40, "   Julius Epstein   "},
      {19, 61, "   Michael Curtiz   "},
      {20, 40, "   Philip Epstein   "},
      {20, 61, "   Hal B. Wallis    "},
  };
  for (const At& a : expected) {
    EXPECT_EQ(panel(kList, a.row, a.col, static_cast<int>(a.text.size())), a.text)
        << "window row " << a.row << ", column " << a.col;
  }
  // The lines between the name columns.
  EXPECT_EQ(panel_char(kList, 11, 40), 0xC4);
  EXPECT_EQ(panel_char(kList, 11, 60), 0xC2);
  EXPECT_EQ(panel_char(kList, 14, 60), 0xB3);
  EXPECT_EQ(panel_char(kList, 17, 60), 0xC5);
  EXPECT_EQ(panel_char(kList, 19, 60), 0xB3);
  // The company is not part of this panel.
  EXPECT_EQ(row_text(21).find("Warner"), std::string::npos);
  // The tape table starts where this one is.
  EXPECT_EQ(MEM().SAVETAPE, "  12");
  EXPECT_EQ(MEM().SAVECOUNTER, "00345");
}

struct EpisodeCase {
  const char* name;
  friend std::ostream& operator<<(std::ostream& os, const EpisodeCase& c) { return os << c.name; }
  int downs;
  std::string caption;
  std::uint8_t mark;
};

class FilmTableEpisode : public FilmTableTest, public ::testing::WithParamInterface<EpisodeCase> {};

// The panel follows the bar: each Down shows the next film's episode.
TEST_P(FilmTableEpisode, CaptionAndContinuationMark) {
  add_films({{.title = "Alpha", .episode = std::string(38, 'e')},
             {.title = "Beta", .episode = std::string(39, 'f')},
             {.title = "Gamma"}});
  for (int i = 0; i < GetParam().downs; ++i) keys({key::Down});
  ASSERT_TRUE(run_table());
  EXPECT_EQ(panel(kList, 3, 55, 13), GetParam().caption);
  EXPECT_EQ(panel_char(kList, 4, 80), GetParam().mark);
  EXPECT_EQ(panel_attr(kList, 4, 80), kBlink | attr(15, 1));
}

INSTANTIATE_TEST_SUITE_P(Films, FilmTableEpisode,
                         ::testing::Values(EpisodeCase{"Exactly38", 0, "EPISODE TITLE", ' '},
                                           EpisodeCase{"Longer", 1, "EPISODE TITLE", 0x10},
                                           EpisodeCase{"None", 2, "             ", ' '}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the name filter ---------------------------------------------------------

// A film whose fifteen name fields are all filled is listed and counted
// for the scroll marks while no person is searched for.
TEST_F(FilmTableTest, BlankFilterListsAFilmWithEveryNameFilled) {
  numbered_films(18, 18);  // only the last film names anybody, in all 15 fields
  ASSERT_TRUE(run_table());
  EXPECT_EQ(list_rows(kList), film_titles(1, 17));
  EXPECT_EQ(panel_char(kList, 19, 1), 25) << "down mark: a film follows the page";
  EXPECT_EQ(panel_char(kList, 19, 39), 25);

  keys({key::CtrlPgDn});
  ASSERT_TRUE(run_table());
  EXPECT_EQ(list_row(kList, 17), "Film 18");
  EXPECT_EQ(bar_row(kList), 17);
}

TEST_F(FilmTableTest, BlankFilterListsEveryFilmOnTheFirstPageToo) {
  add_films({{.title = "Alpha"}, {.title = "Beta", .names = "Cast"}, {.title = "Gamma"}});
  keys({key::Down});
  ASSERT_TRUE(run_table());
  EXPECT_EQ(list_rows(kList), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(panel(kList, 12, 40, 20), "       Cast 1       ");
}

// ---- F3 to F6 ------------------------------------------------------------------

TEST_F(FilmTableTest, F3WithNoNameOnlyBeeps) {
  numbered_films(3);
  keys({key::Down, key::F3});
  ASSERT_TRUE(run_table());
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(MEM().PROCNAME, "FilmTbl");
  EXPECT_EQ(bar_row(kList), 2);
  EXPECT_NE(row_text(7, 42, 10), "Title List");
}

TEST_F(FilmTableTest, F3WithANameOpensTheReportMenu) {
  numbered_films(3, 1);
  MEM().VALUE = "Cast 4";
  keys({key::F3});
  ASSERT_TRUE(run_table());
  EXPECT_EQ(MEM().PROCNAME, "RptMenu");
  EXPECT_EQ(row_text(7, 42, 10), "Title List");
}

// After the report menu the first page from the first title, the bar on
// the row it had.
TEST_F(FilmTableTest, AfterTheReportMenuTheFirstPageWithTheBarOnItsRow) {
  numbered_films(20, 1);
  MEM().VALUE = "Cast 4";
  keys({key::PgDn, key::Down, key::Down, key::F3, key::Esc});
  ASSERT_TRUE(run_table());
  EXPECT_EQ(list_rows(kList), film_titles(1, 17));
  EXPECT_EQ(bar_row(kList), 3);
  EXPECT_EQ(MEM().VALUE, "Cast 4");
}

TEST_F(FilmTableTest, F6ClearsTheNameAndListsEveryFilmFromTheFirstTitle) {
  numbered_films(25, 20);  // films 20 to 25 name the cast
  MEM().VALUE = "Cast 3";
  keys({key::Down});
  ASSERT_TRUE(run_table());
  EXPECT_EQ(list_rows(kList), film_titles(20, 25));

  keys({key::Down, key::F6});
  ASSERT_TRUE(run_table());
  EXPECT_TRUE(MEM().VALUE.blank());
  EXPECT_EQ(list_rows(kList), film_titles(1, 17));
  EXPECT_EQ(bar_row(kList), 2);
}

// ---- hand-over ------------------------------------------------------------------

TEST_F(FilmTableTest, RightHandsOverToTheMenuBarKeepingTheFilmAndTheName) {
  add_films({{.title = "Alpha", .tape = "   3", .counter = "00010", .names = "Cast"},
             {.title = "Beta", .tape = "   1", .counter = "00020", .names = "Cast"}});
  MEM().VALUE = "Cast 9";
  keys({key::Down, key::Right});
  ASSERT_FALSE(run_table());
  // The queue holds Right then Down for the menu bar.
  EXPECT_EQ(screen.read_key(), key::Right);
  EXPECT_EQ(screen.read_key(), key::Down);
  EXPECT_EQ(MEM().SAVETAPE, "   1");
  EXPECT_EQ(MEM().SAVECOUNTER, "00020");
  EXPECT_EQ(MEM().VALUE, "Cast 9");
  // Handed over without the file-set exit: this activation keeps its entry.
  bool kept = false;
  for (const auto& p : rt->cfm.T_CFM_Proc) kept = kept || p.NAME == "FILMTBL";
  EXPECT_TRUE(kept);
}

TEST_F(FilmTableTest, LeftStuffsLeftThenDown) {
  numbered_films(2);
  keys({key::Left});
  ASSERT_FALSE(run_table());
  EXPECT_EQ(screen.read_key(), key::Left);
  EXPECT_EQ(screen.read_key(), key::Down);
}

struct LeaveCase {
  const char* name;
  friend std::ostream& operator<<(std::ostream& os, const LeaveCase& c) { return os << c.name; }
  int key;
};

class FilmTableLeave : public FilmTableTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(FilmTableLeave, ClosingBlanksTheHandOverAndTheName) {
  add_films({{.title = "Alpha", .tape = "   1", .counter = "00001", .names = "Cast"},
             {.title = "Beta", .tape = "   2", .counter = "00002", .names = "Cast"}});
  MEM().VALUE = "Cast 1";
  keys({key::Down, GetParam().key});
  ASSERT_FALSE(run_table());
  EXPECT_TRUE(MEM().SAVETAPE.blank());
  EXPECT_TRUE(MEM().SAVECOUNTER.blank());
  EXPECT_TRUE(MEM().VALUE.blank());
  for (const auto& p : rt->cfm.T_CFM_Proc) EXPECT_NE(p.NAME, "FILMTBL");
}

INSTANTIATE_TEST_SUITE_P(Keys, FilmTableLeave,
                         ::testing::Values(LeaveCase{"Esc", key::Esc}, LeaveCase{"F7", key::F7}),
                         [](const auto& info) { return std::string(info.param.name); });

// Esc, then the tape table starts at the first tape; Right, then the tape
// table starts at the film that was under the bar.
struct HandOverCase {
  const char* name;
  friend std::ostream& operator<<(std::ostream& os, const HandOverCase& c) { return os << c.name; }
  int leave;
  int bar;            // the tape table's bar row
  std::string title;  // the film under it
};

class FilmToTape : public FilmTableTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(FilmToTape, TheTapeTableStartsWhereTheFilmTableLeftIt) {
  // Title order Alpha, Beta, Delta, Gamma; tape order Beta, Gamma, Alpha, Delta.
  add_films({{.title = "Alpha", .tape = "   3"},
             {.title = "Beta", .tape = "   1"},
             {.title = "Gamma", .tape = "   2"},
             {.title = "Delta", .tape = "   4"}});
  keys({key::Down, key::Down, GetParam().leave});  // the bar on Delta
  ASSERT_FALSE(run_table());
  while (screen.key_waiting()) screen.read_key();  // the keys meant for the menu bar
  ASSERT_TRUE(run([&] { films::TapeTbl(*rt); }));
  EXPECT_EQ(bar_row(kTapeList), GetParam().bar);
  EXPECT_EQ(MEM().SAVETITLEK, GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Leaving, FilmToTape,
                         ::testing::Values(HandOverCase{"Esc", key::Esc, 1, "Beta"},
                                           HandOverCase{"Right", key::Right, 4, "Delta"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Through the main menu: Right in the film table moves the bar to "Tapes"
// and opens the tape table at the same film.
TEST_F(FilmTableTest, RightFromTheMenuOpensTheTapeTableAtTheSameFilm) {
  numbered_films(30);
  add_film({.title = "Zulu", .tape = "   7", .counter = "00001"});
  keys({key::Enter});               // Films
  text("zulu").keys({key::Right});  // the bar on Zulu, then over to Tapes
  ASSERT_TRUE(run([&] { shell::MainMenu(*rt); }));
  EXPECT_EQ(MEM().PROCNAME, "TapeTbl");
  EXPECT_EQ(list_row(kTapeList, bar_row(kTapeList)), "   7 00001");
  EXPECT_EQ(MEM().SAVETITLEK, "Zulu");
}

// ---- the locator -------------------------------------------------------------------

TEST_F(FilmTableTest, TypingATitlesFirstLettersBringsItToRowOne) {
  numbered_films(30);
  text("film 05");
  ASSERT_TRUE(run_table());
  EXPECT_EQ(list_rows(kList), film_titles(5, 21));
  EXPECT_EQ(bar_row(kList), 1);
}

// The locator goes into the title head with the episode head blank, so
// the first episode of a title is found.
TEST_F(FilmTableTest, LocatorFindsTheFirstEpisodeOfATitle) {
  numbered_films(20);
  add_films({{.title = "Star Trek", .episode = "The Cage"},
             {.title = "Star Trek", .episode = "Arena"},
             {.title = "Vertigo"}});
  text("star");
  ASSERT_TRUE(run_table());
  EXPECT_EQ(list_row(kList, bar_row(kList)), "Star Trek");
  EXPECT_EQ(panel(kList, 4, 42, 38), std::string(16, ' ') + "Arena" + std::string(17, ' '));
}

// ---- the empty list ------------------------------------------------------------------

TEST_F(FilmTableTest, EmptyListShowsItsHelpTopic) {
  ASSERT_TRUE(run_table());
  EXPECT_TRUE(help_shows("FilmTbl/Empty")) << row_text(24);
  EXPECT_TRUE(list_rows(kList).empty());
}

struct PromptCase {
  const char* name;
  friend std::ostream& operator<<(std::ostream& os, const PromptCase& c) { return os << c.name; }
  std::vector<int> keys;
  bool closes;
  int beeps;
};

class FilmTableEmptyPrompt : public FilmTableTest,
                             public ::testing::WithParamInterface<PromptCase> {};

TEST_P(FilmTableEmptyPrompt, OtherKeysCloseTheTable) {
  for (int k : GetParam().keys) keys({k});
  EXPECT_EQ(run_table(), !GetParam().closes);
  EXPECT_EQ(beeps(), GetParam().beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FilmTableEmptyPrompt,
    ::testing::Values(PromptCase{"Letter", {'x'}, true, 0}, PromptCase{"Esc", {key::Esc}, true, 0},
                      PromptCase{"Enter", {key::Enter}, true, 0},
                      PromptCase{"Down", {key::Down}, true, 0},
                      PromptCase{"Right", {key::Right}, true, 0},
                      PromptCase{"AltC", {key::alt('c')}, true, 0},
                      PromptCase{"F3WithNoNameBeepsAndWaits", {key::F3}, false, 1},
                      PromptCase{"F4Waits", {key::F4}, false, 0},
                      PromptCase{"F3ThenALetter", {key::F3, 'x'}, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilmTableTest, F6AtTheEmptyPromptListsEveryFilm) {
  numbered_films(3);
  MEM().VALUE = "Nobody";
  ASSERT_TRUE(run_table());
  EXPECT_TRUE(help_shows("FilmTbl/Empty"));

  keys({key::F6});
  ASSERT_TRUE(run_table());
  EXPECT_EQ(list_rows(kList), film_titles(1, 3));
  EXPECT_TRUE(help_shows("FilmTbl/Update"));
}

TEST_F(FilmTableTest, F5AtTheEmptyPromptSearchesAgain) {
  numbered_films(5, 4);
  MEM().VALUE = "Nobody";
  keys({key::F5}).text("Cast 2").keys({key::Enter});
  ASSERT_TRUE(run_table());
  EXPECT_EQ(list_rows(kList), film_titles(4, 5));
}

TEST_F(FilmTableTest, F3AtTheEmptyPromptOpensTheReportMenuAndComesBack) {
  numbered_films(2);
  MEM().VALUE = "Nobody";
  keys({key::F3});
  ASSERT_TRUE(run_table());
  EXPECT_EQ(MEM().PROCNAME, "RptMenu");

  keys({key::F3, key::Esc});
  ASSERT_TRUE(run_table());
  EXPECT_EQ(MEM().PROCNAME, "FilmTbl");
  EXPECT_TRUE(help_shows("FilmTbl/Empty"));
}

// ---- adding through the film form ------------------------------------------------------

class FilmTableAdd : public FilmTableTest {
 protected:
  FilmTableAdd() {
    add_codes("C", {"Drama", "Western"});
    add_codes("S", {"HBO"});
  }
  // In the film form: F2 runs through every field; Enter picks in the
  // category and source lists on the way; F2 on the second page writes.
  void save_the_film() { keys({key::F2, key::Enter, key::Enter, key::F2}); }
};

TEST_F(FilmTableAdd, InsAtTheEmptyPromptAddsTheFirstFilm) {
  keys({key::Ins, key::Enter, key::Enter}).text("Zorro");
  save_the_film();
  ASSERT_TRUE(run_table());
  EXPECT_EQ(list_rows(kList), std::vector<std::string>{"Zorro"});
  EXPECT_EQ(bar_row(kList), 1);
  EXPECT_TRUE(help_shows("FilmTbl/Update"));
  ASSERT_EQ(stored_films().size(), 1u);
}

TEST_F(FilmTableAdd, AbandoningTheFirstAddClosesTheTable) {
  keys({key::Ins, key::Enter, key::Enter}).text("Zorro").keys({key::F7});
  ASSERT_FALSE(run_table());
  EXPECT_TRUE(stored_films().empty());
}

TEST_F(FilmTableAdd, AltCStartsANewFilmAsACopyWithABlankDescription) {
  add_films({{.title = "Alpha"},
             {.title = "Casablanca", .tape = "  12", .more = [](data::FlmRecord& f) {
                f.CATAGORY = "Drama";
                f.RECORD_SOURC = "HBO";
                f.DIRECTOR = "Michael Curtiz";
                f.DESCRIPTION = "Of all the gin joints in all the towns in all the world";
              }}});
  keys({key::Down, key::alt('c')});
  ASSERT_TRUE(run_table());
  EXPECT_EQ(MEM().PROCNAME, "FilmUpd");
  EXPECT_EQ(MEM().REQUEST, data::request::kAdd);
  EXPECT_EQ(FLM().MAIN_TITLE, "Casablanca");
  EXPECT_EQ(FLM().DIRECTOR, "Michael Curtiz");
  EXPECT_TRUE(FLM().DESCRIPTION.blank());

  keys({key::Down, key::alt('c')});
  save_the_film();
  ASSERT_TRUE(run_table());
  const auto films = stored_films();
  ASSERT_EQ(films.size(), 3u);
  EXPECT_EQ(films[2].MAIN_TITLE, "Casablanca");
  EXPECT_EQ(films[2].TAPE_NUMBER, "  12");
  EXPECT_EQ(films[2].DIRECTOR, "Michael Curtiz");
  EXPECT_TRUE(films[2].DESCRIPTION.blank());
  EXPECT_EQ(list_rows(kList), (std::vector<std::string>{"Alpha", "Casablanca", "Casablanca"}));
  EXPECT_EQ(MEM().PROCNAME, "FilmTbl");
}

// The panel never shows a film that is no longer listed.
struct EmptiedCase {
  const char* name;
  friend std::ostream& operator<<(std::ostream& os, const EmptiedCase& c) { return os << c.name; }
  std::vector<int> keys;
  std::string typed;
};

class FilmTableEmptied : public FilmTableAdd, public ::testing::WithParamInterface<EmptiedCase> {};

TEST_P(FilmTableEmptied, ThePanelIsBlankAtTheEmptyPrompt) {
  add_film({.title = "Casablanca", .tape = "  12", .counter = "00345", .names = "Cast"});
  for (int k : GetParam().keys) keys({k});
  text(GetParam().typed).keys({key::Enter});
  ASSERT_TRUE(run_table());
  EXPECT_TRUE(help_shows("FilmTbl/Empty")) << row_text(24);
  EXPECT_EQ(panel(kList, 5, 54, 4), "    ");
  EXPECT_EQ(panel(kList, 5, 76, 5), "     ");
  EXPECT_EQ(panel(kList, 12, 40, 20), std::string(20, ' '));
}

INSTANTIATE_TEST_SUITE_P(Ways, FilmTableEmptied,
                         ::testing::Values(EmptiedCase{"Deleted", {key::Del}, ""},
                                           EmptiedCase{"SearchedAway", {key::F5}, "Nobody"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- after the performer search -------------------------------------------------------

struct SearchCase {
  const char* name;
  friend std::ostream& operator<<(std::ostream& os, const SearchCase& c) { return os << c.name; }
  std::string typed;
  int leave;
  std::vector<std::string> rows;
};

class FilmTableSearch : public FilmTableTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(FilmTableSearch, TheListIsBuiltAnewUnderTheNewName) {
  numbered_films(4, 3);
  keys({key::F5}).text(GetParam().typed).keys({GetParam().leave});
  ASSERT_TRUE(run_table());
  EXPECT_EQ(list_rows(kList), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FilmTableSearch,
    ::testing::Values(
        SearchCase{"Enter", "Cast 11", key::Enter, {"Film 03", "Film 04"}},
        SearchCase{"EscKeepsTheTypedName", "Cast 11", key::Esc, {"Film 03", "Film 04"}},
        SearchCase{
            "F7LeavesABlankName", "Cast 11", key::F7, {"Film 01", "Film 02", "Film 03", "Film 04"}},
        SearchCase{"OtherLetterCaseFindsNothing", "cast 11", key::Enter, {}},
        SearchCase{"ANameNoFilmHas", "Cast 16", key::Enter, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cinetrove::testing
