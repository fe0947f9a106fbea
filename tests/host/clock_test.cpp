// The clocks: the system clock's ticks never go back and sleeping moves
// them on; the manual clock of the tests moves only when told.
#include "host/clock.h"

#include <gtest/gtest.h>

namespace cinetrove::host {

TEST(ClockTest, SystemTicksNeverGoBackAndSleepAdvances) {
  SystemClock c;
  auto a = c.ticks();
  c.sleep_hundredths(2);
  auto b = c.ticks();
  EXPECT_GE(b - a, 2);
  auto d = c.now();
  EXPECT_GE(d.year, 2000);
  EXPECT_TRUE(d.month >= 1 && d.month <= 12);
}

TEST(ClockTest, ManualClockMovesOnlyByHand) {
  ManualClock c;
  EXPECT_EQ(c.ticks(), 0);
  c.advance(150);
  c.sleep_hundredths(50);
  EXPECT_EQ(c.ticks(), 200);
}

}  // namespace cinetrove::host
