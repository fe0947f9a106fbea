// The film form's first page: where its fields and prompts stand, the hot
// letters, the choice fields, proper-casing, the code look-up fields, F5
// on the name fields and its hint, the one more key after the last field,
// the hand-over to the second page and back, and delete mode.
#include "films/film_form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "films/film_form_fixture.h"

namespace cinetrove::testing {
namespace {

// attr takes the text colour first and the background second: kWindow and kHot share background 5
// and differ only in the text colour, so a highlighted letter is told from its neighbours by that
// alone.
constexpr std::uint8_t kWindow = attr(14, 5);
constexpr std::uint8_t kHot = attr(15, 5);
constexpr std::uint8_t kCode = attr(1, 7);

// Enter on every field of a new film from the tape number to Company,
// the two code lists included (Enter picks there): the cursor then waits
// for the one more key.
constexpr int kEntersToTheEnd = 28;

// A test queues all its keys first and then runs the form, which uses them up in order.
// Ended::OutOfKeys is the normal end of a run here: the form asked for a key when none was left,
// so the screen, the help context and the film buffer still show where the cursor waits.
// Ended::Returned means that the form closed by itself.
class FilmFormTest : public FilmFormFixture {
 protected:
  // The base constructor has already opened the codes file. Type C holds the categories and S the
  // sources. The order matters to the key scripts: Enter alone picks Drama or Cable, Down and
  // Enter picks Western or HBO. The codes are added once per test, since next_case keeps the data
  // files.
  FilmFormTest() {
    add_codes("C", {"Drama", "Western", "Zany"});
    add_codes("S", {"Cable", "HBO"});
  }
  void enters(int n) {
    for (int i = 0; i < n; ++i) press(key::Enter);
  }
  // Needed after next_case wherever records are counted or read by number: next_case keeps the
  // data files, so films written by an earlier case would still be there and film_no(1) would read
  // one of them. The codes and names stay as they are.
  void fresh_films() {
    films().close();
    films().remove();
    open_file(films());
  }
};

TEST_F(FilmFormTest, PromptsStandAtTheirPlacesWithTheirHotLetterHighlighted) {
  new_film();
  // With no keys queued the form draws itself and stops at its first request for a key, which
  // leaves the freshly painted page to be checked.
  EXPECT_EQ(run_film_form(), Ended::OutOfKeys);
  struct Prompt {
    int row, col;
    const char* text;
    int hot;  // offset of the highlighted letter; -1 none
  };
  // The offset counts from 0 within the prompt: in "Counter Number:" offset 8 is the N, the letter
  // that Alt+N uses, and in "Record Speed:" offset 8 is the p. A prompt that moves or is reworded
  // needs its offset here and its letter in the Alt test kept in step.
  const std::vector<Prompt> prompts = {
      {1, 5, "Tape Number:", 0},       {2, 2, "Counter Number:", 8},
      {4, 6, "Main Title:", 0},        {5, 9, "Episode:", 0},
      {7, 8, "Category:", 0},          {8, 8, "Playtime:", 3},
      {9, 5, "Record Date:", 7},       {10, 3, "Record Source:", 7},
      {11, 2, "Copyright Year:", 6},   {7, 39, "MPB Rating:", 4},
      {8, 37, "Record Speed:", 8},     {9, 39, "Audio Type:", 1},
      {10, 34, "Noise Reduction:", 2}, {14, 9, "ACTORS", 3},
      {14, 31, "ACTRESSES", 0},        {14, 66, "STAFF", 3},
      {15, 50, "Writers:", -1},        {18, 49, "Director:", -1},
      {19, 49, "Producer:", -1},       {20, 50, "Company:", -1},
  };
  for (const auto& p : prompts) {
    SCOPED_TRACE(p.text);
    expect_row(p.row, p.col, p.text);
    const int len = static_cast<int>(std::string(p.text).size());
    // Every cell of the prompt is compared, so a second highlighted letter fails just as a missing
    // one does. With hot at -1 no offset matches and the whole prompt has to be in the window
    // colour.
    for (int i = 0; i < len; ++i) {
      EXPECT_EQ(attr_at(p.row, p.col + i), i == p.hot ? kHot : kWindow) << "offset " << i;
    }
  }
  // The line between the upper part and the name columns, with its tees.
  expect_text(13, 1, std::string(23, '\xC4'), kWindow);
  // The 23 line characters checked above fill columns 1 to 23, so the first tee stands right after
  // them at column 24. The rows below check that the separators go on in the same columns, 24 and
  // 48.
  expect_row(13, 24, "\xC2");
  expect_row(13, 48, "\xC2");
  expect_row(14, 24, "\xB3");
  expect_row(20, 48, "\xB3");
  expect_attr(21, 1, 80, kWindow);
  expect_row(22, 2, "F1=Help");
}

TEST_F(FilmFormTest, EveryFieldShowsItsValueAtItsPlace) {
  auto& F = FLM();
  F.clear();
  // Each Place holds a field of the film buffer itself, not a value of its own. Filling the buffer
  // and checking the screen can therefore run from the same table.
  struct Place {
    data::Str field;
    int row, col;
    const char* value;
  };
  const std::vector<Place> places = {
      {F.TAPE_NUMBER, 1, 18, "T042"},
      {F.COUNTER_NUM, 2, 18, "01234"},
      {F.MAIN_TITLE, 4, 18, "Casablanca"},
      {F.EPISODE_TITL, 5, 18, "The Episode"},
      {F.CATAGORY, 7, 18, "Drama     "},
      {F.PLAYTIME, 8, 18, " 1:42"},
      {F.RECORD_DATE, 9, 18, " 6/15/95"},
      {F.RECORD_SOURC, 10, 18, "HBO       "},
      {F.COPYRIGHT_YR, 11, 18, "42"},
      {F.MPB_RATING, 7, 51, "PG-13"},
      {F.SRECORDSPEED, 8, 51, "SLP"},
      {F.SAUDIOTYPE, 9, 51, "Stereo"},
      {F.SNOISEREDUCT, 10, 51, "Yes"},
      {F.LEAD_ACTOR_1, 15, 2, "Humphrey Bogart"},
      {F.LEAD_ACTOR_2, 16, 2, "Paul Henreid"},
      {F.SUPP_ACTOR_1, 18, 2, "Claude Rains"},
      {F.SUPP_ACTOR_2, 19, 2, "Conrad Veidt"},
      {F.SUPP_ACTOR_3, 20, 2, "Peter Lorre"},
      {F.LEAD_ACTRS_1, 15, 26, "Ingrid Bergman"},
      {F.LEAD_ACTRS_2, 16, 26, "Joy Page"},
      {F.SUPP_ACTRS_1, 18, 26, "Madeleine Lebeau"},
      {F.SUPP_ACTRS_2, 19, 26, "Leonid Kinskey"},
      {F.SUPP_ACTRS_3, 20, 26, "Dooley Wilson"},
      {F.WRITER_1, 15, 59, "Julius Epstein"},
      {F.WRITER_2, 16, 59, "Howard Koch"},
      {F.DIRECTOR, 18, 59, "Michael Curtiz"},
      {F.PRODUCER, 19, 59, "Hal B. Wallis"},
      {F.PROD_COMPANY, 20, 59, "Warner Bros."},
  };
  // The loop copies each Place, yet the assignment has to reach the film buffer through the copied
  // Str, since store_film then writes that buffer to the file.
  for (auto p : places) p.field = p.value;
  store_film();
  // Change mode expects the film to be in the buffer as a record already read; store_film has left
  // it so by reading it back after the add.
  R().MEM.REQUEST = data::request::kChange;
  EXPECT_EQ(run_film_form(), Ended::OutOfKeys);
  for (const auto& p : places) {
    SCOPED_TRACE(p.value);
    expect_row(p.row, p.col, p.value);
  }
  // The code fields in blue on grey, ten characters.
  expect_attr(7, 18, 10, kCode);
  expect_attr(10, 18, 10, kCode);
  // No key was queued, so the help context is that of the field where the form starts, the tape
  // number.
  EXPECT_EQ(help_proc(), "FilmUpd");
  EXPECT_EQ(help_label(), "FLM:TAPE_NUMBER");
}

TEST_F(FilmFormTest, AltAndAHotLetterGoesToItsField) {
  struct Case {
    char letter;
    const char* proc;
    const char* label;
    int list_row = 0;  // a code list opened: its echo field's row, over the film's field
    const char* echo = nullptr;
  };
  // The two code fields do not keep the cursor: their letters open the list at once, so the help
  // context is that of the list, and the echo is the first code of that type, as the new film's
  // field is blank.
  const std::vector<Case> cases = {
      {'a', "FilmUpd", "FLM:LEAD_ACTRS_1"},
      {'c', "CODETBL", "Lookup", 7, "Drama     "},
      {'d', "FilmUpd", "FLM:RECORD_DATE"},
      {'e', "FilmUpd", "FLM:EPISODE_TITL"},
      {'f', "FilmUpd", "FLM:WRITER_1"},
      {'g', "FilmUpd", "FLM:COPYRIGHT_YR"},
      {'i', "FilmUpd", "FLM:SNOISEREDUCT"},
      {'m', "FilmUpd", "FLM:MAIN_TITLE"},
      {'n', "FilmUpd", "FLM:COUNTER_NUM"},
      {'o', "FilmUpd", "FLM:LEAD_ACTOR_1"},
      {'p', "FilmUpd", "FLM:SRECORDSPEED"},
      {'r', "FilmUpd", "FLM:MPB_RATING"},
      {'s', "CODETBL", "Lookup", 10, "Cable     "},
      {'t', "FilmUpd", "FLM:TAPE_NUMBER"},
      {'u', "FilmUpd", "FLM:SAUDIOTYPE"},
      {'y', "FilmUpd", "FLM:PLAYTIME"},
      // Letters no prompt has: the cursor stays.
      {'b', "FilmUpd", "FLM:COUNTER_NUM"},
      {'z', "FilmUpd", "FLM:COUNTER_NUM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    next_case();
    new_film();
    // The Enter first moves from the tape number to the counter number. That gives T a field to go
    // back to, and it is why a letter without a prompt is expected to leave the cursor on
    // COUNTER_NUM.
    keys({key::Enter, key::alt(c.letter)});
    EXPECT_EQ(run_film_form(), Ended::OutOfKeys);
    EXPECT_EQ(help_proc(), c.proc);
    EXPECT_EQ(help_label(), c.label);
    if (c.echo) expect_row(c.list_row, 18, c.echo);
  }
}

TEST_F(FilmFormTest, ChoiceFieldsOfferTheirTextsAtTheirColumnsAndStoreTheChosenOne) {
  struct Item {
    const char* text;
    int col;
  };
  struct Case {
    char letter;
    int row;
    std::vector<Item> items;
    FilmField field;
  };
  using F = data::FlmRecord;
  const std::vector<Case> cases = {
      {'r',
       7,
       {{"NR", 58}, {"G", 61}, {"PG", 63}, {"PG-13", 66}, {"R", 72}, {"NC17", 74}, {"X", 79}},
       &F::MPB_RATING},
      {'p', 8, {{"SP", 58}, {"EP", 63}, {"SLP", 68}, {"Unk", 74}}, &F::SRECORDSPEED},
      {'u', 9, {{"Mono", 58}, {"Stereo", 65}, {"HiFi", 74}}, &F::SAUDIOTYPE},
      {'i', 10, {{"No", 58}, {"Yes", 64}}, &F::SNOISEREDUCT},
  };
  for (const auto& c : cases) {
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      const Item& item = c.items[i];
      SCOPED_TRACE(item.text);
      next_case();
      new_film();
      // Home puts the bar on the first choice whatever it stood on before, so the number of Rights
      // that follow equals the index: PG-13 is at index 3 and takes three.
      keys({key::alt(c.letter), key::Home});
      for (std::size_t r = 0; r < i; ++r) press(key::Right);
      press(key::Enter);
      EXPECT_EQ(run_film_form(), Ended::OutOfKeys);
      // The choices are expected to stay on the row after the pick, when the cursor has already
      // gone on to the next field.
      for (const Item& other : c.items) expect_row(c.row, other.col, other.text);
      std::string stored(item.text);
      // The field holds its text padded with blanks to its full size, so the wanted text is padded
      // too: "R" becomes "R    " in the five characters of MPB_RATING. Checking the padded text at
      // column 51 also shows that nothing of a longer choice is left behind.
      stored.resize(field(c.field).size(), ' ');
      EXPECT_EQ(field(c.field).view(), stored);
      expect_row(c.row, 51, stored);  // the chosen text at the field
    }
  }
}

// The first character decides. If it is a small letter, every word gets a capital and the rest of
// its letters become small; if it is a capital or a digit, the text is kept as typed. A word
// begins after a blank, not after an apostrophe or a hyphen, hence O'brien-smith. The actor and
// actress fields keep small letters.
TEST_F(FilmFormTest, TitlesAndStaffNamesAreProperCasedActorsNever) {
  struct Case {
    const char* what;
    std::vector<int> to_field;
    const char* typed;
    FilmField field;
    int row, col;
    const char* stored;
  };
  using F = data::FlmRecord;
  // Alt and a letter reaches the first field of a group and each N goes one field on. From the
  // first writer, two reach the director, three the producer and four the company; from the first
  // lead actor, four reach the third supporting actor.
  const int M = key::alt('m'), E = key::alt('e'), Fw = key::alt('f'), O = key::alt('o'),
            A = key::alt('a'), N = key::Enter;
  const std::vector<Case> cases = {
      {"lower-case title", {M}, "the tHIRD man", &F::MAIN_TITLE, 4, 18, "The Third Man"},
      {"capitalised title kept", {M}, "The tHIRD man", &F::MAIN_TITLE, 4, 18, "The tHIRD man"},
      {"title after a digit kept",
       {M},
       "2001: a space odyssey",
       &F::MAIN_TITLE,
       4,
       18,
       "2001: a space odyssey"},
      {"lower-case episode", {E}, "part two", &F::EPISODE_TITL, 5, 18, "Part Two"},
      {"director with apostrophe and hyphen",
       {Fw, N, N},
       "o'brien-smith",
       &F::DIRECTOR,
       18,
       59,
       "O'brien-smith"},
      {"writer", {Fw}, "julius j. epstein", &F::WRITER_1, 15, 59, "Julius J. Epstein"},
      {"producer kept", {Fw, N, N, N}, "Hal b. wallis", &F::PRODUCER, 19, 59, "Hal b. wallis"},
      {"company", {Fw, N, N, N, N}, "warner bros.", &F::PROD_COMPANY, 20, 59, "Warner Bros."},
      {"lead actor kept", {O}, "humphrey bogart", &F::LEAD_ACTOR_1, 15, 2, "humphrey bogart"},
      {"supporting actor kept",
       {O, N, N, N, N},
       "peter lorre",
       &F::SUPP_ACTOR_3,
       20,
       2,
       "peter lorre"},
      {"lead actress kept", {A}, "ingrid bergman", &F::LEAD_ACTRS_1, 15, 26, "ingrid bergman"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    next_case();
    new_film();
    for (int k : c.to_field) press(k);
    text(c.typed);
    // The Enter completes the field, so the casing is checked on a finished entry, both in the
    // buffer and on the screen. Nothing is written to the file in these cases, not even after
    // Company, where the form still waits for one more key.
    press(key::Enter);
    EXPECT_EQ(run_film_form(), Ended::OutOfKeys);
    EXPECT_EQ(field(c.field).trimmed(), c.stored);
    expect_row(c.row, c.col, c.stored);
  }
}

TEST_F(FilmFormTest, CodeListOpensOnTheWayForwardAndTakesThePick) {
  struct Case {
    const char* what;
    std::vector<int> in_list;
    const char* category;
    const char* label;  // where the cursor is then
  };
  // The list opens on the code the field already holds, here Western, so one Down gives Zany and
  // not Western. Leaving the list without a pick keeps Western and moves back, past the category,
  // to the episode.
  const std::vector<Case> cases = {
      {"a pick is stored and the cursor moves on", {key::Down, key::Enter}, "Zany", "FLM:PLAYTIME"},
      {"Esc goes back to the episode", {key::Esc}, "Western", "FLM:EPISODE_TITL"},
      {"F7 goes back to the episode", {key::F7}, "Western", "FLM:EPISODE_TITL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    next_case();
    new_film();
    FLM().CATAGORY = "Western";  // as a copied film has it
    keys({key::alt('e'), key::Enter});
    for (int k : c.in_list) press(k);
    EXPECT_EQ(run_film_form(), Ended::OutOfKeys);
    EXPECT_EQ(FLM().CATAGORY.trimmed(), c.category);
    EXPECT_EQ(help_proc(), "FilmUpd");
    EXPECT_EQ(help_label(), c.label);
    // The text is cut to the ten characters of the code field: "Western" with four blanks makes
    // eleven and loses one, while "Zany" gives eight, and those are the cells checked.
    expect_text(7, 18, (std::string(c.category) + "    ").substr(0, 10), kCode);
    EXPECT_EQ(R().MEM.REQUEST, data::request::kAdd);  // the form's own code, restored
  }
}

TEST_F(FilmFormTest, CodeFieldsArePassedMovingBack) {
  struct Case {
    char from;
    const char* label;
  };
  for (const Case& c : std::vector<Case>{{'y', "FLM:EPISODE_TITL"}, {'g', "FLM:RECORD_DATE"}}) {
    SCOPED_TRACE(c.label);
    for (int back : {key::Up, key::Esc}) {
      next_case();
      new_film();
      keys({key::alt(c.from), back});
      EXPECT_EQ(run_film_form(), Ended::OutOfKeys);
      EXPECT_EQ(help_proc(), "FilmUpd");  // no list was opened
      EXPECT_EQ(help_label(), c.label);
    }
  }
}

// F2 skips the ordinary fields still ahead but not the two code fields, whose lists open in field
// order. The picks must therefore follow F2 in the script, category first and source second.
TEST_F(FilmFormTest, F2OnANewFilmOpensBothListsThenWritesAndOpensTheSecondPage) {
  new_film();
  press(key::alt('m'));
  text("Stagecoach");
  press(key::F2);
  keys({key::Down, key::Enter});  // categories: Drama -> Western
  keys({key::Down, key::Enter});  // sources: Cable -> HBO
  EXPECT_EQ(run_film_form(), Ended::OutOfKeys);
  EXPECT_EQ(help_proc(), "FilmUpd2");
  EXPECT_EQ(help_label(), "FLM:CRITIQUES");
  expect_row(8, 3, "Critiques:");
  // The second page is still open and waiting at this point, so the one record in the file was
  // written by the first page before it handed over.
  ASSERT_EQ(films().records(), 1);
  const data::FlmRecord f = film_no(1);
  EXPECT_EQ(f.MAIN_TITLE.trimmed(), "Stagecoach");
  EXPECT_EQ(f.CATAGORY.trimmed(), "Western");
  EXPECT_EQ(f.RECORD_SOURC.trimmed(), "HBO");
}

// A write that fails (here the file held read-only by another program)
// never goes on to the second page as if the film were saved: after the
// stop box the first page stays, with everything typed.
TEST_F(FilmFormTest, AFailedWriteKeepsTheFirstPageAndItsTyping) {
  new_film();
  // Only the add is refused. Every other operation passes, so the code lists can still be read and
  // the run gets as far as the write.
  store.set_fault_hook([](std::string_view op, std::string_view) {
    if (op == "add") return host::Status{host::err::kOther, "read-only: in use elsewhere"};
    return host::Status::ok();
  });
  press(key::alt('m'));
  text("Stagecoach");
  press(key::F2);
  keys({key::Down, key::Enter});  // categories
  keys({key::Down, key::Enter});  // sources; the write fails
  press(key::Enter);              // past the stop box
  EXPECT_EQ(run_film_form(), Ended::OutOfKeys);
  // The hook is taken out before the file is looked at, so the checks below work on the store
  // without it.
  store.set_fault_hook({});
  EXPECT_EQ(films().records(), 0);
  EXPECT_EQ(help_proc(), "FilmUpd");
  // After the failed write the cursor is back on the first field, not on the title where F2 was
  // pressed. The request is still kAdd, so a further try adds the film and does not look for a
  // record to change.
  EXPECT_EQ(help_label(), "FLM:TAPE_NUMBER");
  expect_row(4, 18, "Stagecoach");
  EXPECT_EQ(R().MEM.REQUEST, data::request::kAdd);
}

TEST_F(FilmFormTest, F2StopsWhereALookUpIsCancelled) {
  new_film();
  press(key::alt('m'));
  text("Stagecoach");
  keys({key::F2, key::Esc});
  EXPECT_EQ(run_film_form(), Ended::OutOfKeys);
  EXPECT_EQ(help_proc(), "FilmUpd");
  // The cursor ends on the episode, the field before the cancelled category list, although F2 was
  // pressed on the title. The source list is not opened and nothing is written.
  EXPECT_EQ(help_label(), "FLM:EPISODE_TITL");
  EXPECT_EQ(films().records(), 0);
}

TEST_F(FilmFormTest, AfterCompanyOneMoreKeyDecides) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    Ended ended;
    int records;
    const char* proc;  // where it waits afterwards
    const char* label;
  };
  // Besides Enter, keys that usually move back or type also write the film here. Only F7, F1 and
  // Alt with a hot letter do not. In the F1 cases the Esc closes the help and is not taken as the
  // awaited key, so the count stays 0 until another key comes.
  const std::vector<Case> cases = {
      {"no key yet: nothing written", {}, Ended::OutOfKeys, 0, "%GLOBAL", "Blank%"},
      {"Enter writes and opens the second page",
       {key::Enter},
       Ended::OutOfKeys,
       1,
       "FilmUpd2",
       "FLM:CRITIQUES"},
      {"Esc writes", {key::Esc}, Ended::OutOfKeys, 1, "FilmUpd2", "FLM:CRITIQUES"},
      {"Up writes", {key::Up}, Ended::OutOfKeys, 1, "FilmUpd2", "FLM:CRITIQUES"},
      {"a letter writes", {'x'}, Ended::OutOfKeys, 1, "FilmUpd2", "FLM:CRITIQUES"},
      {"F7 leaves without writing", {key::F7}, Ended::Returned, 0, nullptr, nullptr},
      {"F1 helps and waits again", {key::F1, key::Esc}, Ended::OutOfKeys, 0, "%GLOBAL", "Blank%"},
      {"after the help, Enter writes",
       {key::F1, key::Esc, key::Enter},
       Ended::OutOfKeys,
       1,
       "FilmUpd2",
       "FLM:CRITIQUES"},
      {"Alt and a hot letter goes there",
       {key::alt('m')},
       Ended::OutOfKeys,
       0,
       "FilmUpd",
       "FLM:MAIN_TITLE"},
      {"F2 saves passing both lists",
       {key::F2, key::Enter, key::Enter},
       Ended::OutOfKeys,
       1,
       "FilmUpd2",
       "FLM:CRITIQUES"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    next_case();
    fresh_films();
    new_film();
    text("  12");
    // The 28 are the 13 fields from the tape number to noise reduction and the 15 name fields. One
    // fewer would leave the cursor on Company, and the first key of the case would be spent there.
    enters(kEntersToTheEnd);
    for (int k : c.keys) press(k);
    EXPECT_EQ(run_film_form(), c.ended);
    EXPECT_EQ(films().records(), c.records);
    if (c.proc) {
      EXPECT_EQ(help_proc(), c.proc);
      EXPECT_EQ(help_label(), c.label);
    } else {
      // Only the F7 case gets here. The form has closed, so there is no waiting field to check;
      // the request still being kAdd tells the caller that no film was added.
      EXPECT_EQ(R().MEM.REQUEST, data::request::kAdd);
    }
  }
}

TEST_F(FilmFormTest, WalkingANewFilmFieldByFieldStoresEveryField) {
  fresh_films();
  new_film();
  // Each call gives one field its text and the Enter that completes it. An empty text still sends
  // the Enter, which keeps the script in step with the form's field order. The name hides the
  // fixture's own field() inside this test.
  auto field = [&](std::string_view typed) {
    text(typed);
    press(key::Enter);
  };
  field("  12");
  field(" 1250");
  field("the searchers");
  field("");
  keys({key::Down, key::Enter});  // Western
  // One character short of the picture: the time is stored right-aligned as " 1:59", and the date
  // that follows as " 6/15/95".
  field("1:59");
  field("6/15/95");
  keys({key::Down, key::Enter});  // HBO
  field("56");
  // On a new film each choice field starts on its first text, so no Home is needed: one Right goes
  // from NR to G and from Mono to Stereo, End goes to Unk, and a plain Enter takes No.
  keys({key::Right, key::Enter});  // G
  keys({key::End, key::Enter});    // Unk
  keys({key::Right, key::Enter});  // Stereo
  keys({key::Enter});              // No
  // Fifteen entries in field order: five actors, five actresses, then two writers, the director,
  // the producer and the company. Removing an empty one would shift each later name into the wrong
  // field.
  for (const char* name : {"john wayne", "", "ward bond", "", "", "vera miles", "natalie wood", "",
                           "", "", "frank s. nugent", "", "john ford", "", "c.v. whitney"}) {
    field(name);
  }
  press(key::Enter);  // the one more key
  press(key::F7);     // the second page: left without its notes
  EXPECT_EQ(run_film_form(), Ended::Returned);
  // The first page has added the film and turned the request from add to change. Leaving the notes
  // with F7 does not undo that, so the caller finds kChange and a film in the file.
  EXPECT_EQ(R().MEM.REQUEST, data::request::kChange);
  ASSERT_EQ(films().records(), 1);
  const data::FlmRecord f = film_no(1);
  EXPECT_EQ(f.TAPE_NUMBER.view(), "  12");
  EXPECT_EQ(f.COUNTER_NUM.view(), " 1250");
  EXPECT_EQ(f.MAIN_TITLE.trimmed(), "The Searchers");
  EXPECT_TRUE(f.EPISODE_TITL.blank());
  EXPECT_EQ(f.CATAGORY.trimmed(), "Western");
  EXPECT_EQ(f.PLAYTIME.view(), " 1:59");
  EXPECT_EQ(f.RECORD_DATE.view(), " 6/15/95");
  EXPECT_EQ(f.RECORD_SOURC.trimmed(), "HBO");
  EXPECT_EQ(f.COPYRIGHT_YR.view(), "56");
  EXPECT_EQ(f.MPB_RATING.view(), "G    ");
  EXPECT_EQ(f.SRECORDSPEED.view(), "Unk");
  EXPECT_EQ(f.SAUDIOTYPE.view(), "Stereo");
  EXPECT_EQ(f.SNOISEREDUCT.view(), "No ");
  EXPECT_EQ(f.LEAD_ACTOR_1.trimmed(), "john wayne");
  EXPECT_EQ(f.SUPP_ACTOR_1.trimmed(), "ward bond");
  EXPECT_EQ(f.LEAD_ACTRS_1.trimmed(), "vera miles");
  EXPECT_EQ(f.LEAD_ACTRS_2.trimmed(), "natalie wood");
  EXPECT_EQ(f.WRITER_1.trimmed(), "Frank S. Nugent");
  EXPECT_EQ(f.DIRECTOR.trimmed(), "John Ford");
  // The v stays small, as only a blank starts a new word.
  EXPECT_EQ(f.PROD_COMPANY.trimmed(), "C.v. Whitney");
  // F7 on the second page: no notes.
  EXPECT_TRUE(f.CRITIQUES.blank());
  EXPECT_TRUE(f.STARS.blank());
  EXPECT_TRUE(f.DESCRIPTION.blank());
}

TEST_F(FilmFormTest, HowTheSecondPageIsLeftDecidesWhatTheFirstDoes) {
  struct Case {
    const char* what;
    std::vector<int> on_second_page;
    Ended ended;
    int request;     // MEM.REQUEST when the form returned
    bool critiques;  // written with the notes
  };
  // A request of -1 marks the cases where the form is still open, which are checked by cursor
  // position instead. After a letter is typed, the first Esc only ends that typing and the second
  // goes back; Up goes back at once.
  const std::vector<Case> cases = {
      {"the notes written: both pages close",
       {'G', 'o', 'o', 'd', key::F2},
       Ended::Returned,
       0,
       true},
      {"F7: both pages close, the film stays",
       {'G', key::F7},
       Ended::Returned,
       data::request::kChange,
       false},
      {"Esc: back to Company", {'G', key::Esc, key::Esc}, Ended::OutOfKeys, -1, false},
      {"Up: back to Company", {'G', key::Up}, Ended::OutOfKeys, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    next_case();
    fresh_films();
    new_film();
    press(key::alt('m'));
    text("Stagecoach");
    keys({key::F2, key::Enter, key::Enter});
    for (int k : c.on_second_page) press(k);
    EXPECT_EQ(run_film_form(), c.ended);
    ASSERT_EQ(films().records(), 1);
    // The typed G must not reach the file in any case but the first: the notes are stored only
    // when the second page itself is written.
    EXPECT_EQ(film_no(1).CRITIQUES.trimmed(), c.critiques ? "Good" : "");
    if (c.request >= 0) {
      EXPECT_EQ(R().MEM.REQUEST, c.request);
    } else {
      EXPECT_EQ(help_proc(), "FilmUpd");
      EXPECT_EQ(help_label(), "FLM:PROD_COMPANY");
      EXPECT_TRUE(hint_shown()) << dump();
    }
  }
}

// The first write turns the request into a change, and this has to last when the user comes back
// from the second page. If it were still an add, the next write would store Stagecoach a second
// time and the count would be 2.
TEST_F(FilmFormTest, BackFromTheSecondPageTheFilmIsRewrittenNotAddedAgain) {
  fresh_films();
  new_film();
  press(key::alt('m'));
  text("Stagecoach");
  keys({key::F2, key::Enter, key::Enter});  // written; the second page
  press(key::Esc);                          // back on Company
  text("united artists");
  keys({key::Enter, key::Enter});  // Company, then the one more key
  EXPECT_EQ(run_film_form(), Ended::OutOfKeys);
  EXPECT_EQ(help_proc(), "FilmUpd2");  // the second page again
  ASSERT_EQ(films().records(), 1);
  EXPECT_EQ(film_no(1).PROD_COMPANY.trimmed(), "United Artists");
}

TEST_F(FilmFormTest, NameFieldsPickFromTheListOfNamesWithF5) {
  // The names are added once and serve all cases. The second is in small letters so that a pick
  // shows whether the field changed its case: the actor field keeps john wayne, the director field
  // makes it John Wayne.
  add_name("John Ford");
  add_name("john wayne");  // stored in small letters
  add_name("Maureen O'Hara");
  struct Case {
    const char* what;
    std::vector<int> to_field;
    std::vector<int> in_list;
    FilmField field;
    const char* stored;
    const char* label;  // the cursor afterwards
  };
  using F = data::FlmRecord;
  const int N = key::Enter;
  // F5 opens the list at the typed "john w", so Enter alone takes john wayne. Down goes on to
  // Maureen O'Hara, an order in which capitals and small letters do not count. A pick also moves
  // the cursor to the next field; Esc leaves it where it was.
  const std::vector<Case> cases = {
      {"an actor's pick is kept as it is",
       {key::alt('o')},
       {N},
       &F::LEAD_ACTOR_1,
       "john wayne",
       "FLM:LEAD_ACTOR_2"},
      {"a director's pick is proper-cased",
       {key::alt('f'), N, N},
       {N},
       &F::DIRECTOR,
       "John Wayne",
       "FLM:PRODUCER"},
      {"the list starts at the typed name",
       {key::alt('a')},
       {key::Down, N},
       &F::LEAD_ACTRS_1,
       "Maureen O'Hara",
       "FLM:LEAD_ACTRS_2"},
      {"no pick: the typing stays",
       {key::alt('o')},
       {key::Esc},
       &F::LEAD_ACTOR_1,
       "john w",
       "FLM:LEAD_ACTOR_1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    next_case();
    new_film();
    for (int k : c.to_field) press(k);
    text("john w");
    press(key::F5);
    for (int k : c.in_list) press(k);
    EXPECT_EQ(run_film_form(), Ended::OutOfKeys);
    EXPECT_EQ(field(c.field).trimmed(), c.stored);
    EXPECT_EQ(help_proc(), "FilmUpd");
    EXPECT_EQ(help_label(), c.label);
    EXPECT_EQ(R().MEM.REQUEST, data::request::kAdd);
  }
}

// From the name fields on rows 15-20 the names list (18 rows) cannot open
// below the cursor: it is moved up to end on row 21, so the key line and
// the help area never cover it. What the bar is on is what Enter picks,
// and a name typed into the one-line form there is stored as typed.
TEST_F(FilmFormTest, TheNamesListFromTheLowestRowStaysAboveTheHelpArea) {
  // The leading zero makes the names sort by number: Name 00 to Name 19, more than the list can
  // show at once.
  for (int i = 0; i < 20; ++i)
    add_name(std::string("Name ") + (i < 10 ? "0" : "") + std::to_string(i));
  struct Case {
    const char* what;
    std::vector<int> in_list;
    std::string typed;  // into the one-line form, then Enter
    const char* stored;
    const char* in_file;  // a name the file must then hold
  };
  const int N = key::Enter;
  // The frame takes rows 4 to 20, which is 17 rows, and leaves 15 for names. The list starts at
  // Name 00, so End stops on Name 14. Rita Hayworth, added by the second case, stays in the file
  // but sorts after the Name entries and does not move them for the third.
  const std::vector<Case> cases = {
      {"End and Enter pick the last name shown", {key::End, N}, "", "Name 14", "Name 14"},
      {"a name added there is stored as typed",
       {key::Ins},
       "rita hayworth",
       "Rita Hayworth",
       "Rita Hayworth"},
      {"a name changed with nothing typed stays as it was",
       {key::End, key::CtrlEnter},
       "",
       "Name 14",
       "Name 14"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    next_case();
    new_film();
    keys({key::alt('o'), N, N, N, N});  // the third supporting actor, row 20
    press(key::F5);
    for (int k : c.in_list) press(k);
    if (!c.typed.empty()) text(c.typed);
    // Ins and Ctrl+Enter leave the one-line form open, so one Enter completes it and a second
    // picks the name under the bar. The first case has already ended with its own pick.
    if (c.in_list.back() != N) keys({N, N});  // the one-line form, then the pick
    EXPECT_EQ(run_film_form(), Ended::OutOfKeys);
    EXPECT_EQ(FLM().SUPP_ACTOR_3.trimmed(), c.stored);
    expect_row(20, 2, c.stored);
    auto& PEO = R().files.PEO;
    // The name is looked up by key: the buffer is cleared, the key field filled and the record
    // read, so the comparison below is with what the file holds.
    PEO.clear();
    PEO.NAMES = c.in_file;
    ASSERT_TRUE(R().files.people().get(data::PEO_KNAMES).good());
    // NAMES is 20 characters, so "Name 14" is followed by 13 blanks. A name in the table must not
    // be longer than 20, as the subtraction is unsigned and would wrap to a huge count.
    EXPECT_EQ(PEO.NAMES.str(),
              std::string(c.in_file) + std::string(20 - std::strlen(c.in_file), ' '));
  }
  // The list itself, open: its frame on rows 4 to 20, its shadow on 21.
  next_case();
  new_film();
  // No key follows F5, so the run ends with the list still open on the screen.
  keys({key::alt('o'), N, N, N, N, key::F5});
  EXPECT_EQ(run_film_form(), Ended::OutOfKeys);
  EXPECT_EQ(row_text(4, 2, 24), "\xDA\xC4\xD9People Maintenance\xC0\xC4\xBF");
  EXPECT_EQ(screen.at(20, 2).ch, 0xC0);
  // The shadow is set one column to the right of the frame, so its first cell under the corner at
  // column 2 is column 3.
  EXPECT_EQ(attr_at(21, 3), 0x08);
  EXPECT_NE(row_text(24).find("(PeoLU/Lookup)"), std::string::npos) << row_text(24);
}

// A character the picture can never take beeps when it is typed and is
// not put in the field.
TEST_F(FilmFormTest, ALetterInATimeBeepsAtOnce) {
  new_film();
  press(key::alt('y'));
  text("0x:45");
  press(key::Enter);
  EXPECT_EQ(run_film_form(), Ended::OutOfKeys);
  // Exactly one beep: the x is refused, while the colon after it is accepted. What remains, 0:45,
  // is stored right-aligned.
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(FLM().PLAYTIME.str(), " 0:45");
}

TEST_F(FilmFormTest, TheF5HintIsShownAmongTheNameFieldsOnly) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    bool shown;
  };
  const int N = key::Enter;
  // Noise reduction is the last field before the actors, so Enter from there is the step onto the
  // first name field and Up the step off it. From the first writer four Enters reach Company; the
  // fifth leaves it, and the hint must go although no other field was entered.
  const std::vector<Case> cases = {
      {"on the first field", {}, false},
      {"forward onto the first actor", {key::alt('i'), N}, true},
      {"back from the first actor", {key::alt('i'), N, key::Up}, false},
      {"on Company", {key::alt('f'), N, N, N, N}, true},
      {"after Company, waiting for the key", {key::alt('f'), N, N, N, N, N}, false},
      {"Alt onto a name field", {key::alt('a')}, true},
      {"Alt from a name field to the tape", {key::alt('a'), key::alt('t')}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    next_case();
    new_film();
    for (int k : c.keys) press(k);
    EXPECT_EQ(run_film_form(), Ended::OutOfKeys);
    EXPECT_EQ(hint_shown(), c.shown) << dump();
    // The 19 cells keep the colour of the key line whether the hint is shown or not, so taking it
    // away must not leave a patch of another colour.
    expect_attr(22, 50, 19, attr(14, 2));
  }
}

TEST_F(FilmFormTest, DeleteModeDeletesTheFilmWithItsMemo) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    bool deleted;
  };
  const std::vector<Case> cases = {
      {"Enter deletes", {key::Enter}, true},
      {"F2 deletes", {key::F2}, true},
      {"another key beeps, then Enter", {'x', key::Enter}, true},
      {"Esc keeps it", {key::Esc}, false},
      {"F7 keeps it", {key::F7}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    next_case();
    fresh_films();
    FLM().clear();
    FLM().MAIN_TITLE = "Keep Me";
    // This film is only added, while Vertigo is added last and read back by store_film. Vertigo is
    // thus the record in the buffer, the one that delete mode acts on.
    ASSERT_TRUE(films().add().good());
    FLM().clear();
    FLM().MAIN_TITLE = "Vertigo";
    FLM().DESCRIPTION = "A memo to go with it";
    store_film();
    R().MEM.REQUEST = data::request::kDelete;
    // The beeps are counted as a difference, so those of earlier cases do not matter.
    const int beeps_before = beeps();
    for (int k : c.keys) press(k);
    EXPECT_EQ(run_film_form(), Ended::Returned);  // no second page
    EXPECT_EQ(help_label(), "Delete");
    EXPECT_EQ(beeps() - beeps_before, c.keys.front() == 'x' ? 1 : 0);
    // The request tells the caller how it ended: 0 after the delete, still kDelete when the user
    // kept the film.
    EXPECT_EQ(R().MEM.REQUEST, c.deleted ? 0 : data::request::kDelete);
    EXPECT_EQ(films().records(), c.deleted ? 1 : 2);
    // What is left: the other film, whole; the deleted one nowhere.
    std::vector<std::string> left;
    // Reading in record order finds each film left without relying on a key. It overwrites the
    // film buffer, so the checks that need the buffer or the request must come before it.
    films().set(host::RecordFile::kRecordOrder);
    while (!films().eof() && films().next().good()) {
      left.push_back(std::string(FLM().MAIN_TITLE.trimmed()) + "/" +
                     std::string(FLM().DESCRIPTION.trimmed()));
    }
    // "Keep Me" has no memo, so its entry ends in the bare slash; text of the deleted film's memo
    // turning up there would fail the comparison.
    const std::vector<std::string> expected =
        c.deleted ? std::vector<std::string>{"Keep Me/"}
                  : std::vector<std::string>{"Keep Me/", "Vertigo/A memo to go with it"};
    EXPECT_EQ(left, expected);
  }
}

// A copy is an add that starts with a filled buffer. The form keeps the title and the director but
// drops the description, and it must be gone both from the second page and from the record
// written.
TEST_F(FilmFormTest, ACopiedFilmStartsWithItsFieldsAndNoDescription) {
  new_film();
  FLM().MAIN_TITLE = "Casablanca";
  FLM().DIRECTOR = "Michael Curtiz";
  FLM().DESCRIPTION = "The copy's memo";
  keys({key::F2, key::Enter, key::Enter});  // both lists: their first codes
  EXPECT_EQ(run_film_form(), Ended::OutOfKeys);
  EXPECT_EQ(help_proc(), "FilmUpd2");
  // The description's first line begins at column 14 and is 65 characters wide, the line length of
  // the memo.
  expect_row(14, 14, std::string(65, ' '));  // the description, blank
  ASSERT_EQ(films().records(), 1);
  const data::FlmRecord f = film_no(1);
  EXPECT_EQ(f.MAIN_TITLE.trimmed(), "Casablanca");
  EXPECT_EQ(f.DIRECTOR.trimmed(), "Michael Curtiz");
  EXPECT_TRUE(f.DESCRIPTION.blank());
}

}  // namespace
}  // namespace cinetrove::testing
