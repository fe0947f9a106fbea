// Scenario tests of the application shell: a whole runtime (see
// helpers/runtime_fixture.h) plus readers that say what the screen shows,
// a way to run a procedure until it returns, ends the program or runs out
// of keys, and writers for the help pages file and the help window texts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "data/layouts.h"
#include "helpers/runtime_fixture.h"
#include "host/keys.h"
#include "host/program_end.h"
#include "host/scripted_terminal.h"
#include "system/runtime.h"

namespace cinetrove::testing {

using host::attr;

// How a procedure under test ended.
enum class Ended { Returned, ProgramEnd, OutOfKeys };

struct HelpPage {
  std::string proc, label;
  std::string line1, line2 = "", line3 = "";
  int fg = 15, bg = 1;
  char select = ' ';
};

class ShellFixture : public RuntimeFixture {
 protected:
  explicit ShellFixture(bool monochrome = false) : RuntimeFixture(monochrome) {}

  Runtime& R() { return *rt; }

  // A new run on the same data directory and terminal: a fresh runtime
  // (its files closed), and a screen with no windows, alerts, key map or
  // idle procedure of the run before.
  void restart() {
    screen.clear_idle();  // it refers to the runtime about to go
    rt.reset();
    while (screen.depth() > 0) screen.close();
    screen.clear_alerts();
    for (int k : {key::ShiftEnter, key::CtrlSpace, key::F9, key::F10, key::F7, key::F2, key::F1,
                  key::Down}) {
      screen.key_map(k, k);
    }
    screen.clear_translation();
    screen.reset_colour();
    exit_code = -1;
    rt = std::make_unique<Runtime>(screen, store, doubles.services());
  }

  // Keys, chainable.
  ShellFixture& keys(std::initializer_list<int> ks) {
    for (int k : ks) term.key(k);
    return *this;
  }
  ShellFixture& text(std::string_view t) {
    term.type(t);
    return *this;
  }
  // The user does nothing for a moment: keys after a step that stuffs the
  // keyboard queue (Left or Right in a pull-down) must come after one.
  ShellFixture& wait(int hundredths = 1) {
    term.pause(hundredths);
    return *this;
  }

  // Runs the body; exit_code holds the code of a ProgramEnd.
  Ended run(const std::function<void()>& body) {
    try {
      body();
    } catch (const host::ProgramEnd& e) {
      exit_code = e.exit_code;
      return Ended::ProgramEnd;
    } catch (const host::ScriptExhausted&) {
      return Ended::OutOfKeys;
    }
    return Ended::Returned;
  }
  int exit_code = -1;

  // ---- the screen ----------------------------------------------------------
  std::string text_at(int row, int col, int width) const {
    return screen.grid().text(row, col, width);
  }
  std::uint8_t char_at(int row, int col) const { return screen.at(row, col).ch; }
  int beeps() const { return term.beeps(); }

  static char printable(unsigned char c) {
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
  std::string dump() const {
    std::string out;
    for (int r = 1; r <= host::kRows; ++r) {
      out += (r < 10 ? " " : "") + std::to_string(r) + " |";
      for (char c : screen.grid().text(r)) out.push_back(printable(static_cast<unsigned char>(c)));
      out += "|\n";
    }
    return out;
  }

  void expect_row(int row, int col, std::string_view want,
                  std::source_location where = std::source_location::current()) const {
    const std::string got = text_at(row, col, static_cast<int>(want.size()));
    if (got != want) {
      ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
          << "row " << row << " at column " << col << " reads \"" << got << "\", expected \""
          << want << "\"\n"
          << dump();
    }
  }
  void expect_attr(int row, int col, int width, std::uint8_t a,
                   std::source_location where = std::source_location::current()) const {
    for (int c = col; c < col + width; ++c) {
      if (attr_at(row, c) != a) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "row " << row << " column " << c << " has colours 0x" << std::hex
            << int(attr_at(row, c)) << ", expected 0x" << int(a) << "\n"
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

  // ---- data files ----------------------------------------------------------
  // Writes the help pages file (HELP.DAT) with these pages, from scratch.
  // The help record buffer is cleared afterwards, as it is at start-up.
  void write_help_pages(const std::vector<HelpPage>& pages) {
    auto& file = rt->files.help();
    auto& SRH = rt->files.SRH;
    ASSERT_TRUE(file.create().good()) << file.last().text;
    for (const auto& p : pages) {
      SRH.clear();
      SRH.PROCNAME = p.proc;
      SRH.LABELNAME = p.label;
      SRH.COLORFG = static_cast<std::uint8_t>(p.fg);
      SRH.COLORBG = static_cast<std::uint8_t>(p.bg);
      SRH.LINE1 = p.line1;
      SRH.LINE2 = p.line2;
      SRH.LINE3 = p.line3;
      SRH.SELECT = std::string(1, p.select);
      ASSERT_TRUE(file.add().good()) << file.last().text;
    }
    file.close();
    SRH.clear();
  }

  // Writes the help window texts (CINETRV.HLP).
  void write_help_text(const std::string& text) {
    std::ofstream(dir / "CINETRV.HLP", std::ios::binary) << text;
  }

  bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
};

}  // namespace cinetrove::testing
