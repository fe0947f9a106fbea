// What the two film lists (FilmTbl in title order, TapeTbl in tape order)
// share: both are browse tables on the film file with the film form, the
// filters of the person search (MEM.VALUE) and the word search (MEM.FIND)
// together (word_filter.h: passes_filters), found through the film file's
// side indexes where they are rare, a detail panel of the film under the
// bar and the same extra keys:
//
//   F3      with neither search in force only beeps; otherwise the report
//           menu for the films listed, then the first page from the start
//           of the list, the bar keeping its row
//   F4      the word search (FindWord); when it set the words, the list
//           built anew as on entry, else nothing changes
//   F5      the performer search, then the list built anew as on entry
//   F6      blanks MEM.VALUE and MEM.FIND and shows the first page, the bar
//           keeping its row
//
// While a word search is in force the table's frame says so ("Find: "
// and the words) at the place the table gives.
//   Alt-C   a new film that starts as a copy of the bar film
//   Left,   the keyboard queue replaced with that arrow and Down, and the
//   Right   table handed over to the menu bar (no file-set exit), so the
//           bar moves to the neighbouring menu and opens it
//
// F3 to F6 also work at the empty-list prompt; any other key there (Ins
// aside, which adds) closes the table.
//
// The tables hand the film under the bar to each other through MEM: each
// starts at the film the other last showed, and every close other than the
// hand-over blanks the variables it wrote for the other table and the
// filter (FilmList::close).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/browse_table.h"

namespace cinetrove {

class Runtime;

namespace films {

// Colours of the film lists.
namespace film_colours {
inline constexpr std::uint8_t kWindow = 0x1F;  // frame, labels, lines: bright white on blue
inline constexpr std::uint8_t kList = 0x1E;    // list rows, role letters: yellow on blue
inline constexpr std::uint8_t kValue = 0x1B;   // the bar film's values: light cyan on blue
inline constexpr std::uint8_t kBar = 0x3F;     // the highlight bar: bright white on cyan
inline constexpr std::uint8_t kMark = 0x9F;    // continuation marks: blinking bright white on blue
}  // namespace film_colours

// `text` without leading and trailing blanks, centred in `width` columns
// (cut to the width when longer; an odd spare column goes to the right).
std::string centred(std::string_view text, std::size_t width);

class FilmList {
 public:
  // Fills in what both film lists share: the film file and its buffer, the
  // film form, the name filter, the empty-list prompt, the bar and list
  // colours and the extra keys. `blank_panel` clears the detail panel's
  // values; it runs before anything that may leave the list empty (the
  // next pass draws the panel again for the bar film).
  FilmList(Runtime& rt, ui::BrowseConfig& config, std::function<void()> blank_panel);

  // Where the words of the word search are shown: screen row and column of
  // a stretch of the frame `width` columns wide, drawn in `attr`, that
  // holds the character `frame` when no word search is on.
  void show_words_at(int row, int col, int width, std::uint8_t attr, char frame);
  // Draws the words (or the frame) there; the tables call it every pass.
  void draw_words();

  // After the table's run: unless it was handed over to the menu bar,
  // `forget` blanks the hand-over variables this table wrote, and the
  // filter is blanked.
  void close(const std::function<void()>& forget);

  bool handed_over() const { return handed_over_; }

 private:
  ui::Outcome key(ui::BrowseTable& table, int key);

  Runtime& rt_;
  std::function<void()> blank_panel_;
  bool handed_over_ = false;
  int words_row_ = 0, words_col_ = 0, words_width_ = 0;
  std::uint8_t words_attr_ = 0;
  std::string frame_;  // the frame's characters under the words
};

}  // namespace films
}  // namespace cinetrove
