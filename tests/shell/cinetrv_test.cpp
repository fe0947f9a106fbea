// The main procedure: the first and later runs in a data directory, how the
// program ends, the key map it sets, the main screen as it is drawn, and
// the monochrome translation.
#include "shell/cinetrv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "helpers/shell_fixture.h"

namespace cinetrove::testing {
namespace {

class MainTest : public ShellFixture {
 protected:
  explicit MainTest(bool monochrome = false) : ShellFixture(monochrome) {}
  Ended start() {
    return run([&] { shell::CINETRV(R()); });
  }

  // Opens CONFIG afresh (outside any run) and reads what it holds.
  struct Config {
    std::int64_t records = -1;
    std::string page_program, print_loc, heading;
  };
  Config read_config() {
    restart();
    auto& f = R().files.config();
    Config c;
    if (!f.open().good()) return c;
    c.records = f.records();
    if (f.get_no(1).good()) {
      c.page_program = R().files.CFG.SESTFILEPATH.str();
      c.print_loc = R().files.CFG.SDEFPRINTLOC.str();
      c.heading = R().files.CFG.SDEFHEADER.str();
    }
    f.close();
    return c;
  }
  std::vector<std::string> files_in_dir() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      out.push_back(e.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

std::string padded(std::string_view s, std::size_t n) {
  std::string out(s);
  out.resize(n, ' ');
  return out;
}

// ---- runs in a data directory -------------------------------------------------

TEST_F(MainTest, FirstRunCreatesTheHelpFileAndConfigWithOneRecordOfDefaults) {
  keys({key::Esc});
  ASSERT_EQ(start(), Ended::Returned) << dump();
  // Only the help pages file and CONFIG were needed.
  EXPECT_EQ(files_in_dir(), (std::vector<std::string>{"CONFIG.DAT", "HELP.DAT"}));
  EXPECT_EQ(R().files.CFG.SESTFILEPATH, "PAGE");
  EXPECT_EQ(R().files.CFG.SDEFHEADER,
            "Enter the usual heading you want printed on your reports here.");

  const Config c = read_config();
  EXPECT_EQ(c.records, 1);
  EXPECT_EQ(c.page_program, padded("PAGE", 30));
  EXPECT_EQ(c.print_loc, " ");
  EXPECT_EQ(c.heading,
            padded("Enter the usual heading you want printed on your reports here.", 65));
}

TEST_F(MainTest, ALaterRunReadsTheExistingSettingsAndAddsNothing) {
  keys({key::Esc});
  ASSERT_EQ(start(), Ended::Returned);
  // The user changed the settings in between.
  restart();
  auto& f = R().files.config();
  ASSERT_TRUE(f.open().good());
  ASSERT_TRUE(f.get_no(1).good());
  R().files.CFG.SESTFILEPATH = "LESS";
  R().files.CFG.SDEFHEADER = "My tapes";
  ASSERT_TRUE(f.put().good());
  f.close();

  for (int run_no = 2; run_no <= 3; ++run_no) {
    SCOPED_TRACE(run_no);
    restart();
    keys({key::Esc});
    ASSERT_EQ(start(), Ended::Returned);
    EXPECT_EQ(R().files.CFG.SESTFILEPATH, "LESS") << "the record is read into the buffer";
    EXPECT_EQ(R().files.CFG.SDEFHEADER, "My tapes");
    const Config c = read_config();
    EXPECT_EQ(c.records, 1);
    EXPECT_EQ(c.page_program, padded("LESS", 30));
  }
}

TEST_F(MainTest, AnExistingHelpFileIsOpenedNotReplaced) {
  write_help_pages({{"MainMenu", "Choice1", "the films"}});
  keys({key::Esc});
  ASSERT_EQ(start(), Ended::Returned);
  restart();
  auto& f = R().files.help();
  ASSERT_TRUE(f.open().good());
  EXPECT_EQ(f.records(), 1);
}

TEST_F(MainTest, EscOrF7OnTheBarEndsNormally) {
  for (int k : {key::Esc, key::F7}) {
    SCOPED_TRACE(k);
    restart();
    keys({k});
    ASSERT_EQ(start(), Ended::Returned) << dump();
    EXPECT_TRUE(term.script_empty());
    // The bottom window and every menu screen are closed.
    EXPECT_EQ(screen.depth(), 0);
    // The file set is released: no activation is left; only the help
    // pages file, opened for the whole run, keeps its use.
    EXPECT_TRUE(R().cfm.T_CFM_Proc.empty());
    ASSERT_EQ(R().cfm.T_CFM_Use.size(), 1u);
    EXPECT_EQ(R().cfm.T_CFM_Use[0].FILENAME, "SRC_HELP");
    EXPECT_FALSE(R().files.config().is_open()) << "the main menu closed CONFIG as it left";
    EXPECT_EQ(R().MEM.PROCKIND, "Internal");
  }
}

TEST_F(MainTest, LeavingAfterWalkingThePullDownsStillEndsNormally) {
  keys({'u', key::Enter, key::Esc, 'r', key::Enter, key::F7, key::Right, key::Esc});
  ASSERT_EQ(start(), Ended::Returned) << dump();
  EXPECT_EQ(screen.depth(), 0);
  EXPECT_TRUE(R().cfm.T_CFM_Proc.empty());
}

TEST_F(MainTest, QuitEndsAtOnceWithoutTheClosingSteps) {
  keys({key::End, key::Enter, key::Enter});
  ASSERT_EQ(start(), Ended::ProgramEnd);
  EXPECT_EQ(exit_code, 1);
  // The bottom window was never closed, and the main menu still holds its
  // instance.
  EXPECT_GE(screen.depth(), 1);
  bool main_menu = false;
  for (const auto& p : R().cfm.T_CFM_Proc) main_menu = main_menu || p.NAME == "MAINMENU";
  EXPECT_TRUE(main_menu);
}

TEST_F(MainTest, StartUpSetsTheRunStateBeforeTheMenu) {
  ASSERT_EQ(start(), Ended::OutOfKeys);
  EXPECT_EQ(R().help_file, "CINETRV.HLP");
  EXPECT_EQ(R().store.lock_timeout(), 60);
  EXPECT_EQ(R().cfm.T_CFM_File.size(), 6u);
  EXPECT_TRUE(R().files.help().is_open());
  EXPECT_TRUE(R().files.config().is_open());
  for (auto* f :
       {&R().files.films(), &R().files.people(), &R().files.codes(), &R().files.sorts()}) {
    EXPECT_FALSE(f->is_open()) << f->name() << " is opened only when a procedure needs it";
  }
  EXPECT_EQ(R().MEM.PROCNAME, "MainMenu");
  EXPECT_EQ(R().MEM.PROCKIND, "SarnoMenu");
  EXPECT_FALSE(term.cursor().visible);
  EXPECT_TRUE(screen.idle_installed());
}

TEST_F(MainTest, AnOpenErrorOnConfigStopsWithTheDiskNameAndTheText) {
  std::ofstream(dir / "CONFIG.DAT") << "a text file where the settings should be\n";
  keys({key::Enter});
  ASSERT_EQ(start(), Ended::OutOfKeys);
  std::string msg = text_at(13, 17, 48);
  msg.erase(0, msg.find_first_not_of(' '));
  EXPECT_EQ(msg.rfind("CONFIG.DAT: ", 0), 0u) << dump();
  expect_row(15, 19, "Press Esc to quit program, Enter to continue");

  restart();
  keys({key::Enter, key::Esc});
  ASSERT_EQ(start(), Ended::ProgramEnd);
  EXPECT_EQ(exit_code, host::kStopBoxExit);
}

// ---- the key map -----------------------------------------------------------------

TEST_F(MainTest, TheKeyMapOfStartUpLastsForTheRestOfTheRun) {
  keys({key::Esc});
  ASSERT_EQ(start(), Ended::Returned);

  // An entry field on the same screen after the run.
  std::array<char, 10> var;
  struct Case {
    const char* name;
    std::vector<int> keys;
    int keycode;
    std::string value;
  };
  const std::vector<Case> cases = {
      {"F9 blanks the field as Ctrl-Home",
       {'a', 'b', 'c', key::Home, key::F9, key::Enter},
       key::Enter,
       ""},
      {"F10 blanks from the cursor as Ctrl-End",
       {'a', 'b', 'c', 'd', key::Home, key::Right, key::Right, key::F10, key::Enter},
       key::Enter,
       "ab"},
      {"Shift-Enter completes as Enter", {'x', key::ShiftEnter}, key::Enter, "x"},
      {"Ctrl-Space types character 255", {'y', key::CtrlSpace, key::Enter}, key::Enter, "y\xFF"},
      {"F2 is Ctrl-Enter", {'z', key::F2}, key::CtrlEnter, ""},
      {"F7 is the cancel code", {key::F7}, key::Cancel, ""},
      {"F1 is the help key", {key::F1}, key::Help, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    var.fill(' ');
    screen.open({.row = 5, .col = 5, .rows = 1, .cols = 20});
    screen.add_field(
        {.kind = host::FieldKind::Entry, .row = 1, .col = 1, .var = std::span<char>(var)});
    screen.clear_alerts();
    screen.alert(key::CtrlEnter);
    screen.alert(key::Cancel);
    screen.alert(key::Help);
    for (int k : c.keys) keys({k});
    ASSERT_EQ(run([&] { screen.accept(); }), Ended::Returned);
    EXPECT_EQ(screen.keycode(), c.keycode);
    EXPECT_EQ(std::string(var.data(), var.size()), padded(c.value, 10));
    screen.close();
  }
}

// ---- the main screen -----------------------------------------------------------

TEST_F(MainTest, TheMainScreenHasItsTitleBarBannerAndKeyLine) {
  ASSERT_EQ(start(), Ended::OutOfKeys);
  const std::uint8_t item = attr(14, 3), high = attr(1, 7), box = attr(1, 3);

  // A three-row box in blue on cyan with the title on its top border.
  expect_attr(1, 1, 29, box);
  EXPECT_EQ(char_at(1, 1), 0xDA);
  EXPECT_EQ(char_at(1, 80), 0xBF);
  EXPECT_EQ(char_at(3, 1), 0xC0);
  EXPECT_EQ(char_at(3, 80), 0xD9);
  expect_text(2, 1, "\xB3", box);
  expect_text(2, 80, "\xB3", box);
  expect_text(3, 2, std::string(78, '\xC4'), box);
  expect_text(1, 30, "Cinetrove   version 2.5", attr(15, 3));
  expect_text(1, 2, std::string(28, '\xC4'), box);

  // The bar items, the first highlighted.
  expect_text(2, 3, "Films", high);
  expect_text(2, 12, "Tapes", item);
  expect_text(2, 32, "Reports", item);
  expect_text(2, 54, "Utilities", item);
  expect_text(2, 75, "Quit", item);
  expect_row(2, 2, " Films    Tapes");
  expect_attr(2, 2, 1, item);

  // Rows 4 to 20: the banner over the pattern of codes 30 and 31 in blue
  // on black; row 21 is blank.
  int pattern = 0, letters = 0;
  for (int r = 4; r <= 20; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const host::Cell cell = screen.at(r, c);
      if (cell.ch == 30 || cell.ch == 31) {
        ++pattern;
        EXPECT_EQ(cell.attr, attr(1, 0)) << r << "," << c;
      } else {
        ++letters;
        EXPECT_EQ(cell.attr & 0xF0, 0) << "on black, " << r << "," << c;
      }
    }
  }
  EXPECT_GT(pattern, 0);
  EXPECT_GT(letters, 0);
  EXPECT_EQ(screen.at(4, 1).ch == 30 || screen.at(4, 1).ch == 31, true);

  // Row 22: the menu key line, bright white on cyan with the key names in
  // black.
  const std::uint8_t text = attr(15, 3), keyname = attr(0, 3);
  struct Piece {
    int col;
    std::string text;
    std::uint8_t attr;
  };
  const std::vector<Piece> line = {
      {2, "F1", keyname},
      {4, "=Help", text},
      {9, "\xB3", text},
      {11, "\x1B\x12\x1A", keyname},
      {15, "Home", keyname},
      {20, "End", keyname},
      {24, "to select then", text},
      {39, "Enter", keyname},
      {44, ", or press first letter", text},
      {68, "\xB3", text},
      {70, "Esc", keyname},
      {73, "=cancel", text},
  };
  for (const auto& p : line) {
    SCOPED_TRACE(p.text);
    expect_row(22, p.col, p.text);
    if (p.text != "\xB3") expect_attr(22, p.col, static_cast<int>(p.text.size()), p.attr);
  }
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(attr_at(22, c) & 0xF0, 0x30) << "column " << c;
  expect_row(22, 1, " ");
  expect_row(22, 80, " ");
  // Rows 23 to 25 hold the help area: with no pages, the notice.
  expect_row(24, 1, "\xB3   SarnoHelp page not found: (MainMenu/Choice1)");
}

// ---- monochrome -------------------------------------------------------------------

class MonochromeTest : public MainTest {
 protected:
  MonochromeTest() : MainTest(true) {}
};

TEST_F(MonochromeTest, BlueIsShownGreenAndGreenLightGreenOthersAsThemselves) {
  write_help_pages({{"MainMenu", "Choice1", "green text", "", "", 2, 0},
                    {"MainMenu", "Choice2", "blue text", "", "", 1, 7}});
  ASSERT_EQ(start(), Ended::OutOfKeys);
  EXPECT_TRUE(screen.translating());
  // The bar box in blue on cyan is shown green on cyan; the highlight, blue
  // on light grey, green on light grey; yellow on cyan stays.
  EXPECT_EQ(attr_at(1, 1), attr(2, 3));
  EXPECT_EQ(attr_at(2, 3), attr(2, 7));
  EXPECT_EQ(attr_at(2, 12), attr(14, 3));
  EXPECT_EQ(attr_at(1, 30), attr(15, 3));
  // The pattern in blue on black is shown green on black.
  EXPECT_EQ(attr_at(4, 1), attr(2, 0));
  // A help page in green on black is shown light green.
  expect_attr(23, 1, 80, attr(10, 0));
  expect_row(23, 1, "green text");

  restart();
  keys({key::Right});
  ASSERT_EQ(start(), Ended::OutOfKeys);
  expect_attr(23, 1, 80, attr(2, 7));
  EXPECT_EQ(attr_at(2, 12), attr(2, 7));
}

TEST_F(MainTest, AColourTerminalShowsColoursUnchanged) {
  write_help_pages({{"MainMenu", "Choice1", "green text", "", "", 2, 0}});
  ASSERT_EQ(start(), Ended::OutOfKeys);
  EXPECT_FALSE(screen.translating());
  EXPECT_EQ(attr_at(1, 1), attr(1, 3));
  EXPECT_EQ(attr_at(4, 1), attr(1, 0));
  expect_attr(23, 1, 80, attr(2, 0));
}

TEST(MonochromeTable, MapsBlueAndGreenOnly) {
  const auto t = shell::monochrome_table();
  for (int i = 0; i < 32; ++i) {
    const int want = i == 1 ? 2 : i == 2 ? 10 : i;
    EXPECT_EQ(t[i], want) << i;
  }
}

}  // namespace
}  // namespace cinetrove::testing
