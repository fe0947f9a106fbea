// Windows and drawing on the screen's grid.
#include "host/screen.h"

#include <gtest/gtest.h>

#include "helpers/screen_driver.h"

namespace cinetrove::test {
namespace {

using host::Cell;
using host::Grid;

// Checks windows and drawing by comparing cells of the screen's grid. Many window tests first fill
// the grid with a pattern, keep a copy, open and draw, and then close and expect the copy back.
// Closing works on the window opened last, so nested windows come off in reverse order. Field and
// see-through positions are counted from the open window, but put and the cell checks use screen
// positions. Drawing changes the grid alone; the terminal sees it at a refresh or when a key is
// awaited.
struct ScreenTest : ::testing::Test, ScreenFixture {
  // Every cell different, so a restore that is off by one shows.
  void draw_pattern() {
    for (int r = 1; r <= host::kRows; ++r) {
      for (int c = 1; c <= host::kCols; ++c) {
        screen.set_cell(r, c,
                        Cell{static_cast<std::uint8_t>('A' + (r * 7 + c) % 26),
                             static_cast<std::uint8_t>((r + c) % 128)});
      }
    }
  }
};

// The first window covers rows 3 to 10 and columns 10 to 39, and the second overlaps its lower
// right part. Closing the second must therefore bring back the first window's cells, including its
// text, and not the pattern beneath both.
TEST_F(ScreenTest, NestedWindowsRestoreExactlyWhatTheyCoveredLastInFirstOut) {
  draw_pattern();
  const Grid before = screen.grid();
  screen.open({.row = 3, .col = 10, .rows = 8, .cols = 30, .fill = attr(14, 3)});
  EXPECT_EQ(attr_of(3, 10, 30), attr(14, 3));
  EXPECT_EQ(text_at(10, 10, 30), std::string(30, ' '));
  EXPECT_EQ(screen.at(3, 9), before.at(3, 9));  // just outside stays
  EXPECT_EQ(screen.at(11, 10), before.at(11, 10));
  screen.put(4, 12, "first");
  const Grid with_first = screen.grid();

  screen.open({.row = 6, .col = 25, .rows = 10, .cols = 40, .fill = attr(15, 1)});
  screen.put(7, 30, "second");
  EXPECT_EQ(screen.depth(), 2);
  EXPECT_EQ(screen.top_row(), 6);
  EXPECT_EQ(screen.left_col(), 25);

  screen.close();
  EXPECT_EQ(screen.grid(), with_first);
  screen.close();
  EXPECT_EQ(screen.grid(), before);
  EXPECT_EQ(screen.depth(), 0);
  EXPECT_EQ(screen.top_row(), 1);
  screen.close();  // nothing open: nothing happens
  EXPECT_EQ(screen.grid(), before);
}

// Without a fill, opening draws nothing, but the cells are still saved, so the text put there
// disappears on closing. Row 23 in the put is a screen row; the window has only four rows of its
// own.
TEST_F(ScreenTest, AWindowWithoutFillLeavesTheScreenBeneathVisible) {
  draw_pattern();
  const Grid before = screen.grid();
  screen.open({.row = 22, .col = 1, .rows = 4, .cols = 80});
  EXPECT_EQ(screen.grid(), before);
  screen.put(23, 1, "help area");
  screen.close();
  EXPECT_EQ(screen.grid(), before);
}

TEST_F(ScreenTest, AWindowReachingOffTheScreenSavesOnlyWhatIsOnIt) {
  draw_pattern();
  const Grid before = screen.grid();
  screen.open({.row = 20, .col = 70, .rows = 10, .cols = 20, .fill = attr(0, 7)});
  // The window would reach row 29 and column 89. On the screen it has rows 20 to 25 and the 11
  // columns from 70 to 80.
  EXPECT_EQ(attr_of(25, 70, 11), attr(0, 7));
  screen.put(25, 70, "cut at the right edge");  // past column 80 is dropped
  EXPECT_EQ(row_text(25, 70), "cut at the");
  screen.close();
  EXPECT_EQ(screen.grid(), before);
}

TEST_F(ScreenTest, AtCursorWindowsOpenBelowTheCursorAndStayOnTheScreen) {
  // The window opens on the row after the cursor, at the cursor's column, if it then ends by row
  // 21 and column 80. Otherwise it moves: 13 rows ending on row 21 start on 9, and 20 columns
  // ending on 80 start on 61. For 25 rows that would give -3, so the top is held at 1.
  struct Case {
    int cursor_row, cursor_col, rows, cols;
    int top, left;
  } cases[] = {
      {5, 18, 13, 27, 6, 18},   // the code list below a form field
      {20, 18, 13, 27, 9, 18},  // too low: moved up to end on row 21, above the help area
      {20, 2, 18, 25, 4, 2},    // the names list from the film form's last name row
      {14, 18, 1, 22, 15, 18},  // one line below the cursor fits as it stands
      {5, 70, 4, 20, 6, 61},    // too far right: moved left to end on column 80
      {25, 80, 25, 80, 1, 1},   // as large as the screen
  };
  for (const auto& c : cases) {
    draw_pattern();
    const Grid before = screen.grid();
    // An empty text draws nothing and only places the cursor, so the pattern stays as copied.
    screen.put(c.cursor_row, c.cursor_col, "");
    screen.open({.rows = c.rows, .cols = c.cols, .at_cursor = true, .fill = attr(1, 3)});
    EXPECT_EQ(screen.top_row(), c.top) << c.cursor_row << "," << c.cursor_col;
    EXPECT_EQ(screen.left_col(), c.left) << c.cursor_row << "," << c.cursor_col;
    EXPECT_EQ(attr_at(c.top, c.left), attr(1, 3));
    EXPECT_EQ(attr_at(c.top + c.rows - 1, c.left + c.cols - 1), attr(1, 3));
    // The neighbouring cell is compared only where there is one; a window at column 1 has nothing
    // to its left.
    if (c.left > 1) {
      EXPECT_EQ(screen.at(c.top, c.left - 1), before.at(c.top, c.left - 1));
    }
    if (c.top > 1) {
      EXPECT_EQ(screen.at(c.top - 1, c.left), before.at(c.top - 1, c.left));
    }
    screen.close();
    EXPECT_EQ(screen.grid(), before);
  }
}

TEST_F(ScreenTest, SeeThroughPutsBackTheCellsBeneath) {
  draw_pattern();
  const Grid before = screen.grid();
  screen.open({.row = 4, .col = 10, .rows = 13, .cols = 27, .fill = attr(1, 3)});
  // The arguments are a row and column within the window, then a height and width that default to
  // one cell. Row 1, column 1 is screen cell (4, 10), so 12 columns end at column 21, and window
  // column 27 is screen column 36.
  screen.see_through(1, 1, 13, 12);  // a transparent left part
  screen.see_through(1, 27);         // and one corner cell
  for (int r = 4; r <= 16; ++r) {
    for (int c = 10; c <= 21; ++c) EXPECT_EQ(screen.at(r, c), before.at(r, c)) << r << "," << c;
  }
  EXPECT_EQ(screen.at(4, 36), before.at(4, 36));
  EXPECT_EQ(attr_at(4, 22), attr(1, 3));
  EXPECT_EQ(attr_at(5, 36), attr(1, 3));
  // This asks for screen rows 15 to 19 and columns 29 to 48, while the window ends at row 16 and
  // column 36.
  screen.see_through(12, 20, 5, 20);  // reaching outside the window: only its own cells
  EXPECT_EQ(screen.at(17, 30), before.at(17, 30));
  screen.close();
  EXPECT_EQ(screen.grid(), before);
}

// Opening a window starts an empty field list with nothing selected, and closing it brings back
// the list and selection beneath. Fields are placed within their window: row 2, column 3 in a
// window at (10, 10) is screen cell (11, 12).
TEST_F(ScreenTest, EachWindowKeepsItsOwnFieldsAndSelection) {
  FixedText a(5, "base"), b(5, "top");
  screen.add_field({.row = 2, .col = 2, .var = a.span()});
  screen.select(1);
  screen.open({.row = 10, .col = 10, .rows = 3, .cols = 20, .fill = attr(7, 1)});
  EXPECT_EQ(screen.field_count(), 0);
  EXPECT_EQ(screen.current(), 0);
  screen.add_field({.kind = host::FieldKind::Display, .row = 2, .col = 3, .var = b.span()});
  screen.add_field({.row = 3, .col = 3, .var = b.span()});
  screen.display();
  expect_row(11, 12, "top  ");  // window-relative places
  expect_row(2, 2, "     ");    // the base field is not drawn by the window's display
  screen.close();
  EXPECT_EQ(screen.field_count(), 1);
  EXPECT_EQ(screen.current(), 1);
  screen.display();
  expect_row(2, 2, "base ");
}

TEST_F(ScreenTest, PutWritesInTheCurrentColoursAndMovesTheCursorAfterTheText) {
  screen.hide_cursor();
  screen.set_colour(14, 3);
  screen.put(5, 10, "Tapes");
  expect_row(5, 10, "Tapes");
  EXPECT_EQ(attr_of(5, 10, 5), attr(14, 3));
  EXPECT_EQ(cursor().row, 5);
  // Five letters from column 10 leave the cursor at column 15. Moving it does not make it visible
  // again.
  EXPECT_EQ(cursor().col, 15);
  EXPECT_FALSE(cursor().visible);
  screen.put(6, 18, "");  // an empty text only places the cursor
  EXPECT_EQ(cursor().row, 6);
  EXPECT_EQ(cursor().col, 18);
  screen.put(7, 1, "x", attr(0, 7));  // a given attribute, the current colours kept
  EXPECT_EQ(attr_at(7, 1), attr(0, 7));
  EXPECT_EQ(screen.colour(), attr(14, 3));
  // A foreground from 16 to 31 means the colour less 16, blinking.
  screen.set_colour(15 + 16, 4);  // a blinking foreground
  EXPECT_EQ(screen.colour(), attr(15, 4) | host::kBlink);
  screen.reset_colour();
  EXPECT_EQ(screen.colour(), 0x07);
}

TEST_F(ScreenTest, MonochromeTranslationShowsBlueAsGreenAndGreenAsLightGreen) {
  // The table is indexed by foreground colour, with 16 added when it blinks. It starts out mapping
  // each colour to itself, so only the changed entries have an effect. It is applied once: blue
  // becomes 2 and does not go on through entry 2 to 10.
  std::array<std::uint8_t, 32> table;
  for (int i = 0; i < 32; ++i) table[i] = static_cast<std::uint8_t>(i);
  table[1] = 2;
  table[2] = 10;
  screen.set_translation(table);
  EXPECT_TRUE(screen.translating());

  screen.put(1, 1, "blue", attr(1, 0));
  screen.put(2, 1, "green", attr(2, 0));
  screen.put(3, 1, "cyan", attr(3, 0));
  // The blinking foreground uses entry 17, which is unchanged, but the background uses entry 1 and
  // turns to 2. That is why the cell shows foreground 1 on background 2.
  screen.set_attr(attr(1, 1) | host::kBlink);  // blue on blue, blinking
  screen.put(4, 1, "b");
  screen.fill(5, 1, 1, 3, 0xB0, attr(2, 7));
  screen.paint(6, 1, 1, 2, attr(1, 7));
  screen.box(8, 1, 3, 5, attr(1, 3));
  screen.open({.row = 12, .col = 1, .rows = 2, .cols = 4, .fill = attr(7, 1)});
  EXPECT_EQ(attr_at(1, 1), attr(2, 0));
  EXPECT_EQ(attr_at(2, 1), attr(10, 0));
  EXPECT_EQ(attr_at(3, 1), attr(3, 0));
  EXPECT_EQ(attr_at(4, 1), attr(1, 2) | host::kBlink);  // blinking blue is its own entry
  EXPECT_EQ(attr_at(5, 3), attr(10, 7));
  EXPECT_EQ(attr_at(6, 2), attr(2, 7));
  EXPECT_EQ(attr_at(8, 1), attr(2, 3));
  EXPECT_EQ(attr_at(13, 4), attr(7, 2));
  EXPECT_EQ(screen.colour(), attr(1, 1) | host::kBlink);  // the colour as set

  // A cell read back goes back as it was, not translated twice.
  const Cell c = screen.at(1, 1);
  // set_cell stores the cell without translating it. A second pass would turn the 2 into 10.
  screen.set_cell(1, 2, c);
  EXPECT_EQ(attr_at(1, 2), attr(2, 0));

  screen.clear_translation();
  screen.put(1, 1, "blue", attr(1, 0));
  EXPECT_EQ(attr_at(1, 1), attr(1, 0));
}

TEST_F(ScreenTest, TranslationCanMakeABlinkingForeground) {
  std::array<std::uint8_t, 32> table;
  for (int i = 0; i < 32; ++i) table[i] = static_cast<std::uint8_t>(i);
  // The blink bit can be set or cleared by the table: 31 is colour 15 with blinking, and entry 30,
  // blinking yellow, gives plain 14.
  table[4] = 16 + 15;   // red shown as blinking bright white
  table[16 + 14] = 14;  // blinking yellow shown steady
  screen.set_translation(table);
  screen.put(1, 1, "r", attr(4, 0));
  screen.put(1, 2, "y", attr(14, 3) | host::kBlink);
  EXPECT_EQ(attr_at(1, 1), attr(15, 0) | host::kBlink);
  EXPECT_EQ(attr_at(1, 2), attr(14, 3));
}

TEST_F(ScreenTest, BoxesUseTheLineCharacters) {
  screen.box(2, 3, 4, 6, attr(1, 3));
  screen.box(10, 3, 3, 4, attr(7, 0), true);
  // The order is top left, horizontal, top right, vertical, bottom left, bottom right, as the
  // checks below index it.
  const std::uint8_t single[] = {218, 196, 191, 179, 192, 217};
  const std::uint8_t dbl[] = {201, 205, 187, 186, 200, 188};
  auto corners = [&](int top, int left, int bottom, int right, const std::uint8_t* ch) {
    EXPECT_EQ(char_at(top, left), ch[0]);
    EXPECT_EQ(char_at(top, left + 1), ch[1]);
    EXPECT_EQ(char_at(top, right), ch[2]);
    EXPECT_EQ(char_at(top + 1, left), ch[3]);
    EXPECT_EQ(char_at(top + 1, right), ch[3]);
    EXPECT_EQ(char_at(bottom, left), ch[4]);
    EXPECT_EQ(char_at(bottom, right - 1), ch[1]);
    EXPECT_EQ(char_at(bottom, right), ch[5]);
  };
  // A box is given by its top left cell, height and width: 4 rows and 6 columns from (2, 3) end at
  // (5, 8).
  corners(2, 3, 5, 8, single);
  corners(10, 3, 12, 6, dbl);
  EXPECT_EQ(char_at(3, 4), ' ');  // the inside is left alone
  EXPECT_EQ(attr_at(3, 4), 0x07);
  EXPECT_EQ(attr_at(5, 8), attr(1, 3));
}

TEST_F(ScreenTest, ScrollMovesARectangleAndBlanksWhatItVacates) {
  for (int r = 5; r <= 9; ++r) screen.put(r, 10, std::string(1, char('a' + r - 5)) + "-row");
  screen.put(5, 1, "outside");
  // Set before scrolling, because the vacated rows are blanked in the current colours.
  screen.set_colour(15, 1);
  // A positive count moves the rows up: the c row goes from 7 to 5, and rows 8 and 9 become blank.
  // The -1 below starts from that result and moves it down one row.
  screen.scroll(5, 10, 5, 5, 2);
  EXPECT_EQ(text_at(5, 10, 5), "c-row");
  EXPECT_EQ(text_at(7, 10, 5), "e-row");
  EXPECT_EQ(text_at(8, 10, 5), "     ");
  EXPECT_EQ(attr_of(9, 10, 5), attr(15, 1));
  expect_row(5, 1, "outside");
  screen.scroll(5, 10, 5, 5, -1);
  EXPECT_EQ(text_at(5, 10, 5), "     ");
  EXPECT_EQ(text_at(6, 10, 5), "c-row");
  EXPECT_EQ(text_at(8, 10, 5), "e-row");
  screen.scroll(5, 10, 5, 5, 9);  // more than it holds: all blank
  for (int r = 5; r <= 9; ++r) EXPECT_EQ(text_at(r, 10, 5), "     ");
}

// paint changes attributes and keeps the letters, here in columns 6 to 10. blank replaces the
// letters as well and uses the current colours, so the word in columns 1 to 4 disappears.
TEST_F(ScreenTest, BlankFillAndPaint) {
  screen.put(3, 1, "keep these letters");
  screen.paint(3, 6, 1, 5, attr(0, 7));
  expect_row(3, 1, "keep these letters");
  EXPECT_EQ(attr_of(3, 6, 5), attr(0, 7));
  EXPECT_EQ(attr_at(3, 11), 0x07);
  screen.set_colour(7, 4);
  screen.blank(3, 1, 1, 4);
  expect_row(3, 1, "     these");
  EXPECT_EQ(attr_at(3, 1), attr(7, 4));
  // Reading outside the grid gives a default cell.
  EXPECT_EQ(screen.at(0, 5), Cell{});  // off the screen
}

TEST_F(ScreenTest, ShowWritesAValueThroughItsPicture) {
  screen.show(4, 2, "010595", "D1");
  screen.show(5, 2, "0130", "T1");
  expect_row(4, 2, " 1/05/95");
  expect_row(5, 2, " 1:30");
  // The formatted text counts, not the four digits: five cells from column 2 leave the cursor at
  // 7.
  EXPECT_EQ(cursor().col, 7);
}

// The first text reaches the terminal by refresh, the second by read_key alone, which presents the
// grid before waiting.
TEST_F(ScreenTest, RefreshAndKeyWaitsPresentTheGrid) {
  screen.put(1, 1, "drawn");
  screen.set_cursor(1, 6);
  screen.refresh();
  EXPECT_EQ(shown().text(1, 1, 5), "drawn");
  EXPECT_TRUE(term.cursor().visible);
  EXPECT_EQ(term.cursor().col, 6);
  screen.put(2, 1, "before the wait");
  press('k');
  screen.read_key();
  EXPECT_EQ(shown().text(2, 1, 15), "before the wait");
  screen.beep();
  EXPECT_EQ(beeps(), 1);
}

}  // namespace
}  // namespace cinetrove::test
