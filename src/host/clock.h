// Clock: the time of day and the date, and a monotonic count of hundredths
// of a second for timings (the locator's type-ahead rules). The real clock
// reads the system; tests use ManualClock and move time by hand.
#pragma once

#include <cstdint>

namespace cinetrove::host {

struct DateTime {
  int year = 0, month = 0, day = 0;  // calendar date
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() const = 0;
  // Hundredths of a second since an arbitrary start; never goes back.
  virtual std::int64_t ticks() const = 0;
  // Wait (the real clock sleeps; the manual one just advances).
  virtual void sleep_hundredths(int n) = 0;
};

class SystemClock final : public Clock {
 public:
  DateTime now() const override;
  std::int64_t ticks() const override;
  void sleep_hundredths(int n) override;
};

class ManualClock final : public Clock {
 public:
  DateTime now() const override { return when_; }
  std::int64_t ticks() const override { return ticks_; }
  void sleep_hundredths(int n) override { ticks_ += n; }
  void advance(int hundredths) { ticks_ += hundredths; }
  void set_now(const DateTime& d) { when_ = d; }

 private:
  std::int64_t ticks_ = 0;
  DateTime when_{1995, 6, 15, 14, 30, 0, 0};
};

}  // namespace cinetrove::host
