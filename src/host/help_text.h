// The help window's texts: a file of topics, one per procedure name, each
// a run of lines. The file is code page 437 text:
//
//   @topic MainMenu
//   lines of the topic ...
//   @topic FilmTbl
//   ...
//
// Topic names are compared without regard to letter case or trailing
// blanks. show_help_topic() writes a topic into the help window's text
// area and lets the user scroll it until Esc.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/disk.h"

namespace cinetrove::host {

class Screen;

class HelpText {
 public:
  // nullopt when the file cannot be read.
  static std::optional<HelpText> load(const std::string& path, Disk& disk = system_disk());
  static HelpText parse(std::string_view text);
  // The lines of a topic, or nullopt when the file has none by that name.
  std::optional<std::vector<std::string>> topic(std::string_view name) const;

 private:
  std::vector<std::pair<std::string, std::vector<std::string>>> topics_;
};

// Where the help window shows its text, in screen coordinates.
struct HelpArea {
  int row = 5, col = 8, rows = 15, cols = 65;
  int scroll_col = 74;  // the column that shows how far the text is scrolled
  std::uint8_t attr = 0x2F;
};

// Shows `topic` from the help file at `path` in the area; Up, Down, PgUp,
// PgDn, Home and End scroll; Esc returns. A missing file or topic is said
// in the area itself.
// The file is read through `disk`.
void show_help_topic(Screen& screen, const std::string& path, std::string_view topic,
                     const HelpArea& area = {}, Disk& disk = system_disk());

}  // namespace cinetrove::host
