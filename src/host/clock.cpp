/*
 * Reads the date and time of day as local time, but counts ticks on the steady clock, so setting
 * the system time does not disturb measured intervals.
 */
#include "host/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace cinetrove::host {

DateTime SystemClock::now() const {
  using namespace std::chrono;
  auto tp = system_clock::now();
  std::time_t t = system_clock::to_time_t(tp);
  std::tm tm{};
  localtime_r(&t, &tm);
  // Milliseconds within the second, cut down to hundredths: 987 gives 98.
  auto cs = duration_cast<milliseconds>(tp.time_since_epoch()).count() % 1000 / 10;
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,          tm.tm_hour,
          tm.tm_min,         tm.tm_sec,     static_cast<int>(cs)};
}

std::int64_t SystemClock::ticks() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() / 10;
}

void SystemClock::sleep_hundredths(int n) {
  if (n > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10 * n));
}

}  // namespace cinetrove::host
