#include "host/scripted_terminal.h"

#include <algorithm>

#include "host/clock.h"

namespace cinetrove::host {

// A pause at the head of the script stands for the user doing nothing for
// so many hundredths: it lasts until the test clock has moved on by that
// much from the moment the pause came to the head. Without a clock pauses
// take no time. Time-outs are whole hundredths, rounded up so that a short
// poll still lets the clock move.
std::optional<int> ScriptedTerminal::read_key(int timeout_ms) {
  const bool forever = timeout_ms < 0;
  std::int64_t budget = forever ? -1 : (timeout_ms + 9) / 10;
  auto spend = [&](std::int64_t h) {
    if (clock_ && h > 0) clock_->advance(static_cast<int>(h));
    if (budget > 0) budget -= h;
  };
  for (;;) {
    if (script_.empty()) {
      if (forever) {
        throw ScriptExhausted{"the script has no more keys, and a key was waited for"};
      }
      spend(budget);
      return std::nullopt;
    }
    const Step step = script_.front();
    if (step.key >= 0) {
      script_.pop_front();
      pause_until_ = -1;
      return step.key;
    }
    if (!clock_) {  // no time to wait in: the pause is over at once
      script_.pop_front();
      continue;
    }
    if (pause_until_ < 0) pause_until_ = clock_->ticks() + step.hundredths;
    const std::int64_t remaining = pause_until_ - clock_->ticks();
    if (remaining <= 0) {
      script_.pop_front();
      pause_until_ = -1;
      continue;
    }
    if (forever) {
      spend(remaining);
      continue;
    }
    const std::int64_t step_time = std::min(budget, remaining);
    spend(step_time);
    if (step_time == remaining) {
      script_.pop_front();
      pause_until_ = -1;
    }
    return std::nullopt;
  }
}

}  // namespace cinetrove::host
