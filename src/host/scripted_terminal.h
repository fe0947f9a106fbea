// The in-memory terminal of the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "host/terminal.h"

namespace cinetrove::host {

// In-memory terminal for tests: keys are queued, the last presented grid
// and cursor are kept, beeps are counted. With an empty queue read_key()
// returns nullopt at once (after moving the test clock, if one is given,
// by the time-out); a read that would wait for ever on an empty queue
// throws ScriptExhausted so that a test never hangs.
class ManualClock;
struct ScriptExhausted {
  std::string what;
};

class ScriptedTerminal final : public Terminal {
 public:
  explicit ScriptedTerminal(ManualClock* clock = nullptr, bool monochrome = false)
      : clock_(clock), mono_(monochrome) {}

  void present(const Grid& grid, const Cursor& cursor) override {
    grid_ = grid;
    cursor_ = cursor;
    ++presents_;
  }
  std::optional<int> read_key(int timeout_ms) override;
  void beep() override { ++beeps_; }
  bool monochrome() const override { return mono_; }
  void suspend() override { ++suspends_; }
  void resume() override { ++resumes_; }
  bool out_of_keys() const override { return script_.empty(); }

  // Script: keys, text (each byte a key), and pauses in hundredths of a
  // second (a pause makes read_key time out until the clock has moved on).
  void key(int code) { script_.push_back({code, 0}); }
  void keys(std::initializer_list<int> codes) {
    for (int c : codes) key(c);
  }
  void type(std::string_view text) {
    for (unsigned char c : text) key(c);
  }
  void pause(int hundredths) { script_.push_back({-1, hundredths}); }
  bool script_empty() const { return script_.empty(); }
  std::size_t pending() const { return script_.size(); }

  const Grid& grid() const { return grid_; }
  const Cursor& cursor() const { return cursor_; }
  int beeps() const { return beeps_; }
  int presents() const { return presents_; }
  int suspends() const { return suspends_; }
  int resumes() const { return resumes_; }

 private:
  struct Step {
    int key;         // -1: pause
    int hundredths;  // for a pause
  };
  ManualClock* clock_;
  bool mono_;
  std::deque<Step> script_;
  std::int64_t pause_until_ = -1;
  Grid grid_;
  Cursor cursor_;
  int beeps_ = 0, presents_ = 0, suspends_ = 0, resumes_ = 0;
};

}  // namespace cinetrove::host
