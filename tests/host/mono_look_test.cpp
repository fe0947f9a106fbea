// A terminal without colours: every highlight the system draws must still
// differ from what it stands out against, through video attributes alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "films/film_list.h"
#include "films/form_look.h"
#include "helpers/screen_driver.h"
#include "host/ncurses_terminal.h"
#include "shell/cinetrv.h"

namespace cinetrove::test {
namespace {

using host::attr;
using host::mono_look;
using host::MonoLook;

std::string describe(const MonoLook& l) {
  std::string s;
  if (l.reverse) s += "reverse ";
  if (l.bold) s += "bold ";
  if (l.blank) s += "blank ";
  if (l.blink) s += "blink ";
  return s.empty() ? "normal" : s;
}

struct MonoLookTest : ::testing::Test, ScreenFixture {
  MonoLookTest() { screen.set_translation(shell::monochrome_table()); }
  // The look of a cell drawn in `a` on the monochrome screen (the grid
  // holds the translated colours, which is what the terminal is given).
  MonoLook drawn(std::uint8_t a) {
    screen.put(1, 1, "x", a);
    return mono_look(screen.at(1, 1).attr);
  }
};

TEST_F(MonoLookTest, EveryHighlightDiffersFromWhatItStandsOutAgainst) {
  struct Case {
    const char* what;
    std::uint8_t plain, highlight;
  };
  const Case cases[] = {
      {"the film lists' bar against their rows", films::film_colours::kList,
       films::film_colours::kBar},
      {"the film lists' bar against their frame", films::film_colours::kWindow,
       films::film_colours::kBar},
      {"a menu's highlighted item against the others", attr(14, 3), attr(1, 7)},
      {"the menu bar against the screen below it", attr(7, 0), attr(14, 3)},
      {"the field being edited against the other fields", films::look::kField,
       films::look::kEditing},
      {"an entry field against its form", films::look::kWindow, films::look::kField},
      {"the stop box against the screen behind it", attr(7, 0), attr(15, 4)},
      {"the stop box against a film list behind it", films::film_colours::kWindow, attr(15, 4)},
      {"the message box against the screen behind it", attr(7, 0), attr(14, 3)},
      {"the help window against the screen behind it", attr(7, 0), attr(15, 2)},
      {"a key name on the key line against its text", attr(15, 3), attr(0, 3)},
  };
  for (const Case& c : cases) {
    const MonoLook plain = drawn(c.plain), high = drawn(c.highlight);
    EXPECT_NE(plain, high) << c.what << ": both " << describe(plain);
  }
}

TEST(MonoLook, ReversesTheLightBackgroundsBoldsTheBrightForegrounds) {
  EXPECT_EQ(mono_look(attr(7, 0)), MonoLook{});
  EXPECT_EQ(mono_look(attr(15, 3)), (MonoLook{.reverse = true, .bold = true}));
  EXPECT_EQ(mono_look(attr(14, 2)), (MonoLook{.bold = true}));
  EXPECT_EQ(mono_look(attr(8, 0)), MonoLook{});  // dark grey is not bold
  EXPECT_EQ(mono_look(attr(1, 7)), (MonoLook{.reverse = true}));
  EXPECT_EQ(mono_look(attr(3, 3)), (MonoLook{.reverse = true, .blank = true}));
  EXPECT_EQ(mono_look(attr(15, 1) | host::kBlink), (MonoLook{.bold = true, .blink = true}));
}

}  // namespace
}  // namespace cinetrove::test
