// The film notes page over a film already in the file, as the film form
// leaves it: where its fields stand, what the stars choice and the
// seven-line description store, the help it gives, and how it ends.
#include "films/notes_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "films/film_form_fixture.h"

namespace cinetrove::testing {
namespace {

constexpr std::uint8_t kWindow = attr(14, 5);
constexpr std::uint8_t kField = attr(1, 7);

// The tests queue their keys first and then run the page. Returned means the page ended by itself;
// OutOfKeys means it was still waiting for a key, so the screen and the help label can be checked
// as they stood at that moment.
class NotesFormTest : public FilmFormFixture {
 protected:
  // A film in the file with notes of its own, called up as the first page
  // calls this one.
  void film_in_file() {
    // A test may call this several times. The film file is closed, removed and opened again each
    // time, so the film is always record 1 and nothing written by an earlier round is left.
    next_case();
    auto& films = R().files.films();
    films.close();
    films.remove();
    open_file(films);
    FLM().clear();
    FLM().TAPE_NUMBER = "12";
    FLM().MAIN_TITLE = "Casablanca";
    FLM().CRITIQUES = "Old critique";
    FLM().AWARDS = "Old award";
    FLM().STARS = "**";
    FLM().DESCRIPTION = "Old description";
    store_film();
    // This is how the tests see the outcome: the page sets the request to 0 once the film is
    // written, and leaves kChange standing when it is not.
    R().MEM.REQUEST = data::request::kChange;
  }
  std::string memo_line(const data::FlmRecord& f, int line) const {
    return std::string(f.DESCRIPTION.view().substr(static_cast<std::size_t>(line) * 65, 65));
  }
};

TEST_F(NotesFormTest, FieldsStandAtTheirPlacesOverTheLowerScreen) {
  // The dots show which rows the page draws over: row 6 must still hold them, and row 7 must not.
  screen.fill(1, 1, 6, 80, '.', attr(7, 0));
  film_in_file();
  EXPECT_EQ(run_notes_form(), Ended::OutOfKeys);
  // Rows 1 to 6 (the first page's upper part) stay visible.
  expect_row(6, 1, std::string(80, '.'));
  expect_text(7, 1, std::string(80, '\xC4'), attr(15, 5));
  struct Place {
    int row, col;
    const char* text;
  };
  for (const Place& p : std::vector<Place>{{8, 3, "Critiques:"},
                                           {10, 6, "Awards:"},
                                           {12, 7, "Stars:"},
                                           {14, 4, "Descript:"},
                                           {8, 14, "Old critique"},
                                           {10, 14, "Old award"},
                                           {12, 14, "**   "},
                                           {14, 14, "Old description"}}) {
    SCOPED_TRACE(p.text);
    expect_row(p.row, p.col, p.text);
  }
  // Checking all 65 columns, 14 to 78, shows the full width of the field, beyond the text in it.
  expect_attr(10, 14, 65, kField);
  expect_attr(20, 14, 65, kField);  // the description's seventh line
  expect_attr(21, 1, 80, kWindow);
  EXPECT_EQ(help_proc(), "FilmUpd2");
  EXPECT_EQ(help_label(), "FLM:CRITIQUES");
}

TEST_F(NotesFormTest, StarsStoreTheChosenTextBlankPadded) {
  struct Case {
    int rights;  // from the first text
    const char* stored;
  };
  const std::vector<Case> cases = {
      {0, "*    "}, {1, "**   "}, {2, "***  "}, {3, "**** "}, {4, "*****"}, {5, "None "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    film_in_file();
    // Two Enters pass the critiques and the awards. Home then goes to the first text, so the count
    // of Rights does not depend on the two stars the film already has.
    keys({key::Enter, key::Enter, key::Home});
    for (int i = 0; i < c.rights; ++i) press(key::Right);
    keys({key::Enter, key::F2});
    EXPECT_EQ(run_notes_form(), Ended::Returned);
    EXPECT_EQ(R().MEM.REQUEST, 0);
    EXPECT_EQ(film_no(1).STARS.view(), c.stored);
  }
}

TEST_F(NotesFormTest, StarTextsStandAtTheirColumns) {
  film_in_file();
  keys({key::Enter, key::Enter});
  EXPECT_EQ(run_notes_form(), Ended::OutOfKeys);
  struct Item {
    int col;
    const char* text;
  };
  // Each text but the last ends in a blank, and the next one follows it directly: "* " at 21 takes
  // two columns, so "** " stands at 23, "*** " at 26, and so on up to "None" at 41.
  for (const Item& i : std::vector<Item>{
           {21, "* "}, {23, "** "}, {26, "*** "}, {30, "**** "}, {35, "***** "}, {41, "None"}}) {
    SCOPED_TRACE(i.text);
    expect_row(12, i.col, i.text);
  }
  EXPECT_EQ(help_label(), "FLM:STARS");
}

TEST_F(NotesFormTest, DescriptionIsSevenLinesOfSixtyFiveAndUpMovesBetweenThem) {
  film_in_file();
  keys({key::Enter, key::Enter, key::Enter, key::F9});  // to the description, first line blanked
  std::vector<std::string> lines;
  for (int i = 0; i < 7; ++i) {
    std::string l = "Line " + std::to_string(i + 1) + " ";
    l.resize(65, static_cast<char>('a' + i));
    lines.push_back(l);
  }
  for (int i = 0; i < 7; ++i) {
    // The first line was already blanked on entering the description. The others still have to be,
    // each after the Enter that leads to it.
    if (i > 0) press(key::F9);
    text(lines[static_cast<std::size_t>(i)]);
    if (i < 6) press(key::Enter);
  }
  // Up from the seventh line to the sixth, and the fifth: the field stays.
  keys({key::Up, key::Up});
  text("FIVE");
  press(key::F2);
  EXPECT_EQ(run_notes_form(), Ended::Returned);
  EXPECT_EQ(R().MEM.REQUEST, 0);
  const data::FlmRecord f = film_no(1);
  lines[4].replace(0, 4, "FIVE");
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(memo_line(f, i), lines[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(f.MAIN_TITLE.trimmed(), "Casablanca");  // the rest of the film as it was
}

TEST_F(NotesFormTest, TypingPastALineEndWrapsTheWordOntoTheNextLine) {
  film_in_file();
  keys({key::Enter, key::Enter, key::Enter, key::F9});  // to the description, blanked
  // 60 columns of words, then a word that runs past column 65.
  std::string first;
  while (first.size() < 60) first += "word ";
  // Twelve times "word " makes 60 characters. "wrapping" would need columns 61 to 68, so the whole
  // word moves down, and the first line keeps its 60 characters and five blanks.
  text(first + "wrapping along");
  // Backspace and Del on the second line stay within it.
  keys({key::Backspace, key::Home, key::Del});
  // The seventh line: typing past its end only beeps.
  for (int i = 0; i < 5; ++i) press(key::Down);
  // The keys are only queued so far, so the difference counts the beeps of the whole run. The 65
  // letters fill the seventh line; the "!" is the sixty-sixth character, has no line to wrap onto
  // and gives the one beep.
  const int before = beeps();
  text(std::string(65, 'z') + "!");
  press(key::F2);
  EXPECT_EQ(run_notes_form(), Ended::Returned);
  EXPECT_EQ(beeps() - before, 1);
  const data::FlmRecord f = film_no(1);
  EXPECT_EQ(memo_line(f, 0), first + std::string(5, ' '));
  // Backspace took the "g" off "wrapping along" and Del the "w", which leaves 12 characters and 53
  // blanks.
  EXPECT_EQ(memo_line(f, 1), "rapping alon" + std::string(53, ' '));
  EXPECT_EQ(memo_line(f, 6), std::string(65, 'z'));
}

// On the critiques Up leaves the page, but here it must not even go back to the stars; the second
// Up shows that the first did not just delay it.
TEST_F(NotesFormTest, UpOnTheFirstDescriptionLineStaysInTheDescription) {
  film_in_file();
  keys({key::Enter, key::Enter, key::Enter, key::Up, key::Up});
  EXPECT_EQ(run_notes_form(), Ended::OutOfKeys);
  EXPECT_EQ(help_label(), "FLM:DESCRIPTION");
}

TEST_F(NotesFormTest, HelpAreaFollowsTheFields) {
  struct Case {
    int enters;
    const char* label;
  };
  // Three Enters reach the description. The other six of the nine only move down its lines, so the
  // label stays the same.
  for (const Case& c : std::vector<Case>{{0, "FLM:CRITIQUES"},
                                         {1, "FLM:AWARDS"},
                                         {2, "FLM:STARS"},
                                         {3, "FLM:DESCRIPTION"},
                                         {9, "FLM:DESCRIPTION"}}) {
    SCOPED_TRACE(c.label);
    film_in_file();
    for (int i = 0; i < c.enters; ++i) press(key::Enter);
    EXPECT_EQ(run_notes_form(), Ended::OutOfKeys);
    EXPECT_EQ(help_proc(), "FilmUpd2");
    EXPECT_EQ(help_label(), c.label);
  }
}

TEST_F(NotesFormTest, F1OpensTheMemoTopicOnEveryField) {
  // Both topics are in the help file, so the test can tell that F1 picks the memo topic even
  // though the help area names FilmUpd2.
  write_help_text(
      "@topic FilmUpd2\nThe page's own topic.\n@topic MemoFld\nHow to write the notes.\n");
  for (int enters : {0, 2, 3}) {
    SCOPED_TRACE(enters);
    film_in_file();
    R().help_file = "CINETRV.HLP";
    for (int i = 0; i < enters; ++i) press(key::Enter);
    press(key::F1);
    EXPECT_EQ(run_notes_form(), Ended::OutOfKeys);
    // The first run ends with the help window still open, so its text is on the screen. The second
    // run adds Esc, and the text must be gone.
    EXPECT_NE(text_at(5, 7, 67).find("How to write the notes."), std::string::npos) << dump();
    // Esc closes the help window and the same field is edited again.
    film_in_file();
    R().help_file = "CINETRV.HLP";
    for (int i = 0; i < enters; ++i) press(key::Enter);
    keys({key::F1, key::Esc});
    EXPECT_EQ(run_notes_form(), Ended::OutOfKeys);
    EXPECT_EQ(text_at(5, 7, 67).find("How to write the notes."), std::string::npos) << dump();
  }
}

// Both text fields are changed before each ending, so the typing is seen either to reach the file
// or to be dropped as a whole. The cursor is on the awards when the keys of the case begin, which
// is why the last two cases need an Up to get back to the first field.
TEST_F(NotesFormTest, WritesOnlyWhenCompletedAndSaysHowItEnded) {
  struct Case {
    const char* what;
    std::vector<int> after_typing;
    bool written;
    // Checked only for the cases that write nothing; the 0 in the others is a filler. F7 is seen
    // as key::Cancel.
    int left_with;  // the screen's keycode when left without writing
  };
  const std::vector<Case> cases = {
      {"F2 rewrites", {key::F2}, true, 0},
      {"Enter through the description rewrites",
       {key::Enter, key::Enter, key::Enter, key::Enter, key::Enter, key::Enter, key::Enter,
        key::Enter, key::Enter, key::Enter},
       true,
       0},
      {"F7 leaves", {key::F7}, false, key::Cancel},
      {"Esc back on the first field leaves", {key::Up, key::Esc}, false, key::Esc},
      {"Up back on the first field leaves", {key::Up, key::Up}, false, key::Up},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    film_in_file();
    press(key::F9);
    text("New critique");
    press(key::Enter);
    press(key::F9);
    text("New award");
    for (int k : c.after_typing) press(k);
    EXPECT_EQ(run_notes_form(), Ended::Returned);
    const data::FlmRecord f = film_no(1);
    // Still one record: the film is rewritten in place, not added again.
    EXPECT_EQ(films().records(), 1);
    EXPECT_EQ(f.CRITIQUES.trimmed(), c.written ? "New critique" : "Old critique");
    EXPECT_EQ(f.AWARDS.trimmed(), c.written ? "New award" : "Old award");
    EXPECT_EQ(f.DESCRIPTION.trimmed(), "Old description");
    EXPECT_EQ(R().MEM.REQUEST, c.written ? 0 : data::request::kChange);
    if (!c.written) {
      EXPECT_EQ(screen.keycode(), c.left_with);
    }
  }
}

TEST_F(NotesFormTest, AFailedRewriteIsReportedAndThePageStaysWithItsTyping) {
  film_in_file();
  // Only "put" fails; every other operation gets the default status and goes through, so the page
  // opens as usual and the fault strikes at the rewrite.
  store.set_fault_hook([](std::string_view op, std::string_view) {
    return op == "put" ? host::Status{99, "Disk full"} : host::Status{};
  });
  press(key::F10);
  text("New critique");
  keys({key::F2, key::Enter});  // the stop box: Enter goes back to the page
  EXPECT_EQ(run_notes_form(), Ended::OutOfKeys);
  EXPECT_EQ(help_label(), "FLM:CRITIQUES");
  expect_row(8, 14, "New critique");
  // Nothing was written, so the request still stands and F2 could be tried again.
  EXPECT_EQ(R().MEM.REQUEST, data::request::kChange);
  // The hook is taken off before the film is read back from the file, which must still hold the
  // old critique while the screen shows the new one.
  store.set_fault_hook({});
  EXPECT_EQ(film_no(1).CRITIQUES.trimmed(), "Old critique");
}

}  // namespace
}  // namespace cinetrove::testing
