// The entry field's editing step and the word wrap between lines of a block.
#include "host/line_edit.h"

#include <algorithm>

#include "host/keys.h"
#include "host/picture.h"
#include "host/text.h"

namespace cinetrove::host {

// Applies one key to a fixed-width line, and on overflow splits the line's last word off for the
// next one. The text's size is the field width, so each edit keeps that size, padding with blanks.
// A caller that gets Overflow still holds the unplaced character, which wrap_line takes as its
// typed argument.
LineStep edit_line(LineEdit& e, int k, std::string_view picture) {
  const int width = static_cast<int>(e.text.size());
  std::string& text = e.text;
  int& pos = e.pos;
  switch (k) {
    case key::Enter:
    case key::Tab:
    case key::Down:
      return LineStep::Complete;
    case key::Up:
      return LineStep::Back;
    case key::Left:
      if (pos > 0) --pos;
      return LineStep::Moved;
    case key::Right:
      // Stops on the last column; only typing there moves the cursor on to width.
      if (pos < width - 1) ++pos;
      return LineStep::Moved;
    case key::Home:
      pos = 0;
      return LineStep::Moved;
    case key::End:
      // In a field of 5, "ab" gives 2, but a full "abcde" gives 4, not 5.
      pos = std::min(static_cast<int>(text::trim_right(text).size()), width - 1);
      return LineStep::Moved;
    case key::Backspace:
      if (pos == 0) return LineStep::Moved;
      text.erase(pos - 1, 1);
      text.push_back(' ');
      --pos;
      return LineStep::Changed;
    case key::Del:
      if (pos >= width) return LineStep::Moved;
      text.erase(pos, 1);
      text.push_back(' ');
      return LineStep::Changed;
    case key::CtrlHome:
      text.assign(width, ' ');
      pos = 0;
      return LineStep::Changed;
    case key::CtrlEnd:
      for (int i = pos; i < width; ++i) text[i] = ' ';
      return LineStep::Changed;
    case key::Ins:
      e.insert = !e.insert;
      return LineStep::Moved;
    default:
      break;
  }
  // Tested before the overflow check, so a character the picture rejects is never reported for
  // wrapping.
  if (!key::is_printable(k) || !picture_takes(picture, static_cast<char>(k))) {
    return LineStep::Refused;
  }
  if (pos >= width) return LineStep::Overflow;
  if (e.insert) {
    // The overflow check above guarantees pos < width, so the text is not empty here.
    if (text.back() != ' ') return LineStep::Refused;  // the last character would be pushed out
    text.insert(text.begin() + pos, static_cast<char>(k));
    text.pop_back();
  } else {
    text[pos] = static_cast<char>(k);
  }
  ++pos;
  return LineStep::Changed;
}

// With width 7, "the cat" plus 's' before "on" gives "the" and "cats on", cursor at 4.
std::optional<Wrapped> wrap_line(std::string_view line, std::string_view next, char typed) {
  const std::size_t width = line.size();
  std::size_t start = line.size();
  while (start > 0 && line[start - 1] != ' ') --start;
  if (start == 0) start = width;  // one word from end to end: it stays
  std::string word(line.substr(start));
  word.push_back(typed);

  const std::string_view rest = text::trim_right(next);
  std::string joined = word;
  if (!rest.empty() && rest.front() != ' ') joined.push_back(' ');
  joined.append(rest);
  // Trailing blanks of the next line were trimmed, so only its real text competes for room.
  if (joined.size() > next.size()) return std::nullopt;

  Wrapped w;
  w.line = std::string(line.substr(0, start)) + std::string(width - start, ' ');
  w.next = joined + std::string(next.size() - joined.size(), ' ');
  // Equals the next line's width when the word fills it, so another character overflows again.
  w.next_pos = static_cast<int>(word.size());
  return w;
}

}  // namespace cinetrove::host
