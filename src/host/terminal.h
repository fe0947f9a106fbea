// The text screen as the system sees it: a grid of 25 rows by 80 columns of
// code page 437 characters with attribute bytes (background * 16 +
// foreground; bit 7 of the attribute is blink). The grid is the truth; a
// Terminal only shows it and delivers keys already decoded into the
// system's key codes (host/keys.h).
//
// Backends: NcursesTerminal (host/ncurses_terminal.h) for people,
// ScriptedTerminal below for tests (a queue of keys in, the grid out).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cinetrove::host {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

constexpr std::uint8_t attr(int fg, int bg) { return static_cast<std::uint8_t>(bg * 16 + fg); }
inline constexpr std::uint8_t kBlink = 0x80;

class Grid {
 public:
  // Rows and columns count from 1, as the system does.
  Cell& at(int row, int col) { return cells_[(row - 1) * kCols + (col - 1)]; }
  const Cell& at(int row, int col) const { return cells_[(row - 1) * kCols + (col - 1)]; }
  static bool inside(int row, int col) { return row >= 1 && row <= kRows && col >= 1 && col <= kCols; }
  // The characters of a row from a column on, as CP437 bytes.
  std::string text(int row, int col = 1, int width = kCols) const;
  bool operator==(const Grid&) const = default;

 private:
  std::array<Cell, kRows * kCols> cells_{};
};

struct Cursor {
  int row = 1, col = 1;
  bool visible = false;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Show the grid (only what changed need be sent).
  virtual void present(const Grid& grid, const Cursor& cursor) = 0;
  // Wait up to timeout_ms for a key (-1: for ever, 0: do not wait). Keys
  // come as the system's codes. nullopt when none came in time.
  virtual std::optional<int> read_key(int timeout_ms) = 0;
  virtual void beep() = 0;
  // True when the terminal cannot show colours: the system then uses its
  // monochrome translation.
  virtual bool monochrome() const = 0;
  // Hand the terminal to another program and take it back afterwards;
  // resume() redraws the last grid exactly.
  virtual void suspend() = 0;
  virtual void resume() = 0;
};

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
