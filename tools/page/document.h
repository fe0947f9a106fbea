// A report file as the page program shows it: the lines a printer would
// print from its bytes, in 66-line pages, and finding a text in them.
//
// The bytes are code page 437 and are taken as a printer takes them: LF
// moves to the next line, CR back to column 1, so the reports' LF CR and
// CR LF line ends and their padding of CR and runs of LF lay out as
// printed, and so do files with CR LF or LF alone; text after a lone CR
// overwrites the line from column 1.
// A tab moves to the next multiple of 8; a form feed starts the next page.
// Every other byte, the low control codes included, is a character of the
// line (the screen shows its code page 437 glyph).
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cinetrove::page {

inline constexpr int kPageLines = 66;

struct Document {
  std::vector<std::string> lines;  // without line ends; trailing blanks kept as written

  int line_count() const { return static_cast<int>(lines.size()); }
  // Pages of 66 lines; an empty document has one (empty) page.
  int page_count() const {
    return line_count() == 0 ? 1 : (line_count() + kPageLines - 1) / kPageLines;
  }
  // The page (from 1) a line (from 0) is on.
  static int page_of(int line) { return line / kPageLines + 1; }
  static int first_line_of(int page) { return (page - 1) * kPageLines; }
  int widest() const {
    std::size_t w = 0;
    for (const auto& l : lines) w = std::max(w, l.size());
    return static_cast<int>(w);
  }
};

inline Document lay_out(std::string_view bytes) {
  Document doc;
  std::string line;
  std::size_t col = 0;
  auto put = [&](char c) {
    if (line.size() <= col) line.resize(col + 1, ' ');
    line[col++] = c;
  };
  auto end_line = [&] {
    doc.lines.push_back(line);
    line.clear();
  };
  for (char c : bytes) {
    switch (c) {
      case '\n':
        end_line();
        col = 0;
        break;
      case '\r':
        col = 0;
        break;
      case '\t':
        do {
          put(' ');
        } while (col % 8 != 0);
        break;
      case '\f':
        if (!line.empty()) end_line();
        while (doc.lines.size() % kPageLines != 0) doc.lines.emplace_back();
        col = 0;
        break;
      default:
        put(c);
    }
  }
  if (!line.empty()) end_line();
  return doc;
}

struct Match {
  int line = 0;
  int col = 0;  // from 0
  int length = 0;
  bool wrapped = false;  // found only after going round from the end to the start
};

inline char folded(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The first place at or after (line, col) where the text stands, letter
// case ignored; the search goes round to the start once. nullopt when the
// text is empty or nowhere.
inline std::optional<Match> find(const Document& doc, std::string_view text, int line, int col) {
  if (text.empty() || doc.lines.empty()) return std::nullopt;
  auto at = [&](const std::string& l, std::size_t from) -> std::optional<std::size_t> {
    if (l.size() < text.size()) return std::nullopt;
    for (std::size_t i = from; i + text.size() <= l.size(); ++i) {
      bool same = true;
      for (std::size_t j = 0; j < text.size() && same; ++j)
        same = folded(l[i + j]) == folded(text[j]);
      if (same) return i;
    }
    return std::nullopt;
  };
  const int n = doc.line_count();
  line = std::clamp(line, 0, n - 1);
  col = std::max(col, 0);
  // Step 0 is the rest of the starting line; step n its part before col.
  for (int step = 0; step <= n; ++step) {
    const int l = (line + step) % n;
    const auto i =
        at(doc.lines[static_cast<std::size_t>(l)], step == 0 ? static_cast<std::size_t>(col) : 0);
    if (step == n) {
      if (i && static_cast<int>(*i) < col)
        return Match{l, static_cast<int>(*i), static_cast<int>(text.size()), true};
      break;
    }
    if (i) return Match{l, static_cast<int>(*i), static_cast<int>(text.size()), line + step >= n};
  }
  return std::nullopt;
}

}  // namespace cinetrove::page
