// The entry field's editing step and the word wrap, from tables: each row
// a line, the cursor and the mode before, the keys, and what they make.
#include "host/line_edit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/keys.h"

namespace cinetrove::host {
namespace {

// The text is a field of fixed width padded with blanks, and its length is the same before and
// after in every row. The cursor counts from 0 and may equal the width, which means it stands past
// the last column.
struct StepCase {
  const char* rule;
  std::string text;
  int pos;
  bool insert;
  std::vector<int> keys;
  const char* picture;
  // After the keys:
  std::string text_after;
  int pos_after;
  // Results of the earlier keys are not checked: in the time row "0" and ":" are taken, and only
  // the "h" gives Refused.
  LineStep last;  // what the last key gave
};

// Inserting needs a blank in the last column to push out: "ab    " becomes "aXb   ", while
// "abcdef" has none and is refused rather than lose the "f". Typing in the last column of six
// leaves the cursor at 6, but End and Right stop at 5, so only typing gets a field to the point
// where the next character gives Overflow. With a picture, a character is refused before the line
// changes, so both text and cursor stay as they were.
TEST(LineEdit, OneKeyAtATime) {
  const std::vector<StepCase> cases = {
      {"typing overwrites and moves on",
       "abcdef",
       0,
       false,
       {'x', 'y'},
       "",
       "xycdef",
       2,
       LineStep::Changed},
      {"insert pushes the rest right",
       "ab    ",
       1,
       true,
       {'X'},
       "",
       "aXb   ",
       2,
       LineStep::Changed},
      {"insert into a full line is refused",
       "abcdef",
       1,
       true,
       {'X'},
       "",
       "abcdef",
       1,
       LineStep::Refused},
      {"Ins toggles the mode",
       "abc   ",
       0,
       false,
       {key::Ins, 'Z'},
       "",
       "Zabc  ",
       1,
       LineStep::Changed},
      {"the last column typed leaves the cursor past it",
       "abcdef",
       5,
       false,
       {'F'},
       "",
       "abcdeF",
       6,
       LineStep::Changed},
      {"one more past the end overflows, nothing changes",
       "abcdeF",
       6,
       false,
       {'g'},
       "",
       "abcdeF",
       6,
       LineStep::Overflow},
      {"Backspace deletes to the left",
       "abcdef",
       3,
       false,
       {key::Backspace},
       "",
       "abdef ",
       2,
       LineStep::Changed},
      {"Backspace at the start moves nothing",
       "abc   ",
       0,
       false,
       {key::Backspace},
       "",
       "abc   ",
       0,
       LineStep::Moved},
      {"Backspace past the end deletes the last",
       "abcdef",
       6,
       false,
       {key::Backspace},
       "",
       "abcde ",
       5,
       LineStep::Changed},
      {"Del at the cursor, within the line",
       "abcdef",
       1,
       false,
       {key::Del},
       "",
       "acdef ",
       1,
       LineStep::Changed},
      {"Del past the end does nothing",
       "abcdef",
       6,
       false,
       {key::Del},
       "",
       "abcdef",
       6,
       LineStep::Moved},
      {"End goes after the text", "ab    ", 0, false, {key::End}, "", "ab    ", 2, LineStep::Moved},
      {"End on a full line stays on the last column",
       "abcdef",
       0,
       false,
       {key::End},
       "",
       "abcdef",
       5,
       LineStep::Moved},
      {"Right stops on the last column",
       "ab    ",
       4,
       false,
       {key::Right, key::Right},
       "",
       "ab    ",
       5,
       LineStep::Moved},
      {"Ctrl-Home blanks the line",
       "abcdef",
       3,
       false,
       {key::CtrlHome},
       "",
       "      ",
       0,
       LineStep::Changed},
      {"Ctrl-End blanks from the cursor",
       "abcdef",
       2,
       false,
       {key::CtrlEnd},
       "",
       "ab    ",
       2,
       LineStep::Changed},
      {"Enter, Tab and Down complete",
       "ab    ",
       1,
       false,
       {key::Tab},
       "",
       "ab    ",
       1,
       LineStep::Complete},
      {"Up goes back", "ab    ", 1, false, {key::Up}, "", "ab    ", 1, LineStep::Back},
      {"a key with no use is refused",
       "ab    ",
       1,
       false,
       {key::PgUp},
       "",
       "ab    ",
       1,
       LineStep::Refused},
      {"a letter in a date is refused at once",
       " 1/05/95  ",
       0,
       false,
       {'x'},
       "D1",
       " 1/05/95  ",
       0,
       LineStep::Refused},
      {"the date's own characters are taken",
       "          ",
       0,
       false,
       {'1', '/', '5', '-'},
       "D1",
       "1/5-      ",
       4,
       LineStep::Changed},
      {"a colon in a time, not a letter",
       "     ",
       0,
       false,
       {'0', ':', 'h'},
       "T1",
       "0:   ",
       2,
       LineStep::Refused},
      {"a sign in a year is refused",
       "    ",
       0,
       false,
       {'-'},
       "P##P",
       "    ",
       0,
       LineStep::Refused},
  };
  for (const StepCase& c : cases) {
    // One edit state serves all the keys of a row, since each key acts on what the last one left:
    // Ins changes the mode here, and the "Z" after it is then inserted.
    LineEdit e{c.text, c.pos, c.insert};
    // Only a starting value; every row has at least one key, which replaces it.
    LineStep last = LineStep::Moved;
    for (int k : c.keys) last = edit_line(e, k, c.picture);
    EXPECT_EQ(e.text, c.text_after) << c.rule;
    EXPECT_EQ(e.pos, c.pos_after) << c.rule;
    EXPECT_EQ(last, c.last) << c.rule;
  }
}

// In "one twothr" the word after the last blank is taken off, "e" is added, and "twothre" starts
// the next line with the cursor at 7, just after the typed letter. Text already there moves right
// behind one blank, and the result must fit the width: "twox", a blank and "fo" fill all seven
// columns. A next line that starts with a blank gets no second one. Where the word fills the whole
// line, or the line ends in a blank, there is no word to carry and only the letter moves.
TEST(LineEdit, WordWrapCarriesTheWordBeingTyped) {
  struct Case {
    const char* rule;
    std::string line, next;
    char typed;
    // Both are empty when the wrap must be refused: "cdx", a blank and "efghi" need nine columns,
    // and the line has five.
    std::optional<std::string> line_after, next_after;
    int next_pos;
  } cases[] = {
      {"the word moves down with the typed letter", "one twothr", "          ", 'e', "one       ",
       "twothre   ", 7},
      {"ahead of the next line's text, a blank between", "one two", "fo     ", 'x', "one    ",
       "twox fo", 4},
      {"the next line already starting with a blank", "ab cd", " e   ", 'g', "ab   ", "cdg e", 3},
      {"a blank last: only the typed letter moves", "abc de ", "       ", 'f', "abc de ", "f      ",
       1},
      {"one word from end to end stays, the letter moves", "abcdef", "      ", 'g', "abcdef",
       "g     ", 1},
      {"no room on the next line", "ab cd", "efghi", 'x', std::nullopt, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const std::optional<Wrapped> w = wrap_line(c.line, c.next, c.typed);
    // Asserted because the checks below read both optionals, so they must be filled or empty
    // together.
    ASSERT_EQ(w.has_value(), c.line_after.has_value()) << c.rule;
    // A refused wrap has no lines to compare, and `next_pos` means nothing in that row.
    if (!w) continue;
    EXPECT_EQ(w->line, *c.line_after) << c.rule;
    EXPECT_EQ(w->next, *c.next_after) << c.rule;
    EXPECT_EQ(w->next_pos, c.next_pos) << c.rule;
  }
}

}  // namespace
}  // namespace cinetrove::host
