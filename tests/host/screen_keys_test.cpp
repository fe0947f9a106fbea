// Keys: the key map, stuffed keys, keys waiting, timed reads and the idle
// procedure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/screen_driver.h"
#include "host/screen.h"

namespace cinetrove::test {
namespace {

using host::FieldDef;
using host::FieldKind;

struct KeysTest : ::testing::Test, ScreenFixture {};

TEST_F(KeysTest, TheKeyMapMakesOneKeyActAsAnother) {
  const std::pair<int, int> map[] = {{key::F2, key::CtrlEnter}, {key::F7, key::Cancel},
                                     {key::F9, key::CtrlHome},  {key::F10, key::CtrlEnd},
                                     {key::F1, key::Help},      {key::ShiftEnter, key::Enter},
                                     {key::CtrlSpace, 255}};
  for (auto [from, to] : map) screen.key_map(from, to);
  for (auto [from, to] : map) {
    press(from);
    EXPECT_EQ(screen.read_key(), to) << from;
    EXPECT_EQ(screen.keycode(), to);
  }
  press(key::CtrlEnter);  // the target keeps its own meaning
  EXPECT_EQ(screen.read_key(), key::CtrlEnter);

  screen.key_map(key::F2, key::F2);  // undone
  press(key::F2);
  EXPECT_EQ(screen.read_key(), key::F2);
}

TEST_F(KeysTest, TheMapIsAppliedOnceAndToStuffedKeysToo) {
  screen.key_map('a', 'b');
  screen.key_map('b', 'c');
  const int keys[] = {'a', 'b'};
  screen.stuff_keys(keys);
  EXPECT_EQ(screen.read_key(), 'b');
  EXPECT_EQ(screen.read_key(), 'c');
}

TEST_F(KeysTest, DownAsEnterChoosesInAColumnMenuUntilTheMapIsUndone) {
  FixedText var(32);
  FieldDef menu{.kind = FieldKind::Menu, .var = var.span()};
  for (int i = 0; i < 3; ++i)
    menu.items.push_back({std::string("Item ") + char('1' + i), 1 + i, 1});
  screen.add_field(std::move(menu));

  screen.key_map(key::Down, key::Enter);
  press(key::Down);
  EXPECT_EQ(screen.accept(), key::Enter);
  EXPECT_EQ(screen.choice(), 1);
  screen.key_map(key::Down, key::Down);
  press({key::Down, key::Enter});
  EXPECT_EQ(screen.accept(), key::Enter);
  EXPECT_EQ(screen.choice(), 2);
}

TEST_F(KeysTest, StuffedKeysReplaceWhateverWaits) {
  type("ab").wait(1).type("z");       // a and b typed ahead; z pressed later
  EXPECT_TRUE(screen.key_waiting());  // 'a' seen waiting
  const int keys[] = {key::Left, key::Down};
  screen.stuff_keys(keys);
  EXPECT_EQ(screen.read_key(), key::Left);
  EXPECT_EQ(screen.read_key(), key::Down);
  EXPECT_EQ(screen.read_key(), 'z');

  const int first[] = {1, 2, 3};
  const int second[] = {4};
  screen.stuff_keys(first);
  screen.stuff_keys(second);
  EXPECT_EQ(screen.read_key(), 4);
  EXPECT_FALSE(screen.key_waiting());
}

TEST_F(KeysTest, AtMostFifteenKeysAreStuffed) {
  std::vector<int> keys;
  for (int i = 0; i < 20; ++i) keys.push_back('a' + i);
  screen.stuff_keys(keys);
  press(key::Esc);
  std::vector<int> got;
  for (int i = 0; i < 16; ++i) got.push_back(screen.read_key());
  EXPECT_EQ(got.back(), key::Esc);
  EXPECT_EQ(got[14], 'a' + 14);
}

TEST_F(KeysTest, KeyWaitingLooksWithoutTakingOrWaiting) {
  EXPECT_FALSE(screen.key_waiting());
  wait(30).press('x');
  EXPECT_FALSE(screen.key_waiting());  // not yet: the user has not pressed it
  EXPECT_EQ(clock.ticks(), 0);
  clock.advance(30);
  EXPECT_TRUE(screen.key_waiting());
  EXPECT_TRUE(screen.key_waiting());  // still there
  EXPECT_EQ(screen.read_key(), 'x');
  EXPECT_FALSE(screen.key_waiting());
}

TEST_F(KeysTest, ReadKeyWithinGivesUpAfterItsTimeOnTheClock) {
  press('a');
  EXPECT_EQ(screen.read_key_within(0), 'a');  // a waiting key comes at once
  EXPECT_EQ(clock.ticks(), 0);

  wait(30).press('b');
  EXPECT_EQ(screen.read_key_within(20), std::nullopt);
  EXPECT_EQ(clock.ticks(), 20);
  EXPECT_EQ(screen.keycode(), 'a');  // untouched by the time-out
  EXPECT_EQ(screen.read_key_within(50), 'b');
  EXPECT_EQ(clock.ticks(), 30);
  EXPECT_EQ(screen.keycode(), 'b');

  EXPECT_EQ(screen.read_key_within(50), std::nullopt);  // nothing more in the script
  EXPECT_EQ(clock.ticks(), 80);
  EXPECT_EQ(screen.read_key_within(0), std::nullopt);
  EXPECT_EQ(clock.ticks(), 80);
}

TEST_F(KeysTest, AtIntervalZeroTheIdleProcedureRunsBeforeEachKeyTaken) {
  int calls = 0;
  screen.set_idle([&] { ++calls; }, 0.6);  // truncated to 0
  EXPECT_TRUE(screen.idle_installed());
  type("abc");
  for (int i = 0; i < 3; ++i) screen.read_key();
  EXPECT_EQ(calls, 3);
  const int stuffed[] = {'x'};
  screen.stuff_keys(stuffed);
  screen.read_key();  // a stuffed key is taken without waiting
  EXPECT_EQ(calls, 3);
}

TEST_F(KeysTest, AtOneSecondTheIdleProcedureRunsOncePerSecondOfWaiting) {
  std::vector<std::int64_t> at;
  screen.set_idle([&] { at.push_back(clock.ticks()); }, 1.9);
  wait(250).press('a');
  EXPECT_EQ(screen.read_key(), 'a');
  EXPECT_EQ(at, (std::vector<std::int64_t>{100, 200}));
  EXPECT_EQ(clock.ticks(), 250);
  wait(60).press('b');
  screen.read_key();
  EXPECT_EQ(at, (std::vector<std::int64_t>{100, 200, 300}));
}

TEST_F(KeysTest, TheIdleProcedureMayReplaceItselfAndDraw) {
  // As the menus' help-line procedure does: take itself off while it works.
  int calls = 0;
  std::function<void()> proc = [&] {
    ++calls;
    screen.clear_idle();
    screen.put(23, 1, "help for choice " + std::to_string(calls));
    screen.set_idle(proc, 0.6);
  };
  screen.set_idle(proc, 0);
  wait(10).press('x');
  EXPECT_EQ(screen.read_key(), 'x');
  EXPECT_EQ(calls, 3);                                      // at 0, 5 and 10 hundredths
  EXPECT_EQ(shown().text(23, 1, 17), "help for choice 3");  // shown before the key came
  EXPECT_TRUE(screen.idle_installed());

  screen.set_idle([&] { calls += 100; }, 0);  // the one procedure is replaced
  press('y');
  screen.read_key();
  EXPECT_EQ(calls, 103);
  screen.clear_idle();
  EXPECT_FALSE(screen.idle_installed());
  press('z');
  screen.read_key();
  EXPECT_EQ(calls, 103);
}

TEST_F(KeysTest, AKeyWaitInsideTheIdleProcedureDoesNotCallItAgain) {
  int calls = 0, depth = 0, deepest = 0, inner = 0;
  screen.set_idle(
      [&] {
        ++calls;
        deepest = std::max(deepest, ++depth);
        if (calls == 1) inner = screen.read_key();  // a box that waits for a key
        --depth;
      },
      0);
  wait(10).press('k').press('x');
  EXPECT_EQ(screen.read_key(), 'x');
  EXPECT_EQ(inner, 'k');
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(deepest, 1);
  press('y');
  screen.read_key();
  EXPECT_EQ(calls, 2);  // and it runs again afterwards
}

TEST_F(KeysTest, AWaitWithTheScriptUsedUpEndsTheTestInsteadOfHanging) {
  int calls = 0;
  screen.set_idle([&] { ++calls; }, 0);
  EXPECT_TRUE(run([&] { screen.read_key(); }));
  EXPECT_EQ(calls, 1);
  screen.clear_idle();
  EXPECT_TRUE(run([&] { screen.read_key(); }));
}

TEST_F(KeysTest, PacedRefreshesReachTheTerminalAtMostEveryFewHundredthsAndBeforeAWait) {
  const int before = term.presents();
  // A long run: the grid changes after every record, the clock hardly moves.
  for (int record = 1; record <= 100; ++record) {
    screen.put(1, 1, std::to_string(record));
    screen.refresh_when_due();
  }
  EXPECT_EQ(term.presents(), before + 1) << "only the first change goes out at once";
  EXPECT_EQ(term.grid().text(1, 1, 3), "1  ");
  EXPECT_EQ(screen.grid().text(1, 1, 3), "100") << "the grid follows every record";

  clock.advance(host::Screen::kPaceHundredths - 1);
  screen.put(1, 1, "101");
  screen.refresh_when_due();
  EXPECT_EQ(term.presents(), before + 1);
  clock.advance(1);
  screen.put(1, 1, "102");
  screen.refresh_when_due();
  EXPECT_EQ(term.presents(), before + 2) << "due again once the interval has passed";
  EXPECT_EQ(term.grid().text(1, 1, 3), "102");

  // What was left unshown goes out before the terminal is asked for a key.
  screen.put(1, 1, "103");
  screen.refresh_when_due();
  EXPECT_EQ(term.grid().text(1, 1, 3), "102");
  press('x');
  EXPECT_EQ(screen.read_key(), 'x');
  EXPECT_EQ(term.grid().text(1, 1, 3), "103");

  // A plain refresh is never held back; a due one with nothing new sends
  // nothing.
  screen.put(1, 1, "104");
  screen.refresh();
  EXPECT_EQ(term.grid().text(1, 1, 3), "104");
  const int now = term.presents();
  clock.advance(host::Screen::kPaceHundredths);
  screen.refresh_when_due();
  EXPECT_EQ(term.presents(), now);
}

}  // namespace
}  // namespace cinetrove::test
