// The line editor of an entry field as a pure step: one key applied to the
// typed text and the cursor, with no screen. The screen draws the result,
// beeps where the step refuses and acts on what ends the edit (Enter, Up, a
// key typed past the end of the line).
//
// Keys: printable characters overwrite at the cursor (or, in insert mode,
// push the rest of the line right; refused when that would push a character
// out); a character the field's picture can never take is refused at once.
// Left, Right, Home, End move (End: after the last non-blank, on the last
// column at most); Backspace deletes to the left, Del at the cursor, both
// within the line; Ctrl-Home blanks the line, Ctrl-End blanks it from the
// cursor on; Ins toggles insert mode. Enter, Tab and Down end the edit as
// Complete, Up as Back. A character typed with the cursor past the last
// column is an Overflow: the caller wraps it onto the next line or beeps.
// Any other key is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cinetrove::host {

struct LineEdit {
  std::string text;  // as wide as the field
  int pos = 0;       // 0 .. width (width: past the last column, once it is typed)
  bool insert = false;
};

enum class LineStep {
  Moved,     // the cursor or the mode changed, not the text
  Changed,   // the text changed
  Refused,   // nothing changed: beep
  Complete,  // Enter, Tab, Down
  Back,      // Up
  Overflow,  // a character typed past the end of the line; nothing changed
};

LineStep edit_line(LineEdit& edit, int key, std::string_view picture);

// Word wrap from one line of a block to the next, for a character typed
// past the end of a full line: the word being typed (the non-blank
// characters at the end of the line, then the typed one) moves to the
// start of the next line, ahead of that line's text (a blank between them
// when that text begins at its first column). A line that is one word from
// end to end keeps it and only the typed character moves. nullopt when the
// next line has no room for it.
struct Wrapped {
  std::string line;  // the line, its last word blanked
  std::string next;  // the next line, the word at its start
  int next_pos = 0;  // the cursor on the next line: after the word
};
std::optional<Wrapped> wrap_line(std::string_view line, std::string_view next, char typed);

}  // namespace cinetrove::host
