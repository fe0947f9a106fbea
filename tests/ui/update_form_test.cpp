// The update-form engine through a small form on the film file: a tape
// number, a main title that is proper-cased on completion, and a category
// filled through a look-up table that the test plays (it picks a code or
// gives up).
#include "ui/update_form.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "data/memory.h"
#include "host/program_end.h"
#include "host/status.h"
#include "ui/form_fixture.h"
#include "ui/proper.h"

namespace cinetrove::testing {
namespace {

using ui::FormDef;
using ui::FormField;
using ui::FormFieldKind;
using ui::Step;

// The look-up table the form calls: it notes how it was called and picks
// `code` when `pick` is set.
struct FakeTable {
  // True plays the user choosing a row, false plays leaving the list without a choice. The form
  // tells the two apart by whether MEM.REQUEST comes back as 0.
  bool pick = true;
  std::string code = "Drama";
  int calls = 0;
  // MEM.REQUEST at each call, noted before the pick sets it to 0, so a test can see the mode the
  // form set for the list.
  std::vector<int> requests_seen;
  std::vector<std::string> keys_seen;  // COD.SCODE as the form prepared it
};

// Holds the form under test and the table it calls. The tests queue keys first, then run the form
// until it returns, ends the program or finds the key queue empty; how it ended is part of what
// they check.
class UpdateFormTest : public FormFixture {
 protected:
  UpdateFormTest() { open_file(R().files.films()); }

  // Builds a fresh definition on each call. Its field spans point straight into the FLM record
  // buffer and its table action captures this fixture, so it must not outlive the fixture.
  FormDef test_form() {
    auto& FLM = R().files.FLM;
    FormDef def;
    def.name = "TestUpd";
    // Field positions count from the window's corner: row 2 of a window that starts on row 2 is
    // screen row 2 + 2 - 1 = 3. That is why the tests look for the tape number on row 3, the title
    // on row 4 and the category on row 6.
    def.window = {.row = 2, .col = 1, .rows = 8, .cols = 70, .fill = attr(14, 5)};
    def.file = &R().files.films();
    def.files = {{&R().files.films(), "CINETRV"}, {&R().files.codes(), "CODES"}};
    def.memo = std::span<char>(FLM.memo);

    FormField tape;
    tape.def = {.row = 2, .col = 10, .width = 4, .var = FLM.TAPE_NUMBER.span()};
    tape.help = "FLM:TAPE_NUMBER";
    tape.hot = 'T';
    def.fields.push_back(tape);

    FormField title;
    title.def = {.row = 3, .col = 10, .width = 50, .var = FLM.MAIN_TITLE.span()};
    title.help = "FLM:MAIN_TITLE";
    title.hot = 'M';
    // Runs when the field is completed. The field is redrawn only if proper_case_field changed the
    // buffer, since otherwise the screen already agrees with it.
    title.complete = [](ui::UpdateForm& f) {
      if (ui::proper_case_field(f.rt().files.FLM.MAIN_TITLE)) f.show(f.field());
      return Step::next();
    };
    def.fields.push_back(title);

    FormField category;
    category.kind = FormFieldKind::LookUp;
    category.def = {.row = 5, .col = 10, .width = 10, .var = FLM.CATAGORY.span()};
    category.help = "FLM:EPISODE_TITL";
    category.hot = 'C';
    // Loads the codes buffer with type "C" and the category now in the film record, so the list
    // can start from the present value.
    category.lookup.prepare = [](Runtime& r) {
      r.files.COD.SCODETYPE = "C";
      r.files.COD.SCODE = r.files.FLM.CATAGORY.view();
    };
    // Stands in for the category list. It records the call before it changes anything, because a
    // pick overwrites both the code and the request that the tests want to see.
    category.lookup.table = [this](Runtime& r) {
      ++table.calls;
      table.requests_seen.push_back(r.MEM.REQUEST);
      table.keys_seen.push_back(std::string(r.files.COD.SCODE.trimmed()));
      r.MEM.PROCNAME = "CatTbl";
      if (table.pick) {
        r.files.COD.SCODE = table.code;
        // Zero is the sign of a completed pick. Without a pick the request stays as the form set
        // it, and the form takes the cancelled step instead of calling take.
        r.MEM.REQUEST = 0;
      }
    };
    category.lookup.take = [](Runtime& r) { r.files.FLM.CATAGORY = r.files.COD.SCODE.view(); };
    // Giving up the list moves to the field before it, here the title. Staying on the category
    // would open the list again.
    category.lookup.cancelled = Step::back();
    def.fields.push_back(category);
    return def;
  }

  Ended run_form() {
    return run([&] { ui::UpdateForm(R(), test_form()).run(); });
  }

  // A film in the file, read into the buffer as a table leaves it.
  void stored_film(std::string_view tape, std::string_view title, std::string_view cat = "Comedy") {
    // FLM is the one buffer shared by the file, the form and the checks, so this replaces whatever
    // a test had put there.
    auto& FLM = R().files.FLM;
    auto& films = R().files.films();
    FLM.clear();
    FLM.TAPE_NUMBER = tape;
    FLM.MAIN_TITLE = title;
    FLM.CATAGORY = cat;
    ASSERT_TRUE(films.add().good()) << films.last().text;
    // Reads the new record back by its number, so the buffer and the file's current record agree
    // before a change or delete run.
    ASSERT_TRUE(films.get_no(films.pointer()).good());
  }
  // A film file with no records, open as a table would have it.
  void empty_films() {
    // Lets one test run several cases from record 1. The file is closed and removed first, so
    // open_file finds it missing and creates it again.
    auto& films = R().files.films();
    films.close();
    films.remove();
    open_file(films);
  }
  // Reads record n from the file into FLM, overwriting the form's values there. Check what the
  // form left in the buffer before calling this; checks of FLM after it see the stored record.
  std::string stored_title(std::int64_t n = 1) {
    auto& films = R().files.films();
    EXPECT_TRUE(films.get_no(n).good());
    return std::string(R().files.FLM.MAIN_TITLE.trimmed());
  }

  FakeTable table;
};

// ---- walking the fields ---------------------------------------------------

TEST_F(UpdateFormTest, EscDiscardsTypingFirstThenWalksBackAndLeaves) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    Ended ended;
    const char* topic;  // help label on the screen at the end
    // Null when the form has closed and there is no title left on the screen to compare.
    const char* title_shown;
  };
  // Typing overwrites in place: "xyz" at the start of "Old Title" gives "xyz Title". Esc after
  // typing is used up by restoring the field, so one more Esc is needed to move.
  const std::vector<Case> cases = {
      {"typing then Esc: the stored title comes back, the cursor stays",
       {key::Enter, 'x', 'y', 'z', key::Esc},
       Ended::OutOfKeys,
       "FLM:MAIN_TITLE",
       "Old Title"},
      {"a second Esc moves back to the tape number",
       {key::Enter, 'x', 'y', 'z', key::Esc, key::Esc},
       Ended::OutOfKeys,
       "FLM:TAPE_NUMBER",
       "Old Title"},
      {"a third Esc, on the first field, leaves the form",
       {key::Enter, 'x', 'y', 'z', key::Esc, key::Esc, key::Esc},
       Ended::Returned,
       "FLM:TAPE_NUMBER",
       nullptr},
      {"Esc without typing moves back at once",
       {key::Enter, key::Esc},
       Ended::OutOfKeys,
       "FLM:TAPE_NUMBER",
       "Old Title"},
      {"Up keeps the typing and moves back",
       {key::Enter, 'x', 'y', 'z', key::Up},
       Ended::OutOfKeys,
       "FLM:TAPE_NUMBER",
       "xyz Title"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own record 1, as stored_title reads by number and an earlier case's film
    // would otherwise answer.
    empty_films();
    stored_film("0001", "Old Title");
    R().MEM.REQUEST = data::request::kChange;
    for (int k : c.keys) term.key(k);
    EXPECT_EQ(run_form(), c.ended);
    EXPECT_EQ(help_label(), c.topic);
    if (c.title_shown) expect_row(4, 10, c.title_shown);
    // The request still holds the change mode whether the form is open or was left, because only a
    // write sets it to 0.
    EXPECT_EQ(R().MEM.REQUEST, data::request::kChange);
    EXPECT_EQ(stored_title(), "Old Title");
    EXPECT_EQ(table.calls, 0);
  }
}

// Leaving a form undoes nothing in the record buffer: a completed field keeps its new value there,
// while the file still has the old one. A caller that wants the stored values must read the record
// again.
TEST_F(UpdateFormTest, LeavingWithoutWritingKeepsWhatTheFieldsTookIn) {
  stored_film("0001", "Old Title");
  R().MEM.REQUEST = data::request::kChange;
  // A new tape number completed with Enter, a title typed and left with
  // Esc (discarded), then back out.
  term.type("0042");
  // Enter takes "0042" into the buffer. The first Esc drops "New", the second goes back to the
  // tape number and the third leaves from the first field.
  term.keys({key::Enter, 'N', 'e', 'w', key::Esc, key::Esc, key::Esc});
  EXPECT_EQ(run_form(), Ended::Returned);
  auto& FLM = R().files.FLM;
  // These checks must come before get_no below, which reloads the buffer from the file.
  EXPECT_EQ(FLM.TAPE_NUMBER.trimmed(), "0042");
  EXPECT_EQ(FLM.MAIN_TITLE.trimmed(), "Old Title");
  EXPECT_EQ(R().MEM.REQUEST, data::request::kChange);
  auto& films = R().files.films();
  ASSERT_TRUE(films.get_no(1).good());
  EXPECT_EQ(FLM.TAPE_NUMBER.trimmed(), "0001");
}

// Unlike Esc, which needs one press for the typing and one for each field, the cancel key leaves
// from any field in one press, and the half-typed title never reaches the buffer.
TEST_F(UpdateFormTest, F7LeavesAtOnceWithoutTakingTheTyping) {
  stored_film("0001", "Old Title");
  R().MEM.REQUEST = data::request::kChange;
  term.keys({key::Enter, 'N', 'e', 'w', key::F7});
  EXPECT_EQ(run_form(), Ended::Returned);
  EXPECT_EQ(R().files.FLM.MAIN_TITLE.trimmed(), "Old Title");
  EXPECT_EQ(R().MEM.REQUEST, data::request::kChange);
}

// Follows a new record from typing to file. Completing the title moves onto the category, whose
// list opens by itself; its pick completes the last field, and that starts the write.
TEST_F(UpdateFormTest, EnterOnTheLastFieldWritesAndReturnsZero) {
  R().files.FLM.clear();
  R().MEM.REQUEST = data::request::kAdd;
  R().files.FLM.memo.fill('m');  // a new record starts with a blank memo
  term.type("0007");
  term.key(key::Enter);
  term.type("star wars");
  term.key(key::Enter);  // the category list opens on the way and picks
  EXPECT_EQ(run_form(), Ended::Returned);
  EXPECT_EQ(R().MEM.REQUEST, 0);
  EXPECT_EQ(table.calls, 1);
  // The form switches the request to look-up mode for the call, so the list knows to return a
  // pick, although the form itself was adding.
  EXPECT_EQ(table.requests_seen, std::vector<int>{data::request::kLookup});
  auto& films = R().files.films();
  ASSERT_EQ(films.records(), 1);
  // Reads the record back, so that the checks below are of what was stored and not of what the
  // form left in the buffer.
  ASSERT_TRUE(films.get_no(1).good());
  auto& FLM = R().files.FLM;
  EXPECT_EQ(FLM.TAPE_NUMBER.trimmed(), "0007");
  EXPECT_EQ(FLM.MAIN_TITLE.trimmed(), "Star Wars");
  EXPECT_EQ(FLM.CATAGORY.trimmed(), "Drama");
  EXPECT_EQ(std::string(FLM.memo.begin(), FLM.memo.end()), std::string(FLM.memo.size(), ' '));
}

// ---- the save run ----------------------------------------------------------

TEST_F(UpdateFormTest, F2OnANewRecordStopsAtACancelledLookUp) {
  R().files.FLM.clear();
  R().MEM.REQUEST = data::request::kAdd;
  // The save run cannot complete the category without a pick, so it has to stop there and write
  // nothing.
  table.pick = false;
  term.type("0007");
  term.key(key::F2);
  EXPECT_EQ(run_form(), Ended::OutOfKeys);
  // The run went through the title (its action ran) to the list, which
  // was left without a pick: the cursor is on the field before it.
  EXPECT_EQ(table.calls, 1);
  EXPECT_EQ(table.requests_seen, std::vector<int>{data::request::kLookup});
  EXPECT_EQ(help_label(), "FLM:MAIN_TITLE");
  // The list was called with the look-up request, so this also shows that the form puts its own
  // mode back after a cancelled list.
  EXPECT_EQ(R().MEM.REQUEST, data::request::kAdd);
  EXPECT_EQ(R().files.films().records(), 0);
  EXPECT_EQ(R().files.FLM.TAPE_NUMBER.trimmed(), "0007");
}

TEST_F(UpdateFormTest, F2RunsEveryCompletionActionAndWrites) {
  R().files.FLM.clear();
  R().MEM.REQUEST = data::request::kAdd;
  table.code = "Western";
  // The title typed in lower case on the first field, then F2 from the
  // tape number: the title's proper-casing runs on the way.
  term.key(key::Enter);
  term.type("the searchers");
  // Up leaves the title but keeps its text, which sets up a save run that starts on the field
  // before it.
  term.keys({key::Up});
  term.type("0003");
  term.key(key::F2);
  EXPECT_EQ(run_form(), Ended::Returned);
  EXPECT_EQ(R().MEM.REQUEST, 0);
  EXPECT_EQ(table.calls, 1);
  // This loads record 1 into FLM, so the two checks that follow are of the stored tape number and
  // category.
  ASSERT_EQ(stored_title(), "The Searchers");
  EXPECT_EQ(R().files.FLM.TAPE_NUMBER.trimmed(), "0003");
  EXPECT_EQ(R().files.FLM.CATAGORY.trimmed(), "Western");
}

// The category is both the key handed to the list and the value that must survive when the list is
// left without a pick.
TEST_F(UpdateFormTest, LookUpIsPreparedFromTheFieldAndPassedMovingBack) {
  stored_film("0001", "Old Title", "Comedy");
  R().MEM.REQUEST = data::request::kChange;
  table.pick = false;
  // Enter, Enter: the list opens from the category, gives up, the cursor
  // returns to the title; Esc twice walks back past nothing to the start.
  term.keys({key::Enter, key::Enter, key::Esc, key::Esc});
  EXPECT_EQ(run_form(), Ended::Returned);
  EXPECT_EQ(table.calls, 1);
  // One entry, "Comedy", shows that prepare ran before the table and that walking back from the
  // title did not open the list again.
  EXPECT_EQ(table.keys_seen, std::vector<std::string>{"Comedy"});
  EXPECT_EQ(R().MEM.REQUEST, data::request::kChange);
  EXPECT_EQ(R().files.FLM.CATAGORY.trimmed(), "Comedy");
}

// The two keys are sent together: the unknown letter must leave the cursor and the form as they
// are, so that the next one still works.
TEST_F(UpdateFormTest, AltLetterGoesToItsFieldAndOthersAreIgnored) {
  stored_film("0001", "Old Title");
  R().MEM.REQUEST = data::request::kChange;
  // With a pick, the category would be complete and, as the last field, would lead to the write.
  // Giving up keeps the form open on the title, where the help label can be checked.
  table.pick = false;
  // Alt-Q has no field; Alt-C goes to the category and opens its list.
  term.keys({key::alt('q'), key::alt('c')});
  EXPECT_EQ(run_form(), Ended::OutOfKeys);
  EXPECT_EQ(table.calls, 1);
  EXPECT_EQ(help_label(), "FLM:MAIN_TITLE");
}

// ---- writing ----------------------------------------------------------------

TEST_F(UpdateFormTest, DuplicateKeyWritesNothingAndReturnsToTheFirstField) {
  struct Case {
    const char* what;
    // When set, F2 follows the refused write, and the second attempt must succeed with the values
    // still in the form.
    bool then_f2;
  };
  for (const Case c : {Case{"the cursor is back on the first field", false},
                       Case{"a new save run from there writes", true}}) {
    SCOPED_TRACE(c.what);
    empty_films();
    int adds = 0;
    // Only the first add is refused as a duplicate; later adds and all other operations go
    // through. The count is made per case, so each case begins with a refusal.
    store.set_fault_hook([&](std::string_view op, std::string_view) {
      if (op == "add" && adds++ == 0) return host::Status{host::err::kDuplicate, "duplicate key"};
      return host::Status::ok();
    });
    R().files.FLM.clear();
    R().MEM.REQUEST = data::request::kAdd;
    // The fixture's table lives through both cases, so its count has to start again for the checks
    // below.
    table.calls = 0;
    term.type("0009");
    term.key(key::Enter);
    term.type("abc");
    term.key(key::Enter);
    if (c.then_f2) term.key(key::F2);
    const Ended e = run_form();
    // The hook holds a reference to adds, which ends with this pass of the loop, so it is removed
    // here, before the checks use the store again.
    store.set_fault_hook({});
    auto& FLM = R().files.FLM;
    if (!c.then_f2) {
      EXPECT_EQ(e, Ended::OutOfKeys);
      EXPECT_EQ(R().files.films().records(), 0);
      EXPECT_EQ(help_label(), "FLM:TAPE_NUMBER");
      EXPECT_EQ(R().MEM.REQUEST, data::request::kAdd);
      // The typed values are still on the screen, the title as its completion action left it:
      // "abc" became "Abc" before the write was tried.
      expect_row(3, 10, "0009");
      expect_row(4, 10, "Abc");
      EXPECT_EQ(FLM.TAPE_NUMBER.trimmed(), "0009");
      EXPECT_EQ(FLM.CATAGORY.trimmed(), "Drama");
      EXPECT_EQ(table.calls, 1);
    } else {
      EXPECT_EQ(e, Ended::Returned);
      EXPECT_EQ(R().MEM.REQUEST, 0);
      // Once on the way to the refused write and once more in the second save run, which starts
      // from the first field and completes every field again.
      EXPECT_EQ(table.calls, 2);
      ASSERT_EQ(R().files.films().records(), 1);
      EXPECT_EQ(stored_title(), "Abc");
      EXPECT_EQ(FLM.TAPE_NUMBER.trimmed(), "0009");
    }
  }
}

// A duplicate key sends the user straight back to the form, but any other failure shows the stop
// box first. There Enter returns to the first field and Esc ends the whole program.
TEST_F(UpdateFormTest, OtherWriteErrorsGoThroughTheStopBoxAndKeepTheForm) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    Ended ended;
    int request_after;
    bool box_shown = false;
    // Checks that the first field still shows the edited text after the box is closed.
    bool form_kept = false;
  };
  // In the second case three Rights move to the fourth character of "0001", and the Z overwrites
  // it, giving "000Z".
  const std::vector<Case> cases = {
      {"the box shows the host's text", {key::F2}, Ended::OutOfKeys, data::request::kChange, true},
      {"Enter goes back to the first field with the typing kept",
       {key::Right, key::Right, key::Right, 'Z', key::F2, key::Enter},
       Ended::OutOfKeys,
       data::request::kChange,
       false,
       true},
      {"F7 from there leaves without writing",
       {key::F2, key::Enter, key::F7},
       Ended::Returned,
       data::request::kChange},
      {"Esc ends the program", {key::F2, key::Esc}, Ended::ProgramEnd, data::request::kChange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    empty_films();
    stored_film("0001", "Old Title");
    // Fails every rewrite of a record but lets adds and reads through. It is set after stored_film
    // and removed before stored_title, so it touches only the form's own write.
    store.set_fault_hook([](std::string_view op, std::string_view) {
      if (op == "put") return host::Status{host::err::kOther, "Disk is full"};
      return host::Status::ok();
    });
    R().MEM.REQUEST = data::request::kChange;
    for (int k : c.keys) term.key(k);
    const Ended e = run_form();
    store.set_fault_hook({});
    EXPECT_EQ(e, c.ended);
    if (c.box_shown) {
      // Both texts are centred in a width of 50 that starts at column 16. The title has 14
      // characters, so it starts at 16 + 18 = 34; the message has 12, so it starts at 16 + 19 =
      // 35.
      expect_row(10, 16 + (50 - 14) / 2, " Program Stop ");
      expect_row(13, 16 + (50 - 12) / 2, "Disk is full");
    }
    if (c.form_kept) {
      EXPECT_EQ(help_label(), "FLM:TAPE_NUMBER");
      expect_row(3, 10, "000Z");
      EXPECT_EQ(R().files.FLM.TAPE_NUMBER.trimmed(), "000Z");
    }
    if (e == Ended::ProgramEnd) {
      EXPECT_EQ(exit_code, host::kStopBoxExit);
    }
    EXPECT_EQ(R().MEM.REQUEST, c.request_after);
    EXPECT_EQ(stored_title(), "Old Title");
  }
}

// ---- delete mode ------------------------------------------------------------

TEST_F(UpdateFormTest, DeleteModeConfirmsWithEnterOrF2AndBeepsOtherwise) {
  // In delete mode the fields take no input: a key either confirms, leaves or beeps, and the form
  // waits on after a beep.
  struct Case {
    const char* what;
    std::vector<int> keys;
    Ended ended;
    bool deleted;
    int beeps;
  };
  // The beep counts follow the keys one for one. Even keys that work in the other modes, such as
  // Down or Alt-T, count: 'x', Down, Up and Alt-T make 4.
  const std::vector<Case> cases = {
      {"Enter deletes", {key::Enter}, Ended::Returned, true, 0},
      {"F2 deletes", {key::F2}, Ended::Returned, true, 0},
      {"other keys beep, then Enter",
       {'x', key::Down, key::Up, key::alt('t'), key::Enter},
       Ended::Returned,
       true,
       4},
      {"other keys only beep", {'y', key::Del}, Ended::OutOfKeys, false, 2},
      {"Esc leaves", {key::Esc}, Ended::Returned, false, 0},
      {"F7 leaves", {key::F7}, Ended::Returned, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    empty_films();
    stored_film("0001", "Doomed");
    R().MEM.REQUEST = data::request::kDelete;
    // The beep count runs on through all cases, so each case compares against the value at its
    // start.
    const int beeps_before = beeps();
    for (int k : c.keys) term.key(k);
    EXPECT_EQ(run_form(), c.ended);
    EXPECT_EQ(beeps() - beeps_before, c.beeps);
    EXPECT_EQ(R().files.films().records(), c.deleted ? 0 : 1);
    EXPECT_EQ(R().MEM.REQUEST, c.deleted ? 0 : data::request::kDelete);
    // The help label belongs to the mode, not to a field, and stays the same however the form
    // ends.
    EXPECT_EQ(help_label(), "Delete");
    EXPECT_EQ(help_proc(), "TestUpd");
    EXPECT_EQ(table.calls, 0);
  }
}

TEST_F(UpdateFormTest, DeleteModeShowsTheRecord) {
  stored_film("0001", "Doomed");
  R().MEM.REQUEST = data::request::kDelete;
  // No key is queued, so the form draws the record and stops waiting for the confirmation, with
  // the window still on the screen.
  EXPECT_EQ(run_form(), Ended::OutOfKeys);
  expect_row(3, 10, "0001");
  expect_row(4, 10, "Doomed");
  expect_row(6, 10, "Comedy");
}

// ---- the screen ---------------------------------------------------------------

TEST_F(UpdateFormTest, KeyHelpLineOnRow22) {
  R().files.FLM.clear();
  R().MEM.REQUEST = data::request::kAdd;
  EXPECT_EQ(run_form(), Ended::OutOfKeys);
  expect_row(22, 2, "F1=Help");
  expect_row(22, 10, "\x12=select");
  expect_row(22, 19, "F2=save");
  expect_row(22, 27, "F7=cancel");
  // Column 4 is the equals sign of "F1=Help", which starts in column 2, so this is the attribute
  // of the plain text. The key names at the four start columns must differ from it.
  const std::uint8_t text = attr_at(22, 4);
  for (int col : {2, 10, 19, 27}) EXPECT_NE(attr_at(22, col), text) << "key name at " << col;
  expect_attr(22, 38, 43, attr(14, 2));
  // The help area follows the field.
  EXPECT_EQ(help_proc(), "TestUpd");
  EXPECT_EQ(help_label(), "FLM:TAPE_NUMBER");
  EXPECT_EQ(R().MEM.PROCNAME.trimmed(), "TestUpd");
  EXPECT_EQ(R().MEM.PROCKIND.trimmed(), "SarnoForm");
}

TEST_F(UpdateFormTest, FormClosesItsScreensOnReturn) {
  screen.put(5, 10, "under the form", attr(7, 0));
  // A copy, taken before the form draws, so later output cannot change it.
  const host::Grid before = screen.grid();
  stored_film("0001", "Old Title");
  R().MEM.REQUEST = data::request::kChange;
  // One Esc is enough, because the cursor is on the first field and nothing has been typed.
  term.key(key::Esc);
  EXPECT_EQ(run_form(), Ended::Returned);
  // The help area is the help procedure's to keep; everything above it
  // is back as it was.
  for (int r = 1; r <= 22; ++r) {
    for (int c = 1; c <= 80; ++c) {
      ASSERT_EQ(screen.at(r, c), before.at(r, c)) << "row " << r << " column " << c;
    }
  }
}

}  // namespace
}  // namespace cinetrove::testing

namespace cinetrove::testing {
namespace {

// A form with the pieces of the film pages: a name field between hidden
// separators that show and blank a hint on row 22, a choice field, a
// two-line memo, the wait for one more key before writing, and a hook
// after the write.
class FilmPageTest : public FormFixture {
 protected:
  FilmPageTest() { open_file(R().files.films()); }

  // Draws or blanks the hint and steps on. The four blanks are as wide as "HINT", so they wipe it
  // completely.
  static Step hint(ui::UpdateForm& f, bool on) {
    f.screen().put(22, 50, on ? "HINT" : "    ", attr(14, 2));
    return Step::next();
  }

  FormDef page() {
    auto& FLM = R().files.FLM;
    FormDef def;
    def.name = "PageUpd";
    def.window = {.row = 1, .col = 1, .rows = 12, .cols = 80, .fill = attr(14, 5)};
    def.file = &R().files.films();
    def.files = {{&R().files.films(), "CINETRV"}};
    // Completing the memo does not write at once; the form waits for one more key, and that key
    // decides.
    def.wait_before_write = true;
    // The topic for the help window, which replaces the form's own name there. The help area still
    // follows the fields.
    def.help_window_topic = "MemoFld";

    FormField title;
    title.def = {.row = 1, .col = 10, .width = 50, .var = FLM.MAIN_TITLE.span()};
    title.help = "FLM:MAIN_TITLE";
    title.hot = 'M';
    def.fields.push_back(title);

    // Makes a field that takes no input and only runs its action when the cursor passes. The flag
    // is captured by value, as the separator outlives this call.
    auto separator = [this](bool on) {
      FormField f;
      f.kind = FormFieldKind::Separator;
      f.complete = [this, on](ui::UpdateForm& form) {
        // Notes what the help area is set to at the moment of passing, which is gone once the next
        // real field is reached.
        separator_topics.push_back(help_proc() + "/" + help_label());
        return hint(form, on);
      };
      return f;
    };
    // The pairs are mirrored around the name field. Going forward, the first pair blanks and then
    // shows, so the hint is on at the name; going back out runs the same pair in reverse and ends
    // blank. The pair after the name does the same for the other side.
    def.fields.push_back(separator(false));
    def.fields.push_back(separator(true));

    FormField director;
    director.def = {.row = 3, .col = 10, .width = 20, .var = FLM.DIRECTOR.span()};
    director.help = "FLM:DIRECTOR";
    def.fields.push_back(director);

    def.fields.push_back(separator(true));
    def.fields.push_back(separator(false));

    FormField stars;
    stars.kind = FormFieldKind::Choice;
    // Each item has its own row and column in the window. The text of the chosen one is stored in
    // the field, filled with blanks.
    stars.def = {.row = 5,
                 .col = 10,
                 .var = FLM.STARS.span(),
                 .items = {{"*", 5, 10}, {"**", 5, 12}, {"None", 5, 15}}};
    stars.help = "FLM:STARS";
    def.fields.push_back(stars);

    FormField memo;
    memo.kind = FormFieldKind::Memo;
    memo.rows = 2;
    // Two rows of ten make 20 characters, so the form gets just that part of the film's memo.
    // Rows, width and span must be changed together.
    memo.def = {.row = 7, .col = 10, .width = 10, .var = std::span<char>(FLM.memo).first(20)};
    memo.help = "FLM:DESCRIPTION";
    def.fields.push_back(memo);

    // Runs after each successful write and decides what the form does next. It notes the mode of
    // the write first, then either closes or takes the next planned step.
    def.after_write = [this](ui::UpdateForm& f) {
      modes_written.push_back(f.mode());
      if (next_after_write.empty()) return Step::close();
      const Step s = next_after_write.front();
      next_after_write.erase(next_after_write.begin());
      // The new record is now in the file, so going on in add mode would write it a second time.
      // With the change request the next write replaces it.
      R().MEM.REQUEST = data::request::kChange;
      return s;
    };
    return def;
  }

  Ended run_page() {
    return run([&] { ui::UpdateForm(R(), page()).run(); });
  }
  // The memo has no line breaks: characters 1 to 10 are the first line and 11 to 20 the second.
  std::string memo_text() const {
    return std::string(rt->files.FLM.memo.begin(), rt->files.FLM.memo.begin() + 20);
  }

  std::vector<std::string> separator_topics;
  std::vector<int> modes_written;
  // Steps for after_write to return, one for each write, first to last. When none is left the form
  // closes, so a test that sets nothing gets a plain save.
  std::vector<Step> next_after_write;
};

// The actions return "next" in both directions, yet Esc and Up still arrive at the earlier field:
// on a separator it means carry on the way the cursor was going.
TEST_F(FilmPageTest, SeparatorsRunTheirActionsPassingEitherWay) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    const char* topic;
    const char* hint_shown;
  };
  const std::vector<Case> cases = {
      {"forward onto the name field", {key::Enter}, "FLM:DIRECTOR", "HINT"},
      {"forward past it", {key::Enter, key::Enter}, "FLM:STARS", "    "},
      {"back past it", {key::Enter, key::Esc}, "FLM:MAIN_TITLE", "    "},
      {"back onto it", {key::Enter, key::Enter, key::Up}, "FLM:DIRECTOR", "HINT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    R().files.FLM.clear();
    R().MEM.REQUEST = data::request::kAdd;
    // The list grows with every separator passed, so it is emptied for each case.
    separator_topics.clear();
    for (int k : c.keys) press(k);
    EXPECT_EQ(run_page(), Ended::OutOfKeys);
    EXPECT_EQ(help_label(), c.topic);
    expect_row(22, 50, c.hint_shown);
    // Without this the loop below would pass on an empty list, even if no separator had run.
    ASSERT_FALSE(separator_topics.empty());
    for (const auto& t : separator_topics) EXPECT_EQ(t, "%GLOBAL/Blank%");
  }
}

TEST_F(FilmPageTest, ChoiceAndMemoAreStoredAsEdited) {
  R().files.FLM.clear();
  R().MEM.REQUEST = data::request::kAdd;
  type("Local Hero");
  keys({key::Enter});
  type("bill forsyth");
  // Enter completes the director, Right moves from "*" to "**", and Enter takes that choice and
  // goes on to the memo.
  keys({key::Enter, key::Right, key::Enter});  // "**"
  type("line one");
  press(key::Enter);
  type("line two");
  press(key::Up);  // back to the first line, the second kept
  type("LINE");
  keys({key::Enter, key::Enter});  // the memo is complete
  press(key::Enter);               // the one more key: write
  EXPECT_EQ(run_page(), Ended::Returned);
  EXPECT_EQ(R().MEM.REQUEST, 0);
  ASSERT_EQ(R().files.films().records(), 1);
  ASSERT_TRUE(R().files.films().get_no(1).good());
  auto& FLM = R().files.FLM;
  EXPECT_EQ(FLM.MAIN_TITLE.trimmed(), "Local Hero");
  EXPECT_EQ(FLM.DIRECTOR.trimmed(), "bill forsyth");  // no action on this form
  EXPECT_EQ(FLM.STARS.view(), "**   ");
  // "LINE" overwrote the first four characters of "line one". Each line is 8 characters filled to
  // 10, which gives 20 in all.
  EXPECT_EQ(memo_text(), "LINE one  line two  ");
  EXPECT_EQ(modes_written, std::vector<int>{data::request::kAdd});
}

// With every field complete, the waiting form treats most keys as a go-ahead, even Esc. Only the
// cancel key and Alt with a letter do something else.
TEST_F(FilmPageTest, TheKeyAfterTheLastFieldDecides) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    Ended ended;
    bool written;
    const char* topic;
  };
  const std::vector<Case> cases = {
      {"Enter writes", {key::Enter}, Ended::Returned, true, nullptr},
      {"Esc writes", {key::Esc}, Ended::Returned, true, nullptr},
      {"a letter writes", {'x'}, Ended::Returned, true, nullptr},
      {"F2 saves", {key::F2}, Ended::Returned, true, nullptr},
      {"F7 leaves", {key::F7}, Ended::Returned, false, nullptr},
      {"Alt with a hot letter goes there",
       {key::alt('m')},
       Ended::OutOfKeys,
       false,
       "FLM:MAIN_TITLE"},
      {"Alt with another letter waits on",
       {key::alt('z')},
       Ended::OutOfKeys,
       false,
       "FLM:DESCRIPTION"},
      {"nothing yet: it waits", {}, Ended::OutOfKeys, false, "FLM:DESCRIPTION"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& films = R().files.films();
    films.close();
    films.remove();
    open_file(films);
    R().files.FLM.clear();
    R().MEM.REQUEST = data::request::kAdd;
    type("Brazil");
    // One Enter each for the title, the director and the choice, and one for each of the two memo
    // lines. The separators between them take no key, so the case's own key is the one the form is
    // waiting for.
    keys({key::Enter, key::Enter, key::Enter, key::Enter, key::Enter});
    for (int k : c.keys) press(k);
    EXPECT_EQ(run_page(), c.ended);
    EXPECT_EQ(films.records(), c.written ? 1 : 0);
    EXPECT_EQ(R().MEM.REQUEST, c.written ? 0 : data::request::kAdd);
    // Null where the form returned and no field is left to check.
    if (c.topic) {
      EXPECT_EQ(help_label(), c.topic);
    }
  }
}

TEST_F(FilmPageTest, AfterTheWriteTheFormCanGoOnInChangeMode) {
  R().files.FLM.clear();
  R().MEM.REQUEST = data::request::kAdd;
  next_after_write = {Step::back()};  // as when the second page is left with Esc
  type("Brazil");
  // Five Enters complete the fields and the sixth is the go-ahead for the write. The planned step
  // then keeps the form open instead of closing it.
  keys({key::Enter, key::Enter, key::Enter, key::Enter, key::Enter, key::Enter});
  // Back on the last field (the memo), in change mode: F2 rewrites.
  press(key::F2);
  // The F2 write finds no planned step left, so after_write closes the form and it returns.
  EXPECT_EQ(run_page(), Ended::Returned);
  EXPECT_EQ(modes_written, (std::vector<int>{data::request::kAdd, data::request::kChange}));
  // Still one record after two writes: the second replaced the first, as a form still in add mode
  // would not have done.
  EXPECT_EQ(R().files.films().records(), 1);
  EXPECT_EQ(R().MEM.REQUEST, 0);
}

TEST_F(FilmPageTest, HelpWindowUsesTheFormsTopic) {
  // Both topics are in the file, so the text on the screen tells which one was used: the form's
  // name would bring up the first, help_window_topic the second.
  write_help_text(
      "@topic PageUpd\nThe form's own topic.\n@topic MemoFld\nHow to write a description.\n");
  R().help_file = "CINETRV.HLP";
  R().files.FLM.clear();
  R().MEM.REQUEST = data::request::kAdd;
  press(key::F1);
  EXPECT_EQ(run_page(), Ended::OutOfKeys);
  expect_row(5, 8, "How to write a description.");
}

}  // namespace
}  // namespace cinetrove::testing
