// Word-wrapping a description into the film's memo: seven lines of 65
// characters, as the description page of the film form holds it.
//
// Each line break of the text starts a new line; a line longer than 65 is
// broken at its last blank that keeps it within 65 (a word longer than a
// whole line is broken at 65), and the blanks at the break are dropped.
// Blanks inside a line are kept as they stand, so a description exported
// line by line wraps back into the same lines. What does not fit into the
// seven lines is cut.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cinetrove::exchange {

struct Wrapped {
  std::vector<std::string> lines;  // at most `max_lines`, none wider than `width`
  bool cut = false;                // text was left over
};

Wrapped word_wrap(std::string_view text, std::size_t max_lines = 7, std::size_t width = 65);

// The memo's bytes: the lines blank-padded to `width` each, then blanks to
// `max_lines` lines.
std::string memo_bytes(const Wrapped& wrapped, std::size_t max_lines = 7, std::size_t width = 65);

// The memo as text: its lines without trailing blanks, blank lines at the
// end dropped, joined by "\n".
std::string memo_text(std::string_view memo, std::size_t width = 65);

}  // namespace cinetrove::exchange
