// The message box and the help window: where they stand, their frames,
// texts and colours, and that closing them gives back what they covered.
#include "system/dialogs.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "helpers/shell_fixture.h"

namespace cinetrove::testing {
namespace {

class DialogTest : public ShellFixture {
 protected:
  DialogTest() {
    // A pattern under the dialogs, so that restoring it shows.
    for (int r = 1; r <= host::kRows; ++r) {
      screen.put(r, 1, std::string(80, static_cast<char>('a' + r)), attr(7, 0));
    }
    rt->help_file = "CINETRV.HLP";
  }
};

// ---- the message box --------------------------------------------------------

constexpr std::uint8_t kBox = attr(14, 3);

TEST_F(DialogTest, MessageBoxHasItsFrameTextAndPrompt) {
  const std::string msg = "The film file has been sorted.";
  EXPECT_EQ(run([&] { system::MESSAGE(R(), msg); }), Ended::OutOfKeys);

  // 5 rows by 68 columns at row 12, column 7: frame of blocks.
  expect_text(12, 7, "\xDB" + std::string(66, '\xDF') + "\xDB", kBox);
  expect_text(16, 7, "\xDB" + std::string(66, '\xDC') + "\xDB", kBox);
  for (int r = 13; r <= 15; ++r) {
    expect_text(r, 7, "\xDB", kBox);
    expect_text(r, 74, "\xDB", kBox);
  }
  // The outside is untouched.
  expect_row(11, 7, std::string(68, 'a' + 11));
  expect_row(17, 7, std::string(68, 'a' + 17));
  expect_row(13, 6, std::string(1, 'a' + 13));
  expect_row(13, 75, std::string(1, 'a' + 13));

  // The text centred in the 64-column field at window row 2, column 3.
  const int pad = (64 - static_cast<int>(msg.size())) / 2;
  std::string field(64, ' ');
  field.replace(pad, msg.size(), msg);
  expect_text(13, 9, field, attr(1, 3));
  expect_attr(13, 8, 1, kBox);
  expect_attr(13, 73, 1, kBox);
  // Window row 4: "Press" at column 27, a blinking "Enter" at column 33.
  expect_text(15, 33, "Press", kBox);
  expect_text(15, 39, "Enter", kBox | host::kBlink);
  expect_row(14, 8, std::string(66, ' '));
}

TEST_F(DialogTest, MessageTextIsCutTo64Characters) {
  const std::string msg = std::string(64, 'k') + "CUT!!!";  // 70 characters
  EXPECT_EQ(run([&] { system::MESSAGE(R(), msg); }), Ended::OutOfKeys);
  expect_row(13, 8, " " + std::string(64, 'k') + " ");
}

TEST_F(DialogTest, MessageWaitsForAnyKeyAndGivesBackTheScreen) {
  const host::Grid before = screen.grid();
  for (int k : {int('x'), key::Esc, key::F3, key::Enter}) {
    SCOPED_TRACE(k);
    keys({k});
    EXPECT_EQ(run([&] { system::MESSAGE(R(), "done"); }), Ended::Returned);
    EXPECT_TRUE(term.script_empty());
    EXPECT_TRUE(screen.grid() == before) << dump();
    EXPECT_EQ(screen.depth(), 0);
  }
}

// ---- the help window --------------------------------------------------------

constexpr std::uint8_t kWin = attr(15, 2), kFrame = attr(7, 2), kShadow = attr(8, 0);

TEST_F(DialogTest, HelpWindowHasItsFrameShadowAndKeyLine) {
  write_help_text("@topic MainMenu\nTHE MAIN MENU\nsecond line\n");
  R().MEM.PROCNAME = "MainMenu";
  EXPECT_EQ(run([&] { system::help_window(R()); }), Ended::OutOfKeys);

  // Rows 1 to 3 and 23 to 25 are not covered.
  expect_row(3, 1, std::string(80, 'a' + 3));
  expect_row(23, 1, std::string(80, 'a' + 23));
  // 19 rows by 80 columns at row 4, bright white on green, outside the frame.
  for (int r = 4; r <= 22; ++r) {
    expect_attr(r, 1, 5, kWin);
    expect_row(r, 1, "     ");
  }
  // The frame of full blocks, columns 6 to 75, window rows 1 to 17.
  expect_text(4, 6, std::string(70, '\xDB'), kFrame);
  expect_text(20, 6, std::string(70, '\xDB'), kFrame);
  for (int r = 5; r <= 19; ++r) {
    expect_text(r, 6, "\xDB", kFrame);
    expect_text(r, 75, "\xDB", kFrame);
    // The light-shade column at 74, window rows 2 to 16.
    expect_text(r, 74, "\xB0", kFrame);
  }
  // The shadow: column 76, window rows 2 to 18; row 18, columns 7 to 75.
  for (int r = 5; r <= 21; ++r) expect_attr(r, 76, 1, kShadow);
  expect_attr(21, 7, 69, kShadow);
  expect_attr(4, 76, 1, kWin);
  expect_attr(21, 6, 1, kWin);
  // The key line on window row 19 (screen row 22).
  expect_text(22, 30, "Press", kWin);
  expect_text(22, 36, "ESC", attr(0, 2));
  expect_text(22, 40, "to exit", kWin);
  expect_text(22, 48, "HELP", attr(14, 2));
  // The topic's text inside the frame.
  EXPECT_NE(text_at(5, 7, 67).find("THE MAIN MENU"), std::string::npos) << dump();
  EXPECT_NE(text_at(6, 7, 67).find("second line"), std::string::npos) << dump();
  EXPECT_EQ(attr_at(5, 10), kWin);
}

TEST_F(DialogTest, HelpWindowShowsTheTopicOfTheProcedureRunningWhenItOpens) {
  write_help_text("@topic MainMenu\nTHE MAIN MENU\n@topic UtilMenu\nTHE UTILITIES\n");
  R().MEM.PROCNAME = "UtilMenu";
  EXPECT_EQ(run([&] { system::help_window(R()); }), Ended::OutOfKeys);
  EXPECT_NE(text_at(5, 7, 67).find("THE UTILITIES"), std::string::npos) << dump();
  EXPECT_EQ(text_at(5, 7, 67).find("THE MAIN MENU"), std::string::npos) << dump();
}

TEST_F(DialogTest, HelpWindowSaysInsideItWhenTheTopicOrFileIsMissing) {
  R().MEM.PROCNAME = "CODETBL";
  EXPECT_EQ(run([&] { system::help_window(R()); }), Ended::OutOfKeys);
  EXPECT_NE(text_at(5, 7, 67).find("No help is available"), std::string::npos) << dump();
  expect_text(4, 6, std::string(70, '\xDB'), kFrame);

  while (screen.depth() > 0) screen.close();
  write_help_text("@topic MainMenu\nTHE MAIN MENU\n");
  EXPECT_EQ(run([&] { system::help_window(R()); }), Ended::OutOfKeys);
  EXPECT_NE(text_at(5, 7, 67).find("There is no help topic for CODETBL."), std::string::npos)
      << dump();
}

TEST_F(DialogTest, HelpWindowScrollsALongTopicAndEscClosesIt) {
  std::string text = "@topic FilmTbl\n";
  for (int i = 1; i <= 30; ++i) text += "help line " + std::to_string(i) + "\n";
  write_help_text(text);
  R().MEM.PROCNAME = "FilmTbl";
  keys({key::Down, key::Down});
  EXPECT_EQ(run([&] { system::help_window(R()); }), Ended::OutOfKeys);
  EXPECT_NE(text_at(5, 7, 67).find("help line 3"), std::string::npos) << dump();
  EXPECT_NE(text_at(19, 7, 67).find("help line 17"), std::string::npos) << dump();
  expect_row(5, 74, "\x18");
  expect_row(19, 74, "\x19");

  while (screen.depth() > 0) screen.close();
  const host::Grid before = screen.grid();
  screen.set_cursor(9, 9);
  keys({key::PgDn, key::Esc});
  EXPECT_EQ(run([&] { system::help_window(R()); }), Ended::Returned);
  EXPECT_TRUE(screen.grid() == before) << dump();
  EXPECT_EQ(screen.depth(), 0);
  EXPECT_TRUE(screen.cursor().visible);
  EXPECT_EQ(screen.cursor().row, 9);
}

TEST_F(DialogTest, BothDialogsGiveBackTheCursorWhereItWas) {
  write_help_text("@topic MainMenu\nTHE MAIN MENU\n");
  R().MEM.PROCNAME = "MainMenu";
  struct Case {
    const char* name;
    std::function<void()> dialog;
  };
  const std::vector<Case> cases = {
      {"message box", [&] { system::MESSAGE(R(), "done"); }},
      {"help window", [&] { system::help_window(R()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Hidden, as the menus leave it before they call a procedure whose
    // window opens at the cursor.
    screen.put(3, 29, "");
    screen.hide_cursor();
    keys({key::Esc});
    ASSERT_EQ(run(c.dialog), Ended::Returned);
    EXPECT_EQ(screen.cursor().row, 3);
    EXPECT_EQ(screen.cursor().col, 29);
    EXPECT_FALSE(screen.cursor().visible);

    screen.set_cursor(8, 40);
    keys({key::Esc});
    ASSERT_EQ(run(c.dialog), Ended::Returned);
    EXPECT_EQ(screen.cursor().row, 8);
    EXPECT_EQ(screen.cursor().col, 40);
    EXPECT_TRUE(screen.cursor().visible);
  }
}

// ---- the idle procedure ---------------------------------------------------------

TEST_F(DialogTest, TheIdleProcedureShowsTheHighlightedChoiceOnlyInAMenu) {
  // A menu with its second item chosen: the choice number is 2.
  std::array<char, 32> var;
  var.fill(' ');
  screen.open({.row = 5, .col = 5, .rows = 3, .cols = 20});
  screen.add_field({.kind = host::FieldKind::Menu,
                    .row = 1,
                    .col = 1,
                    .var = std::span<char>(var),
                    .items = {{"One", 1, 1}, {"Two", 2, 1}}});
  keys({key::Down, key::Enter});
  ASSERT_EQ(run([&] { screen.accept(); }), Ended::Returned);
  ASSERT_EQ(screen.choice(), 2);
  R().MEM.PROCNAME = "UtilMenu";

  struct Case {
    const char* kind;
    bool shown;
  };
  for (const Case c : {Case{"PreSarnoMenu", false}, Case{"SarnoTable", false},
                       Case{"SarnoForm", false}, Case{"SarnoMenu", true}}) {
    SCOPED_TRACE(c.kind);
    R().files.SRH.clear();
    screen.fill(23, 1, 3, 80, '~', attr(7, 0));
    R().MEM.PROCKIND = c.kind;
    screen.set_colour(12, 5);
    system::SHOWCLOCK(R());
    EXPECT_EQ(text_at(24, 1, 48) == "\xB3   SarnoHelp page not found: (UtilMenu/Choice2)", c.shown)
        << dump();
    EXPECT_EQ(screen.colour(), attr(7, 0)) << "the colours are reset to the screen defaults";
  }
  // It stays installed after it has drawn, to run at every poll again.
  system::DISPLAY_ON(R());
  R().files.SRH.clear();
  system::SHOWCLOCK(R());
  EXPECT_TRUE(screen.idle_installed());

  // No item highlighted (an alerted key ended the accept): nothing drawn.
  screen.alert(key::Esc);
  keys({key::Esc});
  ASSERT_EQ(run([&] { screen.accept(); }), Ended::Returned);
  ASSERT_EQ(screen.choice(), 0);
  R().files.SRH.clear();
  screen.fill(23, 1, 3, 80, '~', attr(7, 0));
  system::SHOWCLOCK(R());
  expect_row(24, 1, std::string(80, '~'));
}

}  // namespace
}  // namespace cinetrove::testing
