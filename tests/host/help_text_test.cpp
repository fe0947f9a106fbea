// The help window's topic file and its display: finding a topic, showing
// it in the window's text area, scrolling a long one, and saying inside the
// area when the file or the topic is missing.
#include "host/help_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "helpers/runtime_fixture.h"
#include "helpers/screen_driver.h"
#include "host/keys.h"

namespace cinetrove::test {
namespace {

using Lines = std::vector<std::string>;

TEST(HelpText, FindsTopicsWhateverTheirCaseAndBlanks) {
  const auto h = host::HelpText::parse(
      "text before any topic is no topic's\r\n"
      "@topic MainMenu\r\n"
      "THE MAIN MENU\r\n"
      "\r\n"
      "  indented line\r\n"
      "@topic   FilmTbl   \n"
      "Film list\n"
      "\n"
      "   \n"
      "@topic Empty\n"
      "@topic Last\n"
      "no newline at the end");
  EXPECT_EQ(h.topic("MainMenu"), (Lines{"THE MAIN MENU", "", "  indented line"}));
  EXPECT_EQ(h.topic("MAINMENU    "), h.topic("mainmenu"));
  // Blank lines at a topic's end are dropped.
  EXPECT_EQ(h.topic("filmtbl"), (Lines{"Film list"}));
  EXPECT_EQ(h.topic("Empty"), Lines{});
  EXPECT_EQ(h.topic("Last"), (Lines{"no newline at the end"}));
  EXPECT_EQ(h.topic("CODETBL"), std::nullopt);
  EXPECT_EQ(h.topic(""), std::nullopt);
}

TEST(HelpText, AFileThatCannotBeReadIsNone) {
  EXPECT_EQ(host::HelpText::load("/nonexistent/CINETRV.HLP"), std::nullopt);
}

// The help window's text area, as the help window places it.
constexpr host::HelpArea kArea{
    .row = 5, .col = 8, .rows = 15, .cols = 65, .scroll_col = 74, .attr = attr(15, 2)};

struct HelpTopicShow : ::testing::Test, ScreenFixture {
  std::filesystem::path dir = cinetrove::testing::fresh_temp_dir("hlp");
  std::string path = (dir / "CINETRV.HLP").string();
  ~HelpTopicShow() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // A topic of n numbered lines.
  void write_long(int n) {
    std::string text = "@topic FilmTbl\n";
    for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\n";
    write(text);
  }
  // Shows the topic; true when it returned (Esc), false when the keys ran
  // out with it still up.
  bool show(std::string_view topic) {
    return !run([&] { host::show_help_topic(screen, path, topic, kArea); });
  }
  std::string area_row(int i) const { return text_at(kArea.row + i, kArea.col, kArea.cols); }
  static std::string padded(std::string s) {
    s.resize(kArea.cols, ' ');
    return s;
  }
};

TEST_F(HelpTopicShow, ShowsTheTopicInTheAreaAndReturnsOnEsc) {
  screen.fill(1, 1, 25, 80, '.', attr(7, 0));
  write("@topic MainMenu\nTHE MAIN MENU\n\n" + std::string(70, 'w') + "\n@topic Other\nnot this\n");
  press(key::Esc);
  EXPECT_TRUE(show("MainMenu    "));
  EXPECT_EQ(area_row(0), padded("THE MAIN MENU"));
  EXPECT_EQ(area_row(1), padded(""));
  EXPECT_EQ(area_row(2), std::string(65, 'w')) << "a line is cut to the area's width";
  EXPECT_EQ(char_at(kArea.row + 2, kArea.col + 65), '.');
  for (int i = 3; i < kArea.rows; ++i) EXPECT_EQ(area_row(i), padded("")) << i;
  for (int i = 0; i < kArea.rows; ++i) EXPECT_EQ(attr_of(kArea.row + i, kArea.col, 65), kArea.attr);
  // Nothing outside the area is touched, and a short text shows no marks.
  EXPECT_EQ(char_at(kArea.row - 1, kArea.col), '.');
  EXPECT_EQ(char_at(kArea.row + kArea.rows, kArea.col), '.');
  EXPECT_EQ(char_at(kArea.row, kArea.scroll_col), '.');
  EXPECT_EQ(char_at(kArea.row + kArea.rows - 1, kArea.scroll_col), '.');
}

TEST_F(HelpTopicShow, SaysInTheAreaWhenTheTopicOrTheFileIsMissing) {
  write("@topic MainMenu\nTHE MAIN MENU\n");
  press(key::Esc);
  EXPECT_TRUE(show("CODETBL     "));
  EXPECT_EQ(area_row(0), padded("There is no help topic for CODETBL."));

  std::filesystem::remove(path);
  press(key::Esc);
  EXPECT_TRUE(show("MainMenu"));
  EXPECT_NE(area_row(0).find("No help is available"), std::string::npos) << dump();
  EXPECT_NE((area_row(0) + area_row(1)).find("CINETRV.HLP"), std::string::npos) << dump();

  write("@topic Bare\n");
  press(key::Esc);
  EXPECT_TRUE(show("Bare"));
  EXPECT_EQ(area_row(0), padded("The help topic Bare has no text."));
}

struct ScrollCase {
  const char* name;
  std::vector<int> keys;
  int first_line;  // the line shown on the area's top row
  const char* top_mark;
  const char* bottom_mark;
};

TEST_F(HelpTopicShow, ALongTopicScrollsWithTheMovingKeys) {
  write_long(40);  // 15 rows shown: the top row can show lines 1 to 26
  const std::vector<ScrollCase> cases = {
      {"at the start", {}, 1, "\xB0", "\x19"},
      {"Down", {key::Down}, 2, "\x18", "\x19"},
      {"Down, Down, Up", {key::Down, key::Down, key::Up}, 2, "\x18", "\x19"},
      {"Up at the start stays", {key::Up}, 1, "\xB0", "\x19"},
      {"PgDn", {key::PgDn}, 16, "\x18", "\x19"},
      {"PgDn twice stops at the end", {key::PgDn, key::PgDn}, 26, "\x18", "\xB0"},
      {"End", {key::End}, 26, "\x18", "\xB0"},
      {"End, Down stays", {key::End, key::Down}, 26, "\x18", "\xB0"},
      {"End, PgUp", {key::End, key::PgUp}, 11, "\x18", "\x19"},
      {"End, Home", {key::End, key::Home}, 1, "\xB0", "\x19"},
      {"Ctrl-PgDn, Ctrl-PgUp", {key::CtrlPgDn, key::CtrlPgUp}, 1, "\xB0", "\x19"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int k : c.keys) press(k);
    EXPECT_FALSE(show("FilmTbl"));  // still up when the keys run out
    EXPECT_EQ(area_row(0), padded("line " + std::to_string(c.first_line)));
    EXPECT_EQ(area_row(14), padded("line " + std::to_string(c.first_line + 14)));
    expect_row(kArea.row, kArea.scroll_col, c.top_mark);
    expect_row(kArea.row + kArea.rows - 1, kArea.scroll_col, c.bottom_mark);
  }
}

TEST_F(HelpTopicShow, OtherKeysBeepAndEscStillCloses) {
  write_long(3);
  press({'x', key::Enter, key::F7, key::Esc});
  EXPECT_TRUE(show("FilmTbl"));
  EXPECT_EQ(beeps(), 3);
}

TEST_F(HelpTopicShow, ATopicThatJustFillsTheAreaDoesNotScroll) {
  write_long(15);
  press({key::Down, key::End});
  EXPECT_FALSE(show("FilmTbl"));
  EXPECT_EQ(area_row(0), padded("line 1"));
  EXPECT_EQ(area_row(14), padded("line 15"));
  EXPECT_EQ(char_at(kArea.row, kArea.scroll_col), ' ');
}

TEST_F(HelpTopicShow, TheScrollMarksTakeTheColoursOfTheColumnTheyStandIn) {
  // The help window's light-shade column, in its frame colours.
  screen.fill(kArea.row, kArea.scroll_col, kArea.rows, 1, 0xB0, attr(7, 2));
  write_long(20);
  for (const auto& ks :
       std::vector<std::vector<int>>{{}, {key::Down}, {key::Down, key::Up}, {key::End}}) {
    SCOPED_TRACE(::testing::PrintToString(ks));
    for (int k : ks) press(k);
    EXPECT_FALSE(show("FilmTbl"));
    for (int r = kArea.row; r < kArea.row + kArea.rows; ++r) {
      EXPECT_EQ(attr_at(r, kArea.scroll_col), attr(7, 2)) << "row " << r;
    }
    EXPECT_EQ(char_at(kArea.row + 1, kArea.scroll_col), 0xB0);
  }
}

}  // namespace
}  // namespace cinetrove::test
