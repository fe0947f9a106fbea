// A screen on a scripted terminal and a test clock, with helpers that read
// like the behaviour under test:
//
//   struct MenuTest : ::testing::Test, ScreenFixture {};
//   TEST_F(MenuTest, ...) {
//     press(key::Down).type("s").press(key::Enter);
//     run([&] { MainMenu(rt); });          // or: screen.accept()
//     expect_row(23, 1, "Sort Film Titles");
//     EXPECT_EQ(attr_at(3, 54), attr(1, 7));
//   }
//
// Keys are queued before the code under test runs; the code takes them as
// it waits. A wait with nothing left throws ScriptExhausted, so a test that
// runs out of keys ends instead of hanging: run() catches it and says
// whether that happened, leaving the screen as it was at that wait.
//
// Typed-ahead keys and later keys: stuff_keys() (the menus' walk from one
// pull-down to the next) discards what the terminal has ready, which for a
// script means every key up to the next pause. Put a wait(1) in front of
// keys the user presses after such a step.
//
// The readers look at the screen's grid (what is drawn now). shown()
// gives what the terminal was last given to show.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <source_location>
#include <span>
#include <string>
#include <string_view>

#include "host/clock.h"
#include "host/keys.h"
#include "host/screen.h"
#include "host/scripted_terminal.h"
#include "host/terminal.h"

namespace cinetrove::test {

using host::attr;

// A fixed-width variable for a field, blank-padded like a record field.
class FixedText {
 public:
  explicit FixedText(std::size_t width, std::string_view init = "") : text_(width, ' ') {
    set(init);
  }
  void set(std::string_view v) {
    for (std::size_t i = 0; i < text_.size(); ++i) text_[i] = i < v.size() ? v[i] : ' ';
  }
  std::span<char> span() { return {text_.data(), text_.size()}; }
  const std::string& str() const { return text_; }
  // Without trailing blanks.
  std::string trimmed() const { return text_.substr(0, text_.find_last_not_of(' ') + 1); }

 private:
  std::string text_;
};

// A readable stand-in for code page 437 bytes that do not print in a test
// log: line drawing becomes + - |, blocks #, anything else outside ASCII '.'.
inline char printable(unsigned char c) {
  if (c >= 32 && c < 127) return static_cast<char>(c);
  switch (c) {
    case 179:
    case 186:
      return '|';
    case 196:
    case 205:
      return '-';
    case 176:
    case 177:
    case 178:
    case 219:
    case 220:
    case 223:
      return '#';
    default:
      break;
  }
  if (c >= 180 && c <= 218) return '+';
  return '.';
}

// The readers both screen fixtures share (ScreenFixture below, and
// ShellFixture of helpers/shell_fixture.h): what the screen's grid shows
// now, and checks that print the whole screen when they fail.
class ScreenReaders {
 public:
  virtual ~ScreenReaders() = default;

  // The characters of a row from a column on, exactly.
  std::string text_at(int row, int col, int width) const {
    return read_screen().grid().text(row, col, width);
  }
  std::uint8_t char_at(int row, int col) const { return read_screen().at(row, col).ch; }

  // The whole screen, one numbered line per row, for failure messages.
  std::string dump() const {
    std::string out;
    for (int r = 1; r <= host::kRows; ++r) {
      out += (r < 10 ? " " : "") + std::to_string(r) + " |";
      for (char c : read_screen().grid().text(r)) {
        out.push_back(printable(static_cast<unsigned char>(c)));
      }
      out += "|\n";
    }
    return out;
  }

  // The row reads `text` from `col` on (exactly those characters).
  void expect_row(int row, int col, std::string_view text,
                  std::source_location where = std::source_location::current()) const {
    const std::string got = text_at(row, col, static_cast<int>(text.size()));
    if (got != text) {
      ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
          << "row " << row << " at column " << col << " reads \"" << got << "\", expected \""
          << text << "\"\n"
          << dump();
    }
  }
  // The `width` cells from `col` on are all in colours `a`.
  void expect_attr(int row, int col, int width, std::uint8_t a,
                   std::source_location where = std::source_location::current()) const {
    for (int c = col; c < col + width; ++c) {
      const std::uint8_t got = read_screen().at(row, c).attr;
      if (got != a) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "row " << row << " column " << c << " has colours 0x" << std::hex << int(got)
            << ", expected 0x" << int(a) << "\n"
            << dump();
        return;
      }
    }
  }
  // Text and colours together.
  void expect_text(int row, int col, std::string_view want, std::uint8_t a,
                   std::source_location where = std::source_location::current()) const {
    expect_row(row, col, want, where);
    expect_attr(row, col, static_cast<int>(want.size()), a, where);
  }

 protected:
  virtual const host::Screen& read_screen() const = 0;
};

struct ScreenFixture : ScreenReaders {
  host::ManualClock clock;
  host::ScriptedTerminal term;
  host::Screen screen;

  explicit ScreenFixture(bool monochrome = false) : term(&clock, monochrome), screen(term, clock) {}

  // ---- the script ----------------------------------------------------------
  ScreenFixture& press(int k) {
    term.key(k);
    return *this;
  }
  ScreenFixture& press(std::initializer_list<int> ks) {
    for (int k : ks) term.key(k);
    return *this;
  }
  // Each byte one key, as typed.
  ScreenFixture& type(std::string_view text) {
    term.type(text);
    return *this;
  }
  // The user does nothing for so many hundredths of a second.
  ScreenFixture& wait(int hundredths) {
    term.pause(hundredths);
    return *this;
  }

  // Runs the code under test until it returns or waits for a key that the
  // script does not hold. True when it ran out of keys.
  bool run(const std::function<void()>& body) {
    try {
      body();
    } catch (const host::ScriptExhausted&) {
      return true;
    }
    return false;
  }

  // ---- reading the screen ----------------------------------------------------
  // A row (from a column on) without its trailing blanks.
  std::string row_text(int row, int col = 1) const {
    std::string s = screen.grid().text(row, col, host::kCols - col + 1);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  std::uint8_t attr_at(int row, int col) const { return screen.at(row, col).attr; }
  // Colours of a run of cells, when they all agree; -1 otherwise.
  int attr_of(int row, int col, int width) const {
    const int a = attr_at(row, col);
    for (int c = col + 1; c < col + width; ++c) {
      if (attr_at(row, c) != a) return -1;
    }
    return a;
  }
  int beeps() const { return term.beeps(); }
  host::Cursor cursor() const { return screen.cursor(); }
  const host::Grid& shown() const { return term.grid(); }

 protected:
  const host::Screen& read_screen() const override { return screen; }
};

}  // namespace cinetrove::test
