// The page program's viewer: a report file on the host screen, 24 lines at
// a time with a status line beneath (file name, the 66-line report page and
// the line), moved with Up, Down, PgUp, PgDn and Space (24 lines at a
// time, the height on view), Home, End, Left and
// Right (for lines wider than the screen), a search ("/" or F5, the text,
// Enter; "n" or F6 for the next place), and left with Esc (or "q").
#pragma once

#include <optional>
#include <string>

#include "document.h"

namespace cinetrove::host {
class Screen;
}

namespace cinetrove::page {

class Pager {
 public:
  static constexpr int kTextRows = 24;
  static constexpr int kStatusRow = 25;

  Pager(host::Screen& screen, Document doc, std::string name);
  // Shows the document until the user leaves.
  void run();

  // For tests and the keys: the first line shown (from 0), the match shown.
  int top() const { return top_; }
  const std::optional<Match>& match() const { return match_; }
  // Acts on one key; false when it leaves.
  bool key(int k);
  void draw();

 private:
  void move_to(int line);
  int last_top() const;
  void page_down();
  void page_up();
  void ask_search();
  void search_next(bool from_start_of_view);
  void show_match();

  host::Screen& screen_;
  Document doc_;
  std::string name_;
  int top_ = 0;
  int left_ = 0;
  std::optional<Match> match_;
  std::string search_;
  std::string message_;
};

}  // namespace cinetrove::page
