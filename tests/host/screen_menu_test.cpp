// Menu and choice fields under accept.
#include <gtest/gtest.h>

#include <vector>

#include "helpers/screen_driver.h"
#include "host/screen.h"

namespace cinetrove::test {
namespace {

using host::FieldDef;
using host::FieldKind;
using host::ItemDef;

// Checks how accept moves a highlight among the items of menu and choice fields, and what it
// stores when one is chosen. The highlight starts on the item equal to the variable, or on the
// first if none is. Keys then move it, and a completing key copies the item's text to the variable
// and its number to choice(). A key that merely ends the accept leaves the variable alone and sets
// choice() to 0, but the highlight can still be taken with update. The menu tests follow the
// highlight from key to key through an idle procedure that records choice().
constexpr std::uint8_t kItem = attr(14, 3), kHigh = attr(1, 7);

struct MenuTest : ::testing::Test, ScreenFixture {
  FixedText var{32};

  // A pull-down: one item per row from window row 2, in a window at row 3,
  // column 53.
  int column_menu(const std::vector<std::string>& texts) {
    // Item positions are relative to this window: window row 2 is screen row 4 and window column 2
    // is screen column 54, so item n appears on screen row 3 + n.
    screen.open({.row = 3, .col = 53, .rows = 10, .cols = 20, .fill = kItem});
    FieldDef f{.kind = FieldKind::Menu,
               .row = 2,
               .col = 2,
               .var = var.span(),
               .attr = kItem,
               .select_attr = kHigh};
    for (std::size_t i = 0; i < texts.size(); ++i) {
      f.items.push_back({texts[i], 2 + static_cast<int>(i), 2});
    }
    return screen.add_field(std::move(f));
  }
  // A bar on screen row 2.
  int bar_menu() {
    FieldDef f{.kind = FieldKind::Menu,
               .row = 2,
               .col = 3,
               .var = var.span(),
               .attr = kItem,
               .select_attr = kHigh};
    const char* texts[] = {"Films", "Tapes", "Reports", "Utilities", "Quit"};
    const int cols[] = {3, 12, 32, 54, 75};
    for (int i = 0; i < 5; ++i) f.items.push_back({texts[i], 2, cols[i]});
    return screen.add_field(std::move(f));
  }
  // The item numbers highlighted, as the idle procedure sees them before
  // each key.
  std::vector<int> seen;
  // At interval 0 the idle procedure runs before each key is taken. seen therefore gets one entry
  // per key, holding the highlight before that key acts; the effect of the last key must be
  // checked separately.
  void watch_choice() {
    screen.set_idle([this] { seen.push_back(screen.choice()); }, 0);
  }
  int highlighted_row() {
    // Item texts begin in column 54, so column 55 lies inside them. Zero means that no row is
    // highlighted.
    for (int r = 1; r <= host::kRows; ++r) {
      if (attr_at(r, 55) == kHigh) return r;
    }
    return 0;
  }
};

const std::vector<std::string> kUtilities = {
    "Film Categories",  "Recording Sources", "Performers",     "Default Values",
    "Sort Film Titles", "Sort Performers",   "Sort Codes File"};

// The highlight starts on 3, Performers. The four s keys go to 5, 6 and 7 and then wrap to 5,
// which is the 5 seen before q. The q finds nothing and stays, so Enter sees 5 too and chooses it.
TEST_F(MenuTest, FirstLettersWalkTheItemsWrappingAndNeverChoose) {
  var.set("Performers");
  column_menu(kUtilities);
  watch_choice();
  type("ssss").type("q").press(key::Enter);
  EXPECT_EQ(screen.accept(), key::Enter);
  EXPECT_EQ(seen, (std::vector<int>{3, 5, 6, 7, 5, 5}));
  EXPECT_EQ(beeps(), 1);  // nothing begins with q
  EXPECT_EQ(screen.choice(), 5);
  EXPECT_EQ(var.trimmed(), "Sort Film Titles");
  EXPECT_EQ(var.str().size(), 32u);
  EXPECT_EQ(highlighted_row(), 3 + 5);  // window row 6
  expect_attr(4, 54, 15, kItem);
}

// The variable is blank, so the highlight starts on item 1 although typing can't reach it. The
// three b keys go to Bravo, to bingo and back round to Bravo.
TEST_F(MenuTest, TypingIgnoresCaseAndPassesItemsThatBeginWithABlank) {
  column_menu({" Blank start", "Bravo", "Alpha", "bingo"});
  watch_choice();
  type("bBb").type(" ").press(key::Esc);
  screen.accept();
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 4, 2, 2}));
  EXPECT_EQ(beeps(), 1);  // the blank begins no item: items beginning with one are passed over
}

// The third Down wraps from 3 to 1 and the Up after it wraps back to 3. End then has nowhere to
// go, Home gives 1, and Up wraps to 3 again.
TEST_F(MenuTest, ArrowsMoveAColumnAndWrap) {
  column_menu({"One", "Two", "Three"});
  watch_choice();
  press({key::Down, key::Down, key::Down, key::Up, key::End, key::Home, key::Up, key::Left,
         key::Enter});
  EXPECT_EQ(screen.accept(), key::Enter);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1, 3, 3, 1, 3, 3}));
  EXPECT_EQ(beeps(), 1);  // Left has no use in a column
  EXPECT_EQ(screen.choice(), 3);
  EXPECT_EQ(var.trimmed(), "Three");
}

// One item alone has no neighbour to show whether it stands in a column or on a bar. It must count
// as a column: on a bar the first Down would choose it and end the accept, and seen would hold one
// entry instead of five.
TEST_F(MenuTest, AOneItemPullDownIsAColumnWhereArrowsAndTabNeverChoose) {
  column_menu({"Quit"});
  watch_choice();
  press({key::Down, key::Up, key::Tab, key::Down, key::Enter});
  EXPECT_EQ(screen.accept(), key::Enter);
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_EQ(beeps(), 1);  // Tab
  EXPECT_EQ(screen.choice(), 1);
}

TEST_F(MenuTest, TabNeverChoosesAMenuItem) {
  struct Case {
    const char* what;
    bool bar;
  } cases[] = {{"in a column", false}, {"on a bar", true}};
  for (const Case& c : cases) {
    ScreenFixture f;
    FixedText v(16);
    FieldDef def{.kind = FieldKind::Menu, .var = v.span()};
    for (int i = 0; i < 3; ++i) {
      // The bar puts the items on row 2 at columns 2, 6 and 10; the column puts them on rows 2 to
      // 4 at column 2.
      def.items.push_back(
          {std::string(1, static_cast<char>('A' + i)), c.bar ? 2 : 2 + i, c.bar ? 2 + 4 * i : 2});
    }
    f.screen.add_field(std::move(def));
    f.press(key::Tab);
    EXPECT_TRUE(f.run([&] { f.screen.accept(); })) << c.what;  // still waiting for a key
    EXPECT_EQ(f.beeps(), 1) << c.what;
    EXPECT_EQ(v.trimmed(), "") << c.what;
  }
}

// From Quit, the fifth item, Right wraps to 1 and goes on to 2, and Left returns to 1. Down
// chooses on a bar, and accept returns Down itself, not Enter.
TEST_F(MenuTest, ABarMovesWithLeftAndRightAndDownChooses) {
  var.set("Quit");
  bar_menu();
  watch_choice();
  press({key::Right, key::Right, key::Left, key::Up, key::Down});
  EXPECT_EQ(screen.accept(), key::Down);
  EXPECT_EQ(seen, (std::vector<int>{5, 1, 2, 1, 1}));
  EXPECT_EQ(beeps(), 1);  // Up, with no field before this one
  EXPECT_EQ(screen.choice(), 1);
  EXPECT_EQ(var.trimmed(), "Films");
  EXPECT_EQ(attr_of(2, 3, 5), kHigh);
  EXPECT_EQ(attr_of(2, 75, 4), kItem);
  EXPECT_FALSE(term.cursor().visible);
}

// The item texts have trailing blanks and the variable is padded to 32 cells, so the match must
// not depend on the number of blanks at the end.
TEST_F(MenuTest, TheHighlightStartsOnTheItemEqualToTheVariable) {
  column_menu({"Title List       ", "Tape List        ", "Category List    "});
  for (auto [value, expected] : std::vector<std::pair<const char*, int>>{
           {"Tape List", 2}, {"Category List", 3}, {"", 1}, {"Nothing like it", 1}}) {
    var.set(value);
    // Each value needs an empty record, since front() must be the highlight this accept started
    // on.
    seen.clear();
    watch_choice();
    press(key::Esc);
    screen.accept();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), expected) << value;
  }
}

// Right moves the highlight from Tapes to Reports before each ending key, so an accept that stored
// the highlight would be noticed. Up and Cancel end it because they are alerted; Esc does so
// without an alert.
TEST_F(MenuTest, AnAlertedKeyEndsTheAcceptWithChoiceZero) {
  var.set("Tapes");
  bar_menu();
  screen.alert(key::Up);
  screen.alert(key::Cancel);
  for (int k : {key::Up, key::Cancel, key::Esc}) {
    press({key::Right, k});
    EXPECT_EQ(screen.accept(), k);
    EXPECT_EQ(screen.choice(), 0);
    EXPECT_EQ(screen.field(), 1);
    EXPECT_EQ(var.trimmed(), "Tapes");
  }
}

TEST_F(MenuTest, UpdateTakesTheHighlightAndARunChoosesIt) {
  // The menus' F2: update from the screen, then complete at once.
  bar_menu();
  screen.alert(key::CtrlEnter);
  press({key::Right, key::Right, key::CtrlEnter});
  screen.accept();
  // choice() is 0 as nothing was chosen, yet screen_text still gives the highlighted item, and
  // that is what update stores. The run then finds Reports in the variable and completes with item
  // 3 without a key.
  EXPECT_EQ(screen.choice(), 0);
  EXPECT_EQ(screen.screen_text(1).substr(0, 8), "Reports ");
  screen.update();
  EXPECT_EQ(var.trimmed(), "Reports");
  screen.select(1);
  screen.select_all_following();
  EXPECT_EQ(screen.accept(), key::Enter);
  EXPECT_EQ(screen.choice(), 3);
  EXPECT_EQ(term.pending(), 0u);
}

TEST_F(MenuTest, DisplayMarksTheItemOfTheVariable) {
  var.set("Utilities");
  bar_menu();
  screen.display();
  EXPECT_EQ(attr_of(2, 54, 9), kHigh);
  EXPECT_EQ(attr_of(2, 3, 5), kItem);
  expect_row(2, 32, "Reports");
}

// ---- choice fields ------------------------------------------------------------

constexpr std::uint8_t kValue = attr(15, 5), kItems = attr(14, 5);

struct ChoiceTest : ::testing::Test, ScreenFixture {
  // Five cells hold the longest item, PG-13; shorter texts are stored padded with blanks.
  FixedText rating{5};
  // The rating choice of the film form: items on the field's row 7.
  int rating_field(int width = 0) {
    FieldDef f{.kind = FieldKind::Choice,
               .row = 7,
               .col = 51,
               .width = width,
               .var = rating.span(),
               .attr = kValue,
               .select_attr = kHigh,
               .item_attr = kItems};
    // Unlike the menu items above, these have rows counted from the field's own row, so row 1 is
    // screen row 7. The columns are used as given. With width 0 the value itself is not shown,
    // only the items.
    const char* texts[] = {"NR", "G", "PG", "PG-13", "R", "NC17", "X"};
    const int cols[] = {58, 61, 63, 66, 72, 74, 79};
    for (int i = 0; i < 7; ++i) f.items.push_back({texts[i], 1, cols[i]});
    return screen.add_field(std::move(f));
  }
};

TEST_F(ChoiceTest, ArrowsMoveTheHighlightAndEnterStoresItsText) {
  rating.set("PG");
  rating_field();
  screen.display();
  EXPECT_EQ(attr_of(7, 63, 2), kHigh);  // the stored value marked
  EXPECT_EQ(attr_of(7, 58, 2), kItems);
  expect_row(7, 58, "NR G PG PG-13 R NC17 X");
  press({key::Right, key::Right, key::Enter});
  EXPECT_EQ(screen.accept(), key::Enter);
  EXPECT_EQ(rating.str(), "R    ");
  EXPECT_EQ(screen.choice(), 5);
  EXPECT_EQ(attr_at(7, 72), kHigh);
  EXPECT_EQ(attr_of(7, 63, 2), kItems);
}

// The variable is emptied before each case, so the highlight starts on NR. Left and Up wrap from
// there to X, and Right wraps from X to NR.
TEST_F(ChoiceTest, EveryMovingKeyWraps) {
  struct Case {
    std::vector<int> keys;
    const char* stored;
  } cases[] = {
      {{key::Left}, "X    "}, {{key::End, key::Right}, "NR   "}, {{key::Down, key::Down}, "PG   "},
      {{key::Up}, "X    "},   {{key::End, key::Home}, "NR   "},  {{key::Right, key::Tab}, "G    "},
  };
  rating_field();
  for (const auto& c : cases) {
    rating.set("");
    screen.select(1);
    for (int k : c.keys) press(k);
    // Tab completes a choice field, though it never chooses a menu item. An Enter queued after it
    // would be left for the next case and complete that one too early.
    if (c.keys.back() != key::Tab) press(key::Enter);
    screen.accept();
    EXPECT_EQ(rating.str(), c.stored);
  }
}

// display marks an item only if it equals the variable, while accept needs a place to start and
// takes the first item.
TEST_F(ChoiceTest, ABlankValueMarksNothingAndTheAcceptStartsOnTheFirst) {
  rating_field();
  screen.display();
  for (int c : {58, 61, 63, 66, 72, 74, 79}) EXPECT_EQ(attr_at(7, c), kItems);
  screen.hide_cursor();
  EXPECT_TRUE(run([&] { screen.accept(); }));
  EXPECT_EQ(attr_of(7, 58, 2), kHigh);
  EXPECT_TRUE(term.cursor().visible);  // on the highlighted item
  EXPECT_EQ(term.cursor().col, 58);
  EXPECT_EQ(screen.choice(), 1);
}

// Two Rights go from G past PG to PG-13. The alerted Up leaves the mark there and the variable at
// G, so typed() is true until update stores the marked text. A later display moves the mark to the
// item of the new value.
TEST_F(ChoiceTest, AfterAnAlertedKeyTheMarkStaysWhereMovedForUpdate) {
  rating.set("G");
  rating_field();
  screen.display();
  screen.alert(key::Up);
  press({key::Right, key::Right, key::Up});
  EXPECT_EQ(screen.accept(), key::Up);
  EXPECT_EQ(screen.choice(), 0);
  EXPECT_TRUE(screen.typed());
  EXPECT_EQ(rating.str(), "G    ");
  EXPECT_EQ(attr_of(7, 66, 5), kHigh);
  EXPECT_EQ(screen.screen_text(1), "PG-13");
  screen.update();
  EXPECT_EQ(rating.str(), "PG-13");
  rating.set("NC17");
  screen.display();
  EXPECT_EQ(attr_of(7, 74, 4), kHigh);
  EXPECT_EQ(attr_of(7, 66, 5), kItems);
}

TEST_F(ChoiceTest, AWidthShowsTheValueAtTheFieldsPlace) {
  rating.set("CON");  // not one of the items: shown, nothing marked
  rating_field(4);
  screen.display();
  expect_row(7, 51, "CON ");
  EXPECT_EQ(attr_of(7, 51, 4), kValue);
  press({key::End, key::Enter});
  screen.accept();
  expect_row(7, 51, "X   ");
}

// No key is queued: the run completes with the item equal to the variable, here the fourth, and
// stores the same text again.
TEST_F(ChoiceTest, ARunStoresTheItemItsAcceptStartsOn) {
  rating.set("PG-13");
  rating_field();
  screen.select(1);
  screen.select_all_following();
  EXPECT_EQ(screen.accept(), key::Enter);
  EXPECT_EQ(rating.str(), "PG-13");
  EXPECT_EQ(screen.choice(), 4);
}

}  // namespace
}  // namespace cinetrove::test
