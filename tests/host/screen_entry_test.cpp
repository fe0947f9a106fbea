// Entry, display, null and pause fields under accept.
#include <gtest/gtest.h>

#include <vector>

#include "helpers/screen_driver.h"
#include "host/screen.h"

namespace cinetrove::test {
namespace {

using host::FieldKind;

// Drives a screen through scripted key presses and checks what accept returns, what reaches the
// field's variable and what stays on the grid. A test queues its keys first and then calls accept,
// which takes them up to the one that completes or ends the field; keys left over serve the next
// accept. After the return, field() tells which field was accepted and current() which one is
// selected for the next accept. Completing a field stores its text and moves the selection on,
// while leaving it stores nothing. Where waiting for another key is the expected result, the call
// goes through run, which returns true once the script is used up.
constexpr std::uint8_t kAttr = attr(14, 5), kEdit = attr(15, 1);

struct EntryTest : ::testing::Test, ScreenFixture {
  // An entry field at screen row 4, column 10 (the base level).
  int entry(FixedText& var, const std::string& picture = "", int row = 4) {
    // With no window open, the row and column are screen positions. The field keeps a span of the
    // caller's variable and accept writes through it, so the variable must outlive the accepts.
    return screen.add_field({.row = row,
                             .col = 10,
                             .picture = picture,
                             .var = var.span(),
                             .attr = kAttr,
                             .select_attr = kEdit});
  }
};

TEST(EntryEditing, EveryEditingKey) {
  // stored is the whole ten-cell text with its trailing blanks, compared with both the variable
  // and the screen. The six letters leave four blank cells: inserting 1 to 4 uses them up, and 5
  // beeps because it would push the f out of the field.
  struct Case {
    const char* what;
    std::vector<int> keys;  // then Enter
    const char* stored;
    int beeps = 0;
  } cases[] = {
      {"typing overwrites from the start", {'x', 'y'}, "xycdef    "},
      {"End goes after the text", {key::End, 'g', 'h'}, "abcdefgh  "},
      {"Right, Left and Home move",
       {key::Right, key::Right, key::Right, key::Left, 'Q', key::Home, 'P'},
       "PbQdef    "},
      {"Left at the start stays", {key::Left, 'z'}, "zbcdef    "},
      {"Backspace deletes to the left", {key::Right, key::Right, key::Backspace}, "acdef     "},
      {"Backspace at the start does nothing", {key::Backspace}, "abcdef    "},
      {"Del deletes at the cursor", {key::Right, key::Del, key::Del}, "adef      "},
      {"Ins inserts", {key::Ins, 'X', 'Y'}, "XYabcdef  "},
      {"Ins again overwrites", {key::Ins, 'X', key::Ins, 'Y'}, "XYbcdef   "},
      {"inserting into a full field beeps", {key::Ins, '1', '2', '3', '4', '5'}, "1234abcdef", 1},
      {"Ctrl-Home blanks the whole field",
       {key::Right, key::Right, key::CtrlHome, 'n'},
       "n         "},
      {"Ctrl-End blanks from the cursor on",
       {key::Right, key::Right, key::Right, key::CtrlEnd},
       "abc       "},
      {"typing past the end beeps",
       {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'X'},
       "0123456789",
       1},
      {"Right stops on the last cell", std::vector<int>(12, key::Right), "abcdef    "},
      {"Right to the last cell, then type",
       {key::End, key::Right, key::Right, key::Right, key::Right, 'Z'},
       "abcdef   Z"},
      {"a key with no use in a field beeps", {key::PgUp, key::F9, 'q'}, "qbcdef    ", 2},
  };
  for (const auto& c : cases) {
    // A new fixture for each case keeps beeps and unread keys of one case out of the next.
    ScreenFixture f;
    // End lands on the seventh cell, just after the f. Three Rights reach the tenth and a fourth
    // stays there, so Z is still stored in it. Typing ten digits instead leaves no cell for the
    // next character, which is why the X beeps.
    FixedText var(10, "abcdef");
    f.screen.add_field({.row = 4, .col = 10, .var = var.span()});
    f.screen.display();
    for (int k : c.keys) f.press(k);
    f.press(key::Enter);
    EXPECT_EQ(f.screen.accept(), key::Enter) << c.what;
    EXPECT_EQ(var.str(), c.stored) << c.what;
    EXPECT_EQ(f.text_at(4, 10, 10), c.stored) << c.what;
    EXPECT_EQ(f.beeps(), c.beeps) << c.what;
  }
}

// The two Rights move the edit position from column 10 to 12. The cursor is hidden beforehand, so
// finding it visible during the wait shows that accept turned it on.
TEST_F(EntryTest, AFieldBeingEditedIsHighlightedWithTheCursorAtTheEditPosition) {
  FixedText var(6, "abc");
  entry(var);
  screen.display();
  expect_attr(4, 10, 6, kAttr);
  screen.hide_cursor();
  press({key::Right, key::Right});
  EXPECT_TRUE(run([&] { screen.accept(); }));  // stopped waiting for the third key
  expect_attr(4, 10, 6, kEdit);
  EXPECT_TRUE(term.cursor().visible);
  EXPECT_EQ(term.cursor().row, 4);
  EXPECT_EQ(term.cursor().col, 12);

  press(key::Enter);
  EXPECT_EQ(screen.accept(), key::Enter);
  expect_attr(4, 10, 6, kAttr);
  EXPECT_FALSE(cursor().visible);  // the accept put back the cursor it found
}

// The fields are numbered in the order they are added, display fields included: a is 1, shown 2, b
// 3 and c 4. Completing 1 therefore selects 3. Enter, Tab and Down each complete a field, and
// accept returns whichever was pressed.
TEST_F(EntryTest, CompletingMovesToTheNextFieldThatTakesInputPassingDisplayFields) {
  FixedText a(4), shown(4, "info"), b(4), c(4);
  entry(a, "", 4);
  screen.add_field({.kind = FieldKind::Display, .row = 5, .col = 10, .var = shown.span()});
  entry(b, "", 6);
  entry(c, "", 7);
  // Zero means that nothing has been selected yet; the first accept then starts on field 1.
  EXPECT_EQ(screen.current(), 0);
  type("one").press(key::Enter);
  type("two").press(key::Tab);
  // Five letters go into four cells, so the last e is not taken and "thre" is stored.
  type("three").press(key::Down);
  EXPECT_EQ(screen.accept(), key::Enter);
  EXPECT_EQ(screen.field(), 1);
  EXPECT_EQ(screen.current(), 3);
  EXPECT_EQ(screen.accept(), key::Tab);
  EXPECT_EQ(screen.field(), 3);
  EXPECT_EQ(screen.accept(), key::Down);
  EXPECT_EQ(screen.keycode(), key::Down);
  EXPECT_EQ(screen.field(), 4);
  EXPECT_EQ(screen.current(), 1);  // after the last, the first again
  EXPECT_EQ(a.str(), "one ");
  EXPECT_EQ(b.str(), "two ");
  EXPECT_EQ(c.str(), "thre");
  EXPECT_EQ(shown.str(), "info");
}

// A picture is checked when the field is completed. A refused text beeps and keeps the same accept
// going, so the first accept here uses up two Enters and returns on the second. An accepted text
// is put in its full form in the variable and on the screen: 1/5/95 becomes " 1/05/95", 130
// becomes " 1:30" and 5 becomes "05".
TEST_F(EntryTest, PicturesTakeValidTypingAndRefuseTheRestWithABeep) {
  FixedText date(8), time(5), year(2);
  entry(date, "D1", 4);
  entry(time, "T1", 5);
  entry(year, "P##P", 6);
  screen.display();
  expect_row(4, 10, "        ");
  type("13/5/95").press(key::Enter);  // no month 13: stays
  // Ctrl-Home clears the refused text first; otherwise the shorter date would overwrite only its
  // beginning.
  press(key::CtrlHome).type("1/5/95").press(key::Enter);
  type("2400").press(key::Enter);  // no hour 24
  press(key::CtrlHome).type("130").press(key::Enter);
  type("5").press(key::Enter);

  EXPECT_EQ(screen.accept(), key::Enter);
  EXPECT_EQ(screen.field(), 1);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(date.str(), " 1/05/95");
  expect_row(4, 10, " 1/05/95");
  expect_attr(4, 10, 8, kAttr);
  screen.accept();
  // beeps() counts from the start of the test: one for the month and one more for the hour.
  EXPECT_EQ(beeps(), 2);
  EXPECT_EQ(time.str(), " 1:30");
  expect_row(5, 10, " 1:30");
  screen.accept();
  EXPECT_EQ(year.str(), "05");
  expect_row(6, 10, "05");
}

// An alerted key ends accept without storing the text, and it is looked at before the key's usual
// use, so even Enter stores nothing here. The X typed in the first accept stays on the screen
// through the following ones, and it reaches the variable only when Enter completes the field
// after the alerts are cleared.
TEST_F(EntryTest, AlertedKeysEndTheAcceptSingleAndRanges) {
  FixedText var(8, "kept");
  entry(var);
  screen.display();
  screen.alert(key::F5);
  screen.alert(key::AltA, key::AltZ);
  EXPECT_TRUE(screen.alerted(key::alt('m')));
  EXPECT_FALSE(screen.alerted(key::F6));

  press(key::End).type("X").press(key::alt('c'));
  EXPECT_EQ(screen.accept(), key::alt('c'));
  EXPECT_EQ(screen.field(), 1);
  EXPECT_EQ(screen.current(), 1);  // not completed: still the selected field
  EXPECT_EQ(var.str(), "kept    ");
  expect_row(4, 10, "keptX   ");  // the typing stays on the screen
  expect_attr(4, 10, 8, kAttr);

  press(key::F5);
  EXPECT_EQ(screen.accept(), key::F5);

  screen.alert(key::Enter);  // even Enter can be made to end an accept
  press(key::Enter);
  EXPECT_EQ(screen.accept(), key::Enter);
  EXPECT_EQ(var.str(), "kept    ");

  screen.clear_alerts();
  EXPECT_FALSE(screen.alerted(key::F5));
  press({key::alt('c'), key::F5, key::Enter});  // now they are just keys a field has no use for
  EXPECT_EQ(screen.accept(), key::Enter);
  // One beep for Alt-C and one for F5; neither ended the accept any more.
  EXPECT_EQ(beeps(), 2);
  EXPECT_EQ(var.str(), "keptX   ");
}

// Tab and Down would normally complete the field and store "new". Once alerted they only end the
// accept, so the variable keeps "old ".
TEST_F(EntryTest, TabAndDownEndTheAcceptWhenAlerted) {
  FixedText var(4, "old");
  entry(var);
  screen.display();
  screen.alert(key::Tab);
  screen.alert(key::Down);
  type("new").press(key::Tab);
  EXPECT_EQ(screen.accept(), key::Tab);
  EXPECT_EQ(var.str(), "old ");
  press(key::Down);
  EXPECT_EQ(screen.accept(), key::Down);
  EXPECT_EQ(var.str(), "old ");
}

// After Esc the screen and the variable differ, and typed() reports it. The caller then settles
// which one counts: display(1) draws the variable over the typing, and update(1) stores the typing
// in the variable.
TEST_F(EntryTest, EscKeepsTheTypingOnScreenForUpdateOrDisplay) {
  FixedText var(6, "Old");
  entry(var);
  screen.display();
  EXPECT_FALSE(screen.typed());
  type("New").press(key::Esc);
  EXPECT_EQ(screen.accept(), key::Esc);
  EXPECT_EQ(screen.field(), 1);
  EXPECT_TRUE(screen.typed());
  EXPECT_EQ(var.str(), "Old   ");
  EXPECT_EQ(screen.screen_text(1), "New   ");

  screen.display(1);  // put the stored value back
  expect_row(4, 10, "Old   ");
  EXPECT_FALSE(screen.typed());
  screen.select_same();
  press(key::Esc);  // a second Esc with nothing typed
  EXPECT_EQ(screen.accept(), key::Esc);
  EXPECT_FALSE(screen.typed());

  type("Newer").press(key::Esc);
  screen.accept();
  screen.update(1);  // or take what is typed
  EXPECT_EQ(var.str(), "Newer ");
}

// Typing Ne over Old gives Ned. Coming back to the field does not draw the variable again, so End
// goes after the d and the w makes Nedw. typed() stays true across both accepts until Enter stores
// the text.
TEST_F(EntryTest, TypingIsRememberedWhileTheAcceptReturnsToTheSameField) {
  FixedText var(6, "Old");
  entry(var);
  screen.display();
  screen.alert(key::Help);
  type("Ne").press(key::Help);
  screen.accept();
  EXPECT_TRUE(screen.typed());
  screen.select_same();
  press(key::End).type("w").press(key::Esc);  // back at the field: editing goes on
  screen.accept();
  EXPECT_TRUE(screen.typed());
  EXPECT_EQ(screen.screen_text(1), "Nedw  ");
  press(key::Enter);
  screen.accept();
  EXPECT_FALSE(screen.typed());
}

// A single accept covers the whole walk: it starts on field 3, goes up to 1 and completes there.
// Moving up drops the zz and draws bbb again. The second Up finds no field and beeps, and the q
// then replaces the first a.
TEST_F(EntryTest, UpGoesBackWithoutCompletingAndTheAcceptGoesOnThere) {
  FixedText a(4, "aaa"), shown(4, "disp"), b(4, "bbb");
  entry(a, "", 4);
  screen.add_field({.kind = FieldKind::Display, .row = 5, .col = 10, .var = shown.span()});
  entry(b, "", 6);
  screen.display();
  screen.select(3);
  type("zz").press(key::Up);  // back over the display field to field 1
  press(key::Up);             // no field before the first: beeps, stays
  type("q").press(key::Enter);
  EXPECT_EQ(screen.accept(), key::Enter);
  EXPECT_EQ(screen.field(), 1);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(a.str(), "qaa ");
  EXPECT_EQ(b.str(), "bbb ");
  expect_row(6, 10, "bbb ");  // the typing on field 3 was taken back
  EXPECT_EQ(screen.current(), 3);
}

// One completing key is queued for three accepts. If the null field or the field of no width
// waited for a key, the script would run out. Each still takes an accept of its own, with its own
// number in field().
TEST_F(EntryTest, NullFieldsCompleteAtOnceAsEnter) {
  FixedText a(4), b(4);
  entry(a, "", 4);
  screen.add_field({.kind = FieldKind::Null});
  screen.add_field({.row = 9, .col = 1});  // an entry field of no width is passed the same way
  entry(b, "", 6);
  type("a").press(key::Tab);
  EXPECT_EQ(screen.accept(), key::Tab);
  EXPECT_EQ(screen.current(), 2);
  EXPECT_EQ(screen.accept(), key::Enter);
  EXPECT_EQ(screen.field(), 2);
  EXPECT_EQ(screen.keycode(), key::Enter);
  EXPECT_EQ(screen.accept(), key::Enter);
  EXPECT_EQ(screen.field(), 3);
  EXPECT_EQ(screen.current(), 4);
  EXPECT_EQ(term.pending(), 0u);  // no key was taken by them
}

// Any ordinary key completes a pause field and moves the selection to field 2, the null field
// added for that purpose. Esc and Up are returned as well, but the selection stays on 1. The loop
// selects 1 again because the x had moved on.
TEST_F(EntryTest, PauseFieldsTakeOneKeyAndEscOrUpEndThemAsBack) {
  FixedText prompt(20, "Press a key");
  screen.add_field(
      {.kind = FieldKind::Pause, .row = 12, .col = 4, .var = prompt.span(), .attr = kAttr});
  screen.add_field({.kind = FieldKind::Null});
  screen.display();
  expect_row(12, 4, "           ");  // shown only while accepted
  press('x');
  EXPECT_EQ(screen.accept(), 'x');
  expect_row(12, 4, "Press a key");
  EXPECT_EQ(screen.field(), 1);
  EXPECT_EQ(screen.current(), 2);
  for (int k : {key::Esc, key::Up}) {
    screen.select(1);
    press(k);
    EXPECT_EQ(screen.accept(), k);
    EXPECT_EQ(screen.field(), 1);
    EXPECT_EQ(screen.current(), 1);  // not completed
  }
}

// select_all_following makes the following accepts complete their fields with Enter and without
// keys, so none are queued. The text comes from the variables: had the screen been read, a would
// become "other" and d another date. The display field is passed, but the null field takes an
// accept of its own.
TEST_F(EntryTest, SelectAllFollowingCompletesARunOfFieldsFromTheirOwnText) {
  FixedText a(5, "aaaaa"), shown(3, "xyz"), d(8, " 1/05/95"), b(5, "bbbbb");
  entry(a, "", 4);
  screen.add_field({.kind = FieldKind::Display, .row = 5, .col = 10, .var = shown.span()});
  entry(d, "D1", 6);
  screen.add_field({.kind = FieldKind::Null});
  entry(b, "", 7);
  screen.display();
  // Drawn over by something else (a window, the help area): not taken in.
  screen.put(4, 10, "other");
  screen.put(6, 10, "020395  ");

  screen.select(1);
  screen.select_all_following();
  EXPECT_EQ(screen.accept(), key::Enter);
  EXPECT_EQ(screen.field(), 1);
  EXPECT_EQ(a.str(), "aaaaa");
  expect_row(4, 10, "aaaaa");  // drawn again from the variable
  EXPECT_EQ(screen.accept(), key::Enter);
  EXPECT_EQ(screen.field(), 3);
  EXPECT_EQ(d.str(), " 1/05/95");
  expect_row(6, 10, " 1/05/95");
  EXPECT_EQ(screen.accept(), key::Enter);
  EXPECT_EQ(screen.field(), 4);
  EXPECT_EQ(beeps(), 0);

  screen.select(1);  // a select ends the run: the next accept waits for keys
  // Field 5 was still to come in the run. Without the select, this accept would complete at once
  // and run would return false.
  EXPECT_TRUE(run([&] { screen.accept(); }));
}

// Month 99 is refused, so the second accept beeps and turns to the queued keys instead of
// returning. The refusal also ends the run: after the date is completed by hand, field 3 waits for
// typing.
TEST_F(EntryTest, ARunStopsAtATextThePictureRefuses) {
  FixedText a(5, "aaaaa"), d(8, "99/99/99"), b(5);
  entry(a, "", 4);
  entry(d, "D1", 5);
  entry(b, "", 6);
  screen.display();
  screen.select(1);
  screen.select_all_following();
  screen.accept();
  press(key::CtrlHome).type("1/1/95").press(key::Enter);
  EXPECT_EQ(screen.accept(), key::Enter);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(d.str(), " 1/01/95");
  EXPECT_TRUE(run([&] { screen.accept(); }));  // field 3 is edited as usual
}

TEST_F(EntryTest, SelectionCountsFromTheFieldLastCompletedOrLeft) {
  FixedText a(2), shown(2), b(2), c(2);
  entry(a, "", 4);
  screen.add_field({.kind = FieldKind::Display, .row = 5, .col = 10, .var = shown.span()});
  screen.add_field({.kind = FieldKind::Null});
  entry(b, "", 6);
  entry(c, "", 7);
  screen.select(4);
  press(key::Enter);
  screen.accept();  // completes 4; 5 is selected
  // This counts from 4, the field just completed, and not from 5, the one now selected; from 5 it
  // would stop at 4.
  screen.select_previous();
  EXPECT_EQ(screen.current(), 1);  // passing the null and display fields
  // Now the count starts from field 1, which was selected last, and no longer from the completed
  // field 4.
  screen.select_next();
  EXPECT_EQ(screen.current(), 3);  // the null field is a stop going forward
  screen.select_same();
  EXPECT_EQ(screen.current(), 3);
  screen.select(1);
  screen.select_previous();
  EXPECT_EQ(screen.current(), 1);  // nothing before the first
  screen.select(99);
  EXPECT_EQ(screen.current(), 5);  // clamped
  screen.select_next();
  EXPECT_EQ(screen.current(), 1);  // wraps
}

// With no field to stop on, accept still waits for a key and returns it, and field() is 0 to show
// that no field was involved.
TEST_F(EntryTest, AnAcceptWithNothingToEditTakesOneKey) {
  FixedText shown(3, "abc");
  screen.add_field({.kind = FieldKind::Display, .row = 5, .col = 10, .var = shown.span()});
  press(key::F3);
  EXPECT_EQ(screen.accept(), key::F3);
  EXPECT_EQ(screen.field(), 0);
}

}  // namespace
}  // namespace cinetrove::test
