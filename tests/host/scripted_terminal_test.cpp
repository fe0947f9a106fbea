// The scripted terminal the tests drive the screen with: keys in order,
// pauses that hold back the next key on the clock, and the end of the
// script.
#include "host/scripted_terminal.h"

#include <gtest/gtest.h>

#include "host/clock.h"
#include "host/terminal.h"

namespace cinetrove::host {
namespace {

TEST(GridText, ReadsCellsFromAColumnAndCutsAtTheEdge) {
  Grid g;
  const char* word = "Films";
  for (int i = 0; i < 5; ++i) g.at(2, 76 + i).ch = static_cast<std::uint8_t>(word[i]);
  g.at(2, 3).ch = 0xC4;
  EXPECT_EQ(g.text(2, 76, 5), "Films");
  EXPECT_EQ(g.text(2, 76, 20), "Films");  // no cells past column 80
  EXPECT_EQ(g.text(2).size(), 80u);
  EXPECT_EQ(g.text(2, 3, 1), "\xC4");
  EXPECT_EQ(g.text(0), "");
  EXPECT_EQ(g.text(26), "");
}

TEST(ScriptedTerminal, KeysComeInOrderAndAnEmptyScriptTimesOutOnTheClock) {
  ManualClock clock;
  ScriptedTerminal t(&clock);
  t.keys({65, 257});
  t.type("x");
  EXPECT_EQ(t.read_key(-1), 65);
  EXPECT_EQ(t.read_key(0), 257);
  EXPECT_EQ(t.read_key(50), int('x'));
  EXPECT_EQ(clock.ticks(), 0);  // keys that wait take no time

  EXPECT_EQ(t.read_key(250), std::nullopt);
  EXPECT_EQ(clock.ticks(), 25);
  EXPECT_EQ(t.read_key(0), std::nullopt);
  EXPECT_EQ(clock.ticks(), 25);
  EXPECT_THROW(t.read_key(-1), ScriptExhausted);
}

TEST(ScriptedTerminal, APauseHoldsBackTheNextKeyUntilTheClockHasMovedOn) {
  ManualClock clock;
  ScriptedTerminal t(&clock);
  t.pause(12);
  t.key(66);
  EXPECT_EQ(t.read_key(50), std::nullopt);  // 5 of 12 gone
  EXPECT_EQ(clock.ticks(), 5);
  clock.advance(4);  // the clock moves by other means too: 9 gone
  EXPECT_EQ(t.read_key(0), std::nullopt);
  EXPECT_EQ(clock.ticks(), 9);
  EXPECT_EQ(t.read_key(100), std::nullopt);  // only the 3 that were left are used
  EXPECT_EQ(clock.ticks(), 12);
  EXPECT_EQ(t.read_key(0), 66);
}

TEST(ScriptedTerminal, AWaitForEverSitsOutPausesAndThrowsWhenNothingFollows) {
  ManualClock clock;
  ScriptedTerminal t(&clock);
  t.pause(30);
  t.key(67);
  t.pause(20);
  EXPECT_EQ(t.read_key(-1), 67);
  EXPECT_EQ(clock.ticks(), 30);
  EXPECT_THROW(t.read_key(-1), ScriptExhausted);
  EXPECT_EQ(clock.ticks(), 50);
}

TEST(ScriptedTerminal, WithoutAClockPausesTakeNoTime) {
  ScriptedTerminal t;
  t.pause(500);
  t.key(68);
  EXPECT_EQ(t.read_key(0), 68);
  EXPECT_EQ(t.read_key(10), std::nullopt);
}

}  // namespace
}  // namespace cinetrove::host
