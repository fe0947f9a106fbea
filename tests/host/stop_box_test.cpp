// The stop box: where it stands, what it says, and which keys end the
// program, which go on and which only beep.
#include "host/stop_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/screen_driver.h"
#include "host/keys.h"
#include "host/program_end.h"
#include "host/scripted_terminal.h"

namespace cinetrove::test {
namespace {

constexpr int kTop = 10, kLeft = 16, kBottom = 16, kRight = 65;

struct StopBoxTest : ::testing::Test, ScreenFixture {
  StopBoxTest() {
    // Something under the box, so that restoring it shows.
    for (int r = 1; r <= host::kRows; ++r) {
      screen.put(r, 1, std::string(80, static_cast<char>('A' + r)), attr(7, 1));
    }
    // The start-up key map: F7 is the cancel code, F2 Ctrl-Enter.
    screen.key_map(key::F7, key::Cancel);
    screen.key_map(key::F2, key::CtrlEnter);
  }

  // Runs the box; the exit code when it ended the program, -1 when it
  // returned, -2 when the keys ran out with the box still up.
  int run_box(std::string_view message) {
    try {
      host::stop_box(screen, message);
    } catch (const host::ProgramEnd& e) {
      return e.exit_code;
    } catch (const host::ScriptExhausted&) {
      return -2;
    }
    return -1;
  }

  // The column where a text centred in the box begins.
  static int centred_col(std::string_view text) {
    return kLeft + (50 - static_cast<int>(text.size())) / 2;
  }
};

TEST_F(StopBoxTest, ShowsTheMessageAndTheKeysCentredInASevenByFiftyBox) {
  const std::string msg = "CONFIG.DAT: file is not a database";
  EXPECT_EQ(run_box(msg), -2);

  // The box's corners and the cells just outside it.
  for (auto [r, c] :
       {std::pair{kTop, kLeft}, {kTop, kRight}, {kBottom, kLeft}, {kBottom, kRight}}) {
    EXPECT_NE(char_at(r, c), ' ') << "corner " << r << "," << c << "\n" << dump();
  }
  expect_row(kTop - 1, kLeft, std::string(50, 'A' + kTop - 1));
  expect_row(kBottom + 1, kLeft, std::string(50, 'A' + kBottom + 1));
  expect_row(kTop + 1, kLeft - 1, std::string(1, 'A' + kTop + 1));
  expect_row(kTop + 1, kRight + 1, std::string(1, 'A' + kTop + 1));
  // The box is one colour inside its frame.
  const std::uint8_t inside = attr_at(kTop + 1, kLeft + 1);
  for (int r = kTop + 1; r < kBottom; ++r) {
    EXPECT_NE(attr_of(r, kLeft + 1, 48), -1) << "row " << r;
  }

  const std::string title = "Program Stop";
  expect_row(kTop, centred_col(title), title);
  expect_row(kTop + 3, centred_col(msg), msg);
  EXPECT_EQ(attr_at(kTop + 3, centred_col(msg)), inside);
  const std::string keys = "Press Esc to quit program, Enter to continue";
  expect_row(kTop + 5, centred_col(keys), keys);
  // The rows between hold nothing.
  EXPECT_EQ(text_at(kTop + 1, kLeft + 1, 48), std::string(48, ' '));
  EXPECT_EQ(text_at(kTop + 2, kLeft + 1, 48), std::string(48, ' '));
  EXPECT_EQ(text_at(kTop + 4, kLeft + 1, 48), std::string(48, ' '));
  EXPECT_FALSE(term.cursor().visible) << "the cursor is hidden while the box is up";
}

// A message that fits stays on the fourth row; a longer one (a path in
// it, say) is broken at blanks over the rows above, so that nothing of it
// is lost; past three lines the last is cut.
TEST_F(StopBoxTest, ALongMessageIsBrokenAtBlanksOverUpToThreeRows) {
  const std::string path = "/media/tapes/1987/CINETRV.DAT";
  const struct {
    std::string msg;
    std::vector<std::string> rows;  // from the fourth row upward
  } cases[] = {
      {std::string(46, 'x'), {std::string(46, 'x')}},
      {"CINETRV.DAT: " + std::string(40, 'x') + "TAIL",
       {std::string(40, 'x') + "TAIL", "CINETRV.DAT:"}},
      {"CINETRV.DAT: links to " + path + ", which is missing: is its disk mounted?",
       {"missing: is its disk mounted?", path + ", which is", "CINETRV.DAT: links to"}},
      {std::string(200, 'y'), {std::string(46, 'y'), std::string(46, 'y'), std::string(46, 'y')}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run_box(c.msg), -2) << c.msg;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      const int row = kTop + 3 - static_cast<int>(i);
      expect_row(row, centred_col(c.rows[i]), c.rows[i]);
    }
    for (int row = kTop + 1; row <= kTop + 3 - static_cast<int>(c.rows.size()); ++row) {
      EXPECT_EQ(text_at(row, kLeft + 1, 48), std::string(48, ' ')) << c.msg << " row " << row;
    }
    EXPECT_EQ(text_at(kTop + 4, kLeft + 1, 48), std::string(48, ' ')) << c.msg;
    screen.close();
  }
}

struct KeyCase {
  const char* name;
  std::vector<int> keys;
  int result;  // exit code, or -1 returned to the caller
  int beeps;
};

TEST_F(StopBoxTest, KeysEndTheProgramGoOnOrBeep) {
  const std::vector<KeyCase> cases = {
      {"Esc ends", {key::Esc}, host::kStopBoxExit, 0},
      {"F7 ends", {key::F7}, host::kStopBoxExit, 0},
      {"Ctrl-Esc ends", {key::Cancel}, host::kStopBoxExit, 0},
      {"Ctrl-Q ends", {key::CtrlQ}, host::kStopBoxExit, 0},
      {"Enter goes on", {key::Enter}, -1, 0},
      {"Ctrl-Enter goes on", {key::CtrlEnter}, -1, 0},
      {"F2 goes on", {key::F2}, -1, 0},
      {"other keys beep, then Enter",
       {'q', 'Q', key::Up, key::F1, key::Tab, ' ', key::Enter},
       -1,
       6},
      {"other keys beep, then Esc", {key::Down, key::F10, key::Esc}, host::kStopBoxExit, 2},
  };
  const host::Grid before = screen.grid();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int k : c.keys) press(k);
    const int beeps_before = beeps();
    const int got = run_box("message");
    EXPECT_EQ(got, c.result);
    EXPECT_EQ(beeps() - beeps_before, c.beeps);
    EXPECT_TRUE(term.script_empty());
    if (got == -1) {
      EXPECT_TRUE(screen.grid() == before) << "what the box covered comes back\n" << dump();
    }
    // Leave the screen as it was for the next case.
    while (screen.depth() > 0) screen.close();
  }
}

TEST_F(StopBoxTest, AKeyThatBeepsLeavesTheBoxUp) {
  press('x');
  EXPECT_EQ(run_box("still here"), -2);
  EXPECT_EQ(beeps(), 1);
  expect_row(kTop + 3, centred_col("still here"), "still here");
}

TEST_F(StopBoxTest, GivesBackTheCursorWhereItWasShownOrHidden) {
  screen.set_cursor(5, 7);
  press(key::Enter);
  EXPECT_EQ(run_box("m"), -1);
  EXPECT_TRUE(cursor().visible);
  EXPECT_EQ(cursor().row, 5);
  EXPECT_EQ(cursor().col, 7);

  // A hidden cursor keeps its place too: a window without a fixed position
  // opened after the box opens there.
  screen.put(3, 29, "");
  screen.hide_cursor();
  press(key::Enter);
  EXPECT_EQ(run_box("m"), -1);
  EXPECT_FALSE(cursor().visible);
  EXPECT_EQ(cursor().row, 3);
  EXPECT_EQ(cursor().col, 29);
}

}  // namespace
}  // namespace cinetrove::test
