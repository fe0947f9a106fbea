/*
 * Reads a help file into topics and shows one in a scrolling window. HelpText::parse() splits the
 * text at its @topic lines, topic() finds one by its folded name, and show_help_topic() joins
 * them: it loads the file, picks the lines or a message in their place, then redraws and waits for
 * a key until Esc.
 */
#include "host/help_text.h"

#include <algorithm>

#include "host/keys.h"
#include "host/screen.h"
#include "host/text.h"

namespace cinetrove::host {
namespace {

// Used on the headings and on the name asked for alike, so both sides compare in the same form.
std::string fold(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  return text::upper(text::trim(s));
}

}  // namespace

std::optional<HelpText> HelpText::load(const std::string& path, Disk& disk) {
  std::string text;
  if (disk.read_whole(path, &text) != 0) return std::nullopt;
  return parse(text);
}

HelpText HelpText::parse(std::string_view text) {
  HelpText h;
  while (!text.empty()) {
    auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with("@topic")) {
      h.topics_.push_back({fold(line.substr(6)), {}});
    } else if (!h.topics_.empty()) {
      // Lines before the first @topic belong to no topic and are dropped.
      h.topics_.back().second.emplace_back(line);
    }
  }
  // Blank lines at the end of a topic only make it scroll further.
  for (auto& [name, lines] : h.topics_) {
    // A topic of nothing but blanks ends up empty, which show_help_topic() answers with a message.
    while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos)
      lines.pop_back();
  }
  return h;
}

std::optional<std::vector<std::string>> HelpText::topic(std::string_view name) const {
  std::string key = fold(name);
  for (const auto& [n, lines] : topics_) {
    // When two topics share a name, the first in the file is found.
    if (n == key) return lines;
  }
  return std::nullopt;
}

void show_help_topic(Screen& screen, const std::string& path, std::string_view topic,
                     const HelpArea& area, Disk& disk) {
  std::vector<std::string> lines;
  auto file = HelpText::load(path, disk);
  std::string clipped(topic);
  while (!clipped.empty() && clipped.back() == ' ') clipped.pop_back();
  if (!file) {
    // Without a slash find_last_of() gives npos, and npos + 1 is 0, so the whole path is shown as
    // the name.
    lines = {"No help is available: the help file",
             path.substr(path.find_last_of('/') + 1) + " cannot be read."};
  } else if (auto t = file->topic(clipped)) {
    lines = std::move(*t);
    if (lines.empty()) lines = {"The help topic " + clipped + " has no text."};
  } else {
    lines = {"There is no help topic for " + clipped + "."};
  }

  // The furthest line that may stand at the top: 40 lines in 15 rows give 25, and 10 lines give 0,
  // so nothing scrolls. The keys below keep top between 0 and this.
  const int last_top = std::max(0, static_cast<int>(lines.size()) - area.rows);
  int top = 0;
  for (;;) {
    // Clears what the previous position left behind, as shorter lines would not cover it.
    screen.fill(area.row, area.col, area.rows, area.cols, ' ', area.attr);
    for (int r = 0; r < area.rows && top + r < static_cast<int>(lines.size()); ++r) {
      std::string_view l = lines[top + r];
      screen.put(area.row + r, area.col, l.substr(0, area.cols), area.attr);
    }
    if (last_top > 0) {
      // Up and down marks beside the text tell that there is more of it;
      // they take the colours of the column they stand in.
      auto mark = [&](int row, std::uint8_t ch) {
        screen.set_cell(row, area.scroll_col, {ch, screen.at(row, area.scroll_col).attr});
      };
      mark(area.row, top > 0 ? 0x18 : 0xB0);
      mark(area.row + area.rows - 1, top < last_top ? 0x19 : 0xB0);
    }
    screen.hide_cursor();
    int k = screen.read_key();
    switch (k) {
      case key::Esc:
        return;
      case key::Up:
        top = std::max(0, top - 1);
        break;
      case key::Down:
        top = std::min(last_top, top + 1);
        break;
      case key::PgUp:
        top = std::max(0, top - area.rows);
        break;
      case key::PgDn:
        top = std::min(last_top, top + area.rows);
        break;
      case key::Home:
      case key::CtrlPgUp:
        top = 0;
        break;
      case key::End:
      case key::CtrlPgDn:
        top = last_top;
        break;
      default:
        screen.beep();
        break;
    }
  }
}

}  // namespace cinetrove::host
