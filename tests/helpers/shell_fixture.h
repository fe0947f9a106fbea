// Scenario tests of the application shell: a whole runtime (see
// helpers/runtime_fixture.h) plus the readers of helpers/screen_driver.h,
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
#include "helpers/screen_driver.h"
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

class ShellFixture : public RuntimeFixture, public test::ScreenReaders {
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
  // The readers of helpers/screen_driver.h (text_at, char_at, dump,
  // expect_row, expect_attr, expect_text); attr_at and row_text are the
  // runtime fixture's.
  using RuntimeFixture::attr_at;
  using RuntimeFixture::row_text;
  int beeps() const { return term.beeps(); }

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

 protected:
  const host::Screen& read_screen() const override { return screen; }
};

}  // namespace cinetrove::testing
