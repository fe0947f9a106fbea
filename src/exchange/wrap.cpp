/*
 * Converts between free text and a memo of fixed-width lines. word_wrap() breaks text into lines,
 * memo_bytes() lays them out as `max_lines` times `width` bytes, and memo_text() turns such bytes
 * back into text. The width must be the same throughout, as the memo holds no line breaks, only
 * padding.
 */
#include "exchange/wrap.h"

namespace cinetrove::exchange {

namespace {

std::string_view trim_right_blanks(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

std::string_view skip_blanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

}  // namespace

Wrapped word_wrap(std::string_view text, std::size_t max_lines, std::size_t width) {
  Wrapped out;
  text = trim_right_blanks(text);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.remove_suffix(1);
  auto push = [&](std::string_view line) {
    // Called only when a line remains, so a full list means text is left over.
    if (out.lines.size() == max_lines) {
      out.cut = true;
      return false;
    }
    out.lines.emplace_back(trim_right_blanks(line));
    return true;
  };
  // The second condition gives empty text one empty line.
  while (!text.empty() || out.lines.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view para = trim_right_blanks(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    bool first = true;
    while (first || !para.empty()) {
      first = false;
      if (para.size() <= width) {
        if (!push(para)) return out;
        break;
      }
      // The search includes position `width` itself: with width 65, a blank there leaves a full
      // line of 65.
      std::size_t cut = para.rfind(' ', width);
      std::string_view line;
      // With only blanks before the cut, breaking there would yield an empty line.
      if (cut == std::string_view::npos || trim_right_blanks(para.substr(0, cut)).empty()) {
        line = para.substr(0, width);
        para = para.substr(width);
      } else {
        line = para.substr(0, cut);
        para = para.substr(cut);
      }
      para = skip_blanks(para);
      if (!push(line)) return out;
    }
    if (text.empty()) break;
  }
  return out;
}

std::string memo_bytes(const Wrapped& wrapped, std::size_t max_lines, std::size_t width) {
  std::string memo;
  memo.reserve(max_lines * width);
  for (const std::string& line : wrapped.lines) {
    memo += line.substr(0, width);
    memo.append(width - std::min(width, line.size()), ' ');
  }
  memo.resize(max_lines * width, ' ');
  return memo;
}

std::string memo_text(std::string_view memo, std::size_t width) {
  std::string out;
  std::size_t pending_breaks = 0;
  bool any = false;
  for (std::size_t at = 0; at < memo.size(); at += width) {
    std::string_view line = trim_right_blanks(memo.substr(at, width));
    if (line.empty()) {
      ++pending_breaks;
      continue;
    }
    // Breaks are held back until a line follows, so blank lines at the end add none; "A", a blank
    // line and "B" give two breaks between the letters.
    if (any) ++pending_breaks;
    out.append(pending_breaks, '\n');
    pending_breaks = 0;
    out += line;
    any = true;
  }
  return out;
}

}  // namespace cinetrove::exchange
