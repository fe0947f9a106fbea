// The menus as a person walks them, through the main procedure (so that the
// start-up key map is in force): the bar, the pull-downs with their boxes
// and shadows, first-letter moves, Left and Right from one pull-down to the
// next, the keys that leave, F1 and F2, and the help area following the
// highlight.
#include "shell/menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/shell_fixture.h"
#include "reports/report_menu.h"
#include "shell/cinetrv.h"
#include "system/dialogs.h"

namespace cinetrove::testing {
namespace {

constexpr std::uint8_t kItem = attr(14, 3), kHigh = attr(1, 7), kBox = attr(1, 3),
                       kShadow = attr(8, 0);

const std::vector<std::string> kUtilities = {
    "Film Categories",  "Recording Sources", "Performers",     "Default Values",
    "Sort Film Titles", "Sort Performers",   "Sort Codes File"};
const std::vector<std::string> kReports = {"Title List", "Tape List", "Category List",
                                           "Description List"};

struct PullDown {
  const char* title;
  int bar_col;
  int box_row, box_col, box_rows, box_cols;  // the box, without its shadow
  std::vector<std::string> items;
};
const PullDown kPrnt{"Reports", 32, 3, 31, 6, 18, kReports};
const PullDown kUtil{"Utilities", 54, 3, 53, 9, 19, kUtilities};
const PullDown kOut{"Quit", 75, 3, 74, 3, 6, {"Quit"}};

class MenuWalkTest : public ShellFixture {
 protected:
  Ended start() {
    return run([&] { shell::CINETRV(R()); });
  }

  // The pull-down whose box is up now, by its title on the bar; nullptr
  // when none is.
  const PullDown* open_pull_down() const {
    for (const PullDown* p : {&kPrnt, &kUtil, &kOut}) {
      if (char_at(p->box_row, p->box_col) == 0xDA &&
          text_at(p->box_row + 1, p->box_col + 1, 4) == std::string(p->items[0]).substr(0, 4)) {
        return p;
      }
    }
    return nullptr;
  }
  // The item of a pull-down shown highlighted (0: none).
  int highlighted(const PullDown& p) const {
    int found = 0;
    for (std::size_t i = 0; i < p.items.size(); ++i) {
      if (attr_at(p.box_row + 1 + static_cast<int>(i), p.box_col + 1) == kHigh) {
        if (found) return -1;
        found = static_cast<int>(i) + 1;
      }
    }
    return found;
  }
  // The bar item shown highlighted (0: none).
  int bar_highlight() const {
    const int cols[] = {3, 12, 32, 54, 75};
    int found = 0;
    for (int i = 0; i < 5; ++i) {
      if (attr_at(2, cols[i]) == kHigh) {
        if (found) return -1;
        found = i + 1;
      }
    }
    return found;
  }
  bool has_proc(std::string_view name) const {
    for (const auto& p : rt->cfm.T_CFM_Proc) {
      if (p.NAME == name) return true;
    }
    return false;
  }
  void expect_pull_down(const PullDown& p, const host::Grid& under) {
    SCOPED_TRACE(p.title);
    // The bar item repainted as the highlighted title.
    expect_text(2, p.bar_col, p.title, kHigh);
    // A single-line box in blue on cyan.
    const int top = p.box_row, left = p.box_col;
    const int bottom = top + p.box_rows - 1, right = left + p.box_cols - 1;
    expect_text(top, left, "\xDA" + std::string(p.box_cols - 2, '\xC4') + "\xBF", kBox);
    expect_text(bottom, left, "\xC0" + std::string(p.box_cols - 2, '\xC4') + "\xD9", kBox);
    for (int r = top + 1; r < bottom; ++r) {
      expect_text(r, left, "\xB3", kBox);
      expect_text(r, right, "\xB3", kBox);
    }
    // The items one column inside the box, one per row, padded to its width.
    for (std::size_t i = 0; i < p.items.size(); ++i) {
      std::string item = p.items[i];
      item.resize(p.box_cols - 2, ' ');
      expect_row(top + 1 + static_cast<int>(i), left + 1, item);
      if (i > 0) expect_attr(top + 1 + static_cast<int>(i), left + 1, p.box_cols - 2, kItem);
    }
    // The shadow: dark grey along the right and bottom edges, over what
    // was beneath (its characters stay).
    for (int r = top + 1; r <= bottom + 1; ++r) {
      EXPECT_EQ(attr_at(r, right + 1), kShadow) << "right shadow, row " << r;
      EXPECT_EQ(char_at(r, right + 1), under.at(r, right + 1).ch) << "row " << r;
    }
    for (int c = left + 1; c <= right + 1; ++c) {
      EXPECT_EQ(attr_at(bottom + 1, c), kShadow) << "bottom shadow, column " << c;
      EXPECT_EQ(char_at(bottom + 1, c), under.at(bottom + 1, c).ch) << "column " << c;
    }
    // Beyond the shadow nothing changed.
    EXPECT_EQ(screen.at(top, right + 1), under.at(top, right + 1));
    EXPECT_EQ(screen.at(bottom + 2, left + 1), under.at(bottom + 2, left + 1));
    EXPECT_EQ(screen.at(bottom + 1, left), under.at(bottom + 1, left));
  }
};

// ---- the bar and its pull-downs --------------------------------------------------

TEST_F(MenuWalkTest, EachPullDownOpensBelowItsTitleWithItsBoxAndShadow) {
  ASSERT_EQ(start(), Ended::OutOfKeys);
  const host::Grid main_screen = screen.grid();

  const std::vector<std::pair<std::vector<int>, const PullDown*>> cases = {
      {{key::Right, key::Right, key::Enter}, &kPrnt},
      {{'u', key::Enter}, &kUtil},
      {{key::End, key::Enter}, &kOut},
  };
  for (const auto& [ks, p] : cases) {
    SCOPED_TRACE(p->title);
    restart();
    for (int k : ks) keys({k});
    ASSERT_EQ(start(), Ended::OutOfKeys);
    EXPECT_EQ(open_pull_down(), p) << dump();
    expect_pull_down(*p, main_screen);
    EXPECT_EQ(highlighted(*p), 1);
    expect_attr(p->box_row + 1, p->box_col + 1, p->box_cols - 2, kHigh);
    // The menu key line is still on row 22.
    expect_row(22, 24, "to select then");
  }
}

TEST_F(MenuWalkTest, DownOnTheBarOpensThePullDownAndInsideItMovesTheHighlight) {
  keys({key::Right, key::Right, key::Down});
  ASSERT_EQ(start(), Ended::OutOfKeys);
  EXPECT_EQ(open_pull_down(), &kPrnt) << dump();
  EXPECT_EQ(highlighted(kPrnt), 1);

  restart();
  keys({'r', key::Down, key::Down, key::Down});
  ASSERT_EQ(start(), Ended::OutOfKeys);
  EXPECT_EQ(open_pull_down(), &kPrnt) << dump();
  EXPECT_EQ(highlighted(kPrnt), 3) << dump();
  EXPECT_EQ(beeps(), 0);
}

struct WalkCase {
  const char* name;
  std::vector<int> keys;  // inside the Utilities pull-down
  int highlight;
  int beeps;
};

TEST_F(MenuWalkTest, FirstLettersWalkTheUtilitiesWithoutRunningAnything) {
  const std::vector<WalkCase> cases = {
      {"p", {'p'}, 3, 0},
      {"p s", {'p', 's'}, 5, 0},
      {"p s s", {'p', 's', 's'}, 6, 0},
      {"p s s s", {'p', 's', 's', 's'}, 7, 0},
      {"p s s s s", {'p', 's', 's', 's', 's'}, 5, 0},
      {"upper case", {'P', 'S'}, 5, 0},
      {"r f d", {'r', 'f', 'd'}, 4, 0},
      {"a letter that begins no item beeps", {'p', 'z'}, 3, 1},
      {"a digit beeps", {'9'}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    const int beeps_before = beeps();
    keys({'u', key::Enter});
    for (int k : c.keys) keys({k});
    ASSERT_EQ(start(), Ended::OutOfKeys);
    EXPECT_EQ(open_pull_down(), &kUtil) << dump();
    EXPECT_EQ(highlighted(kUtil), c.highlight) << dump();
    EXPECT_EQ(beeps() - beeps_before, c.beeps);
    // Nothing was called: the screens are the bottom window, the bar with
    // its key line and the pull-down with its key line.
    EXPECT_EQ(screen.depth(), 5);
  }
}

TEST_F(MenuWalkTest, UpAsTheFirstKeyEndsTheAcceptWithNoChoiceAndTheMenuIsAcceptedAgain) {
  // In a pull-down: the first Up is alerted and calls nothing, so the
  // highlight stays on the first item; the second Up moves it.
  keys({'u', key::Enter, key::Up});
  ASSERT_EQ(start(), Ended::OutOfKeys);
  EXPECT_EQ(open_pull_down(), &kUtil);
  EXPECT_EQ(highlighted(kUtil), 1) << dump();
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(screen.depth(), 5);

  restart();
  keys({'u', key::Enter, key::Up, key::Up});
  ASSERT_EQ(start(), Ended::OutOfKeys);
  EXPECT_EQ(highlighted(kUtil), 7) << dump();

  // On the bar: nothing is opened and the bar is accepted again.
  restart();
  keys({key::Up});
  ASSERT_EQ(start(), Ended::OutOfKeys);
  EXPECT_EQ(open_pull_down(), nullptr);
  EXPECT_EQ(bar_highlight(), 1);
  EXPECT_EQ(screen.depth(), 3);
}

TEST_F(MenuWalkTest, LeftAndRightWalkFromUtilitiesToTheNeighbouringPullDowns) {
  struct Case {
    int key;
    const PullDown* opens;
    int bar;
  };
  for (const Case c : {Case{key::Left, &kPrnt, 3}, Case{key::Right, &kOut, 5}}) {
    SCOPED_TRACE(c.opens->title);
    restart();
    keys({'u', key::Enter, c.key});
    wait();
    ASSERT_EQ(start(), Ended::OutOfKeys);
    EXPECT_EQ(open_pull_down(), c.opens) << dump();
    EXPECT_EQ(screen.depth(), 5) << "the Utilities screens are closed";
    // The Utilities box is gone from the screen.
    EXPECT_EQ(text_at(4, 54, 15).find("Film Categories"), std::string::npos) << dump();
    EXPECT_EQ(attr_at(2, 54), kItem) << "the bar item Utilities is no longer highlighted";
    // Leaving with an arrow does not release the instance number.
    EXPECT_TRUE(has_proc("UTILMENU"));
  }
}

TEST_F(MenuWalkTest, LeftAndRightChainAcrossThePullDowns) {
  // Utilities -> Reports -> Utilities -> Quit.
  keys({'u', key::Enter, key::Left});
  wait();
  keys({key::Right});
  wait();
  keys({key::Right});
  wait();
  ASSERT_EQ(start(), Ended::OutOfKeys);
  EXPECT_EQ(open_pull_down(), &kOut) << dump();
  EXPECT_EQ(bar_highlight(), 5);
}

TEST_F(MenuWalkTest, EscOrF7InAPullDownGoesBackToTheBar) {
  for (int k : {key::Esc, key::F7}) {
    SCOPED_TRACE(k);
    restart();
    keys({'u', key::Enter, key::Down, k});
    ASSERT_EQ(start(), Ended::OutOfKeys);
    EXPECT_EQ(open_pull_down(), nullptr) << dump();
    EXPECT_EQ(screen.depth(), 3);
    EXPECT_EQ(bar_highlight(), 4) << "the highlight is back on the item that called";
    EXPECT_FALSE(has_proc("UTILMENU")) << "leaving with Esc or F7 releases the instance";
    EXPECT_TRUE(has_proc("MAINMENU"));
  }
}

TEST_F(MenuWalkTest, EnterOrF2OnQuitEndsTheProgramWithExitCode1) {
  const std::vector<std::vector<int>> cases = {
      {key::End, key::Enter, key::Enter},
      {'q', key::Down, key::Enter},
      {key::Left, key::F2, key::F2},
      {'u', key::Enter, key::Right},  // then Enter below, after the walk
  };
  for (const auto& ks : cases) {
    SCOPED_TRACE(::testing::PrintToString(ks));
    restart();
    for (int k : ks) keys({k});
    if (ks.back() == key::Right) {
      wait();
      keys({key::Enter});
    }
    exit_code = -1;
    ASSERT_EQ(start(), Ended::ProgramEnd) << dump();
    EXPECT_EQ(exit_code, 1);
    EXPECT_TRUE(term.script_empty());
  }
}

// In the Quit pull-down (one item) Down and Up move the highlight and
// never choose; Tab chooses nothing anywhere. Only Enter or F2 quits.
TEST_F(MenuWalkTest, DownUpAndTabInTheQuitPullDownNeverEndTheProgram) {
  const std::vector<std::vector<int>> cases = {
      {key::End, key::Enter, key::Down},
      {key::End, key::Enter, key::Up},
      {key::End, key::Enter, key::Down, key::Down, key::Up},
      {key::End, key::Enter, key::Tab},
      {key::End, key::Tab},
  };
  for (const auto& ks : cases) {
    SCOPED_TRACE(::testing::PrintToString(ks));
    restart();
    for (int k : ks) keys({k});
    exit_code = -1;
    ASSERT_EQ(start(), Ended::OutOfKeys) << dump();
    EXPECT_EQ(exit_code, -1);
  }
  restart();
  keys({key::End, key::Enter, key::Down, key::Tab, key::Enter});
  exit_code = -1;
  ASSERT_EQ(start(), Ended::ProgramEnd) << dump();
  EXPECT_EQ(exit_code, 1);
}

TEST_F(MenuWalkTest, F2ChoosesTheHighlightedBarItem) {
  keys({key::Right, key::Right, key::F2});
  ASSERT_EQ(start(), Ended::OutOfKeys);
  EXPECT_EQ(open_pull_down(), &kPrnt) << dump();
}

TEST_F(MenuWalkTest, ALetterOnTheBarMovesTheHighlightWithoutChoosing) {
  keys({'u'});
  ASSERT_EQ(start(), Ended::OutOfKeys);
  EXPECT_EQ(bar_highlight(), 4);
  EXPECT_EQ(open_pull_down(), nullptr);
  restart();
  keys({'x'});
  ASSERT_EQ(start(), Ended::OutOfKeys);
  EXPECT_EQ(bar_highlight(), 1);
  EXPECT_EQ(beeps(), 1);
}

// ---- F1: the help window ----------------------------------------------------------

TEST_F(MenuWalkTest, F1OpensTheHelpWindowForTheMenuAndEscGoesBackToIt) {
  write_help_text("@topic MainMenu\nTHE MAIN MENU\n@topic UtilMenu\nTHE UTILITIES MENU\n");
  keys({key::F1});
  ASSERT_EQ(start(), Ended::OutOfKeys);
  EXPECT_NE(text_at(5, 7, 67).find("THE MAIN MENU"), std::string::npos) << dump();
  expect_row(22, 30, "Press");

  restart();
  keys({key::F1, key::Esc, key::Right});
  ASSERT_EQ(start(), Ended::OutOfKeys);
  EXPECT_EQ(text_at(5, 7, 67).find("THE MAIN MENU"), std::string::npos) << dump();
  EXPECT_EQ(bar_highlight(), 2) << "the bar is accepted again";
  expect_row(22, 24, "to select then");

  restart();
  keys({'u', key::Enter, key::F1});
  ASSERT_EQ(start(), Ended::OutOfKeys);
  EXPECT_NE(text_at(5, 7, 67).find("THE UTILITIES MENU"), std::string::npos) << dump();

  restart();
  keys({'u', key::Enter, key::F1, key::Esc, 's'});
  ASSERT_EQ(start(), Ended::OutOfKeys);
  EXPECT_EQ(open_pull_down(), &kUtil) << dump();
  EXPECT_EQ(highlighted(kUtil), 5);
  EXPECT_EQ(screen.depth(), 5);
}

// ---- the help area follows the highlight ------------------------------------------

class MenuHelpTest : public MenuWalkTest {
 protected:
  MenuHelpTest() {
    std::vector<HelpPage> pages;
    for (int i = 1; i <= 5; ++i) {
      pages.push_back({"MainMenu", "Choice" + std::to_string(i), "bar item " + std::to_string(i),
                       "second line", "third line", 15, 1});
    }
    for (int i : {1, 2, 4, 5, 6, 7}) {  // no page for Choice3
      pages.push_back(
          {"UtilMenu", "Choice" + std::to_string(i), "utilities item " + std::to_string(i)});
    }
    pages.push_back({"PrntMenu", "Choice2", "the tape list"});
    write_help_pages(pages);
  }
};

TEST_F(MenuHelpTest, TheHelpAreaShowsThePageOfTheHighlightedItem) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::string row23;
  };
  const std::vector<Case> cases = {
      {"at the start", {}, "bar item 1"},
      {"Right", {key::Right}, "bar item 2"},
      {"Right Right", {key::Right, key::Right}, "bar item 3"},
      {"End", {key::End}, "bar item 5"},
      {"a letter", {'u'}, "bar item 4"},
      {"Home after End", {key::End, key::Home}, "bar item 1"},
      {"in a pull-down", {'u', key::Enter}, "utilities item 1"},
      {"moving in a pull-down",
       {'u', key::Enter, key::Down, key::Down, key::Down},
       "utilities item 4"},
      {"letters in a pull-down", {'u', key::Enter, 's', 's'}, "utilities item 6"},
      {"another pull-down", {'r', key::Enter, key::Down}, "the tape list"},
      {"back on the bar after a pull-down", {'u', key::Enter, key::Esc, key::Left}, "bar item 3"},
      {"after the help window", {key::Right, key::F1, key::Esc, key::End}, "bar item 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    for (int k : c.keys) keys({k});
    ASSERT_EQ(start(), Ended::OutOfKeys);
    std::string want = c.row23;
    want.resize(80, ' ');
    expect_row(23, 1, want);
    expect_attr(23, 1, 80, attr(15, 1));
  }
  // The second and third lines of a page.
  expect_row(24, 1, "second line ");
  expect_row(25, 1, "third line ");
}

TEST_F(MenuHelpTest, AnItemWithoutAPageShowsTheNoticeNamingTheMenuAndTheChoice) {
  keys({'u', key::Enter, 'p'});
  ASSERT_EQ(start(), Ended::OutOfKeys);
  expect_row(24, 1, "\xB3   SarnoHelp page not found: (UtilMenu/Choice3)");
  expect_attr(23, 1, 77, attr(14, 0));
}

TEST_F(MenuHelpTest, AfterAFormHasRunTheHelpAreaFollowsTheMenuAgain) {
  // Default Values opens its form, which asks for pages of its own; Esc on
  // its first field leaves it.
  keys({'u', key::Enter, 'd', key::Enter, key::Esc, key::Down});
  ASSERT_EQ(start(), Ended::OutOfKeys);
  EXPECT_EQ(open_pull_down(), &kUtil) << dump();
  EXPECT_EQ(highlighted(kUtil), 5) << dump();
  expect_row(23, 1, "utilities item 5 ");
  EXPECT_TRUE(screen.idle_installed());
}

// ---- the report pop-up of the film lists ------------------------------------------

class ReportPopUpTest : public MenuWalkTest {
 protected:
  ReportPopUpTest() {
    // The start-up key map, as the film lists run under it.
    screen.key_map(key::F7, key::Cancel);
    screen.key_map(key::F2, key::CtrlEnter);
    screen.key_map(key::F1, key::Help);
    screen.fill(1, 1, 25, 80, '.', attr(7, 1));  // the calling list's screen
    R().help_file = "CINETRV.HLP";
  }
  Ended pop_up() {
    return run([&] { reports::RptMenu(R()); });
  }
  int highlighted() const {
    int found = 0;
    for (int i = 0; i < 4; ++i) {
      if (attr_at(7 + i, 42) == kHigh) found = found ? -1 : i + 1;
    }
    return found;
  }
};

TEST_F(ReportPopUpTest, OpensItsBoxWithShadowAtRow6Column41) {
  const host::Grid under = screen.grid();
  ASSERT_EQ(pop_up(), Ended::OutOfKeys);
  expect_text(6, 41, "\xDA" + std::string(16, '\xC4') + "\xBF", kBox);
  expect_text(11, 41, "\xC0" + std::string(16, '\xC4') + "\xD9", kBox);
  for (int i = 0; i < 4; ++i) {
    std::string item = kReports[i];
    item.resize(16, ' ');
    expect_text(7 + i, 42, item, i == 0 ? kHigh : kItem);
    expect_text(7 + i, 41, "\xB3", kBox);
    expect_text(7 + i, 58, "\xB3", kBox);
  }
  for (int r = 7; r <= 12; ++r) {
    EXPECT_EQ(attr_at(r, 59), kShadow) << r;
    EXPECT_EQ(char_at(r, 59), '.');
  }
  expect_attr(12, 42, 18, kShadow);
  EXPECT_EQ(screen.at(6, 59), under.at(6, 59));
  EXPECT_EQ(screen.at(12, 41), under.at(12, 41));
  EXPECT_EQ(screen.at(13, 42), under.at(13, 42));
  expect_row(22, 24, "to select then");
  expect_row(2, 32, "..........");  // no bar item is repainted
}

TEST_F(ReportPopUpTest, KeysMoveTheHighlightAndEscOrF7LeaveReleasingTheInstance) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int highlight;  // 0: the pop-up has gone
  };
  const std::vector<Case> cases = {
      {"a letter", {'c'}, 3},
      {"Down", {key::Down, key::Down}, 3},
      {"Up on the menu moves", {key::Up}, 4},
      {"End", {key::End}, 4},
      {"Esc leaves", {key::Down, key::Esc}, 0},
      {"F7 leaves", {key::F7}, 0},
      {"after the help window", {key::F1, key::Esc, 't'}, 2},
  };
  const host::Grid under = screen.grid();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    R().help_file = "CINETRV.HLP";
    screen.key_map(key::F7, key::Cancel);
    screen.key_map(key::F1, key::Help);
    for (int k : c.keys) keys({k});
    const Ended e = pop_up();
    if (c.highlight == 0) {
      ASSERT_EQ(e, Ended::Returned);
      EXPECT_TRUE(screen.grid() == under) << dump();
      EXPECT_EQ(screen.depth(), 0);
      EXPECT_FALSE(has_proc("RPTMENU"));
    } else {
      ASSERT_EQ(e, Ended::OutOfKeys);
      EXPECT_EQ(highlighted(), c.highlight) << dump();
      EXPECT_TRUE(has_proc("RPTMENU"));
    }
  }
}

TEST_F(ReportPopUpTest, HelpLinesAndTheHelpWindowAreItsOwn) {
  write_help_pages({{"RptMenu", "Choice2", "the tape list report"}});
  write_help_text("@topic RptMenu\nTHE REPORT MENU\n");
  ASSERT_TRUE(R().files.help().open().good());
  system::DISPLAY_ON(R());  // as start-up leaves it
  keys({key::Down});
  ASSERT_EQ(pop_up(), Ended::OutOfKeys);
  expect_row(23, 1, "the tape list report");
  EXPECT_EQ(R().MEM.PROCNAME, "RptMenu");
  EXPECT_EQ(R().MEM.PROCKIND, "SarnoMenu");

  restart();
  R().help_file = "CINETRV.HLP";
  screen.key_map(key::F1, key::Help);
  keys({key::F1});
  ASSERT_EQ(pop_up(), Ended::OutOfKeys);
  EXPECT_NE(text_at(5, 7, 67).find("THE REPORT MENU"), std::string::npos) << dump();
}

}  // namespace
}  // namespace cinetrove::testing
