// F4 in the film lists: the word box and what it leaves in MEM.FIND, the
// films the tables then list (the same in title and tape order), the
// words on the frame, the word search with F5 and F6, the key-help line,
// the hand-over, paging through a catalogue larger than a page, F3 with
// words alone, and the table fed by the words index agreeing with one
// that reads every film.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "films/film_table.h"
#include "films/film_table_fixture.h"
#include "films/tape_table.h"

namespace cinetrove::testing {
namespace {

class FindWordsTest : public FilmTableFixture {
 protected:
  bool film_table() {
    return run([&] { films::FilmTbl(*rt); });
  }
  bool tape_table() {
    return run([&] { films::TapeTbl(*rt); });
  }
  // A catalogue where each search has a reason to pass or fail a film.
  void catalogue() {
    add_films({
        {.title = "It's A Wonderful Life",
         .tape = "   4",
         .counter = "00100",
         .more = [](data::FlmRecord& f) { f.DIRECTOR = "Frank Capra"; }},
        {.title = "Wonder Boys",
         .tape = "   2",
         .counter = "00200",
         .more = [](data::FlmRecord& f) { f.LEAD_ACTOR_1 = "Michael Douglas"; }},
        {.title = "\x90"
                  "den",
         .tape = "   3",
         .counter = "00300",  // Éden
         .more = [](data::FlmRecord& f) { f.CRITIQUES = "A wonder of a film"; }},
        {.title = "Scarface",
         .tape = "   1",
         .counter = "00400",
         .more =
             [](data::FlmRecord& f) {
               f.LEAD_ACTOR_1 = "Al Pacino";
               f.DIRECTOR = "Brian De Palma";
             }},
        {.title = "Serpico",
         .tape = "   5",
         .counter = "00500",
         .more =
             [](data::FlmRecord& f) {
               f.LEAD_ACTOR_1 = "Al Pacino";
               f.DESCRIPTION = "An honest cop in New York.";
             }},
    });
  }
  std::string frame_words(const ListPlace& p, int col, int width) const {
    return row_text(p.top + 19, p.left + col - 1, width);
  }
};

TEST_F(FindWordsTest, TheBoxAsksForFortyCharactersOnTopOfTheTable) {
  catalogue();
  // Forty characters are taken, the forty-first is not.
  keys({key::F4}).text(std::string(41, 'x'));
  ASSERT_TRUE(film_table());
  EXPECT_EQ(row_text(11, 7, 26), "Find films with the words:");
  EXPECT_EQ(MEM().PROCNAME, "FindWord");
  EXPECT_TRUE(help_shows("FindWord/MEM:FIND")) << row_text(24);
  EXPECT_EQ(row_text(11, 34, 41), std::string(40, 'x') + " ");
}

struct SearchCase {
  const char* name;
  friend std::ostream& operator<<(std::ostream& os, const SearchCase& c) { return os << c.name; }
  const char* words;
  std::vector<std::string> titles;  // title order
  std::vector<std::string> tapes;   // tape order
};

class FindWordsLists : public FindWordsTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(FindWordsLists, BothTablesListTheSameFilms) {
  catalogue();
  keys({key::F4}).text(GetParam().words).keys({key::Enter});
  ASSERT_TRUE(film_table());
  // Where an accented title sorts is the keys' business: compared as a set.
  std::vector<std::string> titles = list_rows(kFilmList), want = GetParam().titles;
  std::sort(titles.begin(), titles.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(titles, want);
  MEM().FIND = GetParam().words;  // the tape table on its own, with the same words
  keys({key::F4, key::Enter});
  ASSERT_TRUE(tape_table());
  EXPECT_EQ(list_rows(kTapeList), GetParam().tapes);
}

INSTANTIATE_TEST_SUITE_P(
    Words, FindWordsLists,
    ::testing::Values(
        SearchCase{"AWordInATitleAndACritique",
                   "wonder",
                   {"\x90"
                    "den",
                    "It's A Wonderful Life", "Wonder Boys"},
                   {"   2 00200", "   3 00300", "   4 00100"}},
        SearchCase{
            "LowerCaseName", "pacino", {"Scarface", "Serpico"}, {"   1 00400", "   5 00500"}},
        SearchCase{"UnaccentedLetters",
                   "eden",
                   {"\x90"
                    "den"},
                   {"   3 00300"}},
        SearchCase{
            "TwoWordsTwoFields", "capra wonderful*", {"It's A Wonderful Life"}, {"   4 00100"}},
        SearchCase{"TheDescription", "york", {"Serpico"}, {"   5 00500"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FindWordsTest, NoFilmHoldsTheWordsThenTheEmptyPromptAndF6ListsAll) {
  catalogue();
  keys({key::F4}).text("zzz").keys({key::Enter});
  ASSERT_TRUE(film_table());
  EXPECT_TRUE(list_rows(kFilmList).empty());
  EXPECT_TRUE(help_shows("FilmTbl/Empty"));
  // F4 works at the prompt too.
  keys({key::F4});
  ASSERT_TRUE(film_table());
  EXPECT_EQ(MEM().PROCNAME, "FindWord");
  // Esc there leaves the prompt as it was; F6 then lists every film.
  keys({key::F4, key::Esc, key::F6});
  ASSERT_TRUE(film_table());
  EXPECT_EQ(list_rows(kFilmList).size(), 5u);
  EXPECT_TRUE(MEM().FIND.blank());
}

TEST_F(FindWordsTest, EscLeavesTheListAsItWasAndBlankWordsEndTheSearch) {
  catalogue();
  MEM().FIND = "pacino";
  keys({key::F4}).text(" scarface").keys({key::Esc});
  ASSERT_TRUE(film_table());
  EXPECT_EQ(MEM().FIND.trimmed(), "pacino");
  EXPECT_EQ(list_rows(kFilmList), (std::vector<std::string>{"Scarface", "Serpico"}));
  // The box starts with the words in force; blanked, they end the search.
  keys({key::F4}).text("      ").keys({key::Enter});
  ASSERT_TRUE(film_table());
  EXPECT_TRUE(MEM().FIND.blank());
  EXPECT_EQ(list_rows(kFilmList).size(), 5u);
}

TEST_F(FindWordsTest, TheFrameShowsTheWordsWhileTheSearchIsOn) {
  catalogue();
  const std::string frame(35, '\xC4');  // the bottom line of the list's box
  keys({key::F4}).text("wonder").keys({key::Enter});
  ASSERT_TRUE(film_table());
  EXPECT_EQ(frame_words(kFilmList, 3, 14), " Find: wonder ");
  EXPECT_EQ(frame_words(kFilmList, 17, 21), frame.substr(14));
  EXPECT_EQ(frame_words(kFilmList, 3, 14), " Find: wonder ");
  keys({key::F6});
  ASSERT_TRUE(film_table());
  EXPECT_EQ(frame_words(kFilmList, 3, 35), frame);
}

TEST_F(FindWordsTest, TheTapeTableShowsTheWordsOnItsNarrowFrame) {
  catalogue();
  const std::string frame(12, '\xC4');  // the bottom line of the tape list's box
  MEM().FIND = "pacino";
  ASSERT_TRUE(tape_table());
  EXPECT_EQ(frame_words(kTapeList, 2, 12), "Find: pacino");
  EXPECT_EQ(row_text(kTapeList.top + 19, kTapeList.left, 14),
            "\xC0"
            "Find: pacino"
            "\xD9");
  // Nothing of them beyond the box, below the detail panel.
  EXPECT_EQ(frame_words(kTapeList, 15, 63), std::string(63, ' '));
  // Words longer than the frame are cut, and the cut is marked.
  MEM().FIND = "pacino serpico";
  ASSERT_TRUE(tape_table());
  EXPECT_EQ(frame_words(kTapeList, 2, 12), "Find: pacin\x10");
  keys({key::F6});
  ASSERT_TRUE(tape_table());
  EXPECT_EQ(frame_words(kTapeList, 2, 12), frame);
}

TEST_F(FindWordsTest, WordsLongerThanTheFilmListsFrameAreCutWithAMark) {
  catalogue();
  MEM().FIND = "wonderful life frank capra wonderful";
  ASSERT_TRUE(film_table());
  EXPECT_EQ(frame_words(kFilmList, 3, 35), "Find: wonderful life frank capra w\x10");
}

TEST_F(FindWordsTest, TheKeyHelpLineNamesF4) {
  catalogue();
  ASSERT_TRUE(film_table());
  EXPECT_NE(row_text(22).find("F4=Find"), std::string::npos) << row_text(22);
  ASSERT_TRUE(tape_table());
  EXPECT_NE(row_text(22).find("F4=Find"), std::string::npos) << row_text(22);
}

TEST_F(FindWordsTest, WordsAndThePersonHoldTogetherAndF6EndsBoth) {
  catalogue();
  MEM().VALUE = "Al Pacino";
  keys({key::F4}).text("cop").keys({key::Enter});
  ASSERT_TRUE(film_table());
  EXPECT_EQ(list_rows(kFilmList), std::vector<std::string>{"Serpico"});
  EXPECT_EQ(MEM().VALUE, "Al Pacino");
  // F5 with another person keeps the words.
  keys({key::F5}).text("Frank Capra").keys({key::Enter});
  ASSERT_TRUE(film_table());
  EXPECT_TRUE(list_rows(kFilmList).empty());
  EXPECT_EQ(MEM().FIND.trimmed(), "cop");
  keys({key::F6});
  ASSERT_TRUE(film_table());
  EXPECT_EQ(list_rows(kFilmList).size(), 5u);
  EXPECT_TRUE(MEM().VALUE.blank());
  EXPECT_TRUE(MEM().FIND.blank());
}

TEST_F(FindWordsTest, F3WithWordsAloneOpensTheReportMenu) {
  catalogue();
  MEM().FIND = "wonder";
  keys({key::F3});
  ASSERT_TRUE(film_table());
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(MEM().PROCNAME, "RptMenu");
}

TEST_F(FindWordsTest, TheHandOverKeepsTheWordsAndClosingEndsThem) {
  catalogue();
  MEM().FIND = "pacino";
  keys({key::Down, key::Right});
  ASSERT_FALSE(film_table());
  while (screen.key_waiting()) screen.read_key();
  EXPECT_EQ(MEM().FIND.trimmed(), "pacino");
  // The tape table starts at the same film, under the same words.
  ASSERT_TRUE(tape_table());
  EXPECT_EQ(list_rows(kTapeList), (std::vector<std::string>{"   1 00400", "   5 00500"}));
  EXPECT_EQ(bar_row(kTapeList), 2);
  keys({key::Esc});
  ASSERT_FALSE(tape_table());
  EXPECT_TRUE(MEM().FIND.blank());
}

// Many films, one in three holding the word: the pages, the scroll marks
// and the last page are those of a table that tests every film.
TEST_F(FindWordsTest, PagingUnderTheWordsGivesThePassingFilmsInOrder) {
  std::vector<FilmDef> v;
  std::vector<std::string> want;
  for (int i = 1; i <= 120; ++i) {
    char title[16];
    std::snprintf(title, sizeof title, "Film %03d", i);
    const bool holds = i % 3 == 0;
    v.push_back({.title = title, .more = [holds](data::FlmRecord& f) {
                   if (holds) f.AWARDS = "Golden Bear";
                 }});
    if (holds) want.push_back(title);
  }
  add_films(v);
  MEM().FIND = "bear";
  ASSERT_TRUE(film_table());
  EXPECT_EQ(list_rows(kFilmList), std::vector<std::string>(want.begin(), want.begin() + 17));
  EXPECT_EQ(panel_char(kFilmList, 3, 1), 0xB3);  // no up mark on the first page
  EXPECT_EQ(panel_char(kFilmList, 19, 1), 25);   // a down mark
  keys({key::PgDn});
  ASSERT_TRUE(film_table());
  EXPECT_EQ(list_rows(kFilmList), std::vector<std::string>(want.begin() + 17, want.begin() + 34));
  keys({key::CtrlPgDn});
  ASSERT_TRUE(film_table());
  EXPECT_EQ(list_rows(kFilmList), std::vector<std::string>(want.end() - 17, want.end()));
  EXPECT_EQ(panel_char(kFilmList, 19, 1), 0xB3);  // the end: the frame again
  EXPECT_EQ(panel_char(kFilmList, 3, 1), 24);
  keys({key::CtrlPgDn, key::PgUp, key::Up});
  ASSERT_TRUE(film_table());
  EXPECT_EQ(list_rows(kFilmList), std::vector<std::string>(want.end() - 34, want.end() - 17));
}

}  // namespace
}  // namespace cinetrove::testing
