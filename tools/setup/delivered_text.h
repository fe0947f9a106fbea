// The delivered help and sort-order data, read from the readable UTF-8
// sources kept under delivered/ in the repository. The setup step turns what
// these parsers return into the data files of a catalogue: the help pages
// file (HELP.DAT), the help window texts (CINETRV.HLP) and SORTS.DAT.
//
// All three parsers work the same way: lines end in LF (a CR before it is
// dropped), a UTF-8 byte order mark at the start is skipped, and every
// fault found is appended to *errors (when errors is not null) as
// "line N: what is wrong", N counting from 1. Parsing goes on after a fault
// so that one run reports them all; an entry with a fault is left out of
// the result. The setup must refuse to write anything while errors is not
// empty.
//
// Lengths count characters, not bytes: every character must exist in code
// page 437 (see to_code_page_437 below), where each is one byte, so a line
// of 79 box-drawing characters fits a 79-character line. Plain ASCII is
// safest. Tabs and other control characters are refused.
//
// help_pages.txt (one help page per procedure and label, shown in the three
// help rows at the foot of the screen):
//
//   # a comment: a line whose first character is '#', anywhere
//   @page PROCNAME LABEL
//   @colours FG BG        optional; default 15 on 1 (bright white on blue)
//   @select C             optional; one ASCII character; default blank
//   first text line       at most 79 characters
//   second text line      at most 79 characters
//   third text line       at most 77 characters
//
//   PROCNAME is the procedure's name as it spells it (MainMenu, FilmUpd,
//   CODETBL), at most 12 characters, or %GLOBAL; LABEL is the label the
//   procedure asks for (Choice3, FLM:TAPE_NUMBER, Lookup, Blank%), at most
//   18 characters. A label containing '%' is always looked up under
//   %GLOBAL, so it must be written there, and %GLOBAL holds only such
//   labels. Names are compared without regard to letter case: a second
//   page of the same name is a fault. The @colours and @select lines come
//   before the first text line. Every other line up to the next @page is
//   a text line, blank lines included (leading blanks are kept, trailing
//   blanks dropped); blank lines at the end of a page are dropped, missing
//   lines are blank, and a fourth text line is a fault. A text line cannot
//   begin with '#' or '@'. Colour numbers: 0 black, 1 blue, 2 green,
//   3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8 dark grey,
//   9 light blue, 10 light green, 11 light cyan, 12 light red,
//   13 light magenta, 14 yellow, 15 bright white; FG 0-15, BG 0-7, and the
//   two must differ.
//
// help_window.txt (one topic per procedure name, shown in the F1 window):
//
//   # comment lines and blank lines, only before the first @topic
//   @topic PROCNAME       at most 12 characters
//   text lines            at most 65 characters each, any number
//
//   Every line after an @topic line up to the next one belongs to the
//   topic, '#' lines and blank lines included; trailing blanks and blank
//   lines at the end of a topic are dropped. Topic names are compared
//   without regard to letter case; a second topic of the same name is a
//   fault, and so is any other line beginning with '@'.
//
// sorts.txt (the six sort orders offered to the reports):
//
//   # comment lines and blank lines anywhere
//   ORDER|DESCRIPTION
//
//   ORDER (at most 15 characters) is the selector the reports recognise;
//   DESCRIPTION (at most 25) names the order in the pick list and on the
//   printed report. Blanks around either are dropped; neither may be empty
//   or contain '|'. Two lines with the same ORDER, or the same
//   DESCRIPTION (letter case ignored), are a fault.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cinetrove::setup {

// Widths of the help pages file's fields, in characters.
inline constexpr std::size_t kHelpProcWidth = 12;
inline constexpr std::size_t kHelpLabelWidth = 18;
inline constexpr std::array<std::size_t, 3> kHelpLineWidths = {79, 79, 77};
inline constexpr std::size_t kHelpTopicLineWidth = 65;
inline constexpr std::size_t kSortOrderWidth = 15;
inline constexpr std::size_t kSortDescriptionWidth = 25;

inline constexpr int kDefaultHelpForeground = 15;  // bright white
inline constexpr int kDefaultHelpBackground = 1;   // on blue

struct HelpPageText {
  std::string proc, label;  // as written
  int fg = kDefaultHelpForeground, bg = kDefaultHelpBackground;
  char select = ' ';
  std::array<std::string, 3> lines;  // UTF-8, trailing blanks dropped
  int line_no = 0;                   // of the @page line
};

struct HelpTopicText {
  std::string topic;
  std::vector<std::string> lines;  // UTF-8, trailing blanks dropped
};

struct SortOrderText {
  std::string order, description;
};

std::vector<HelpPageText> parse_help_pages(std::string_view text, std::vector<std::string>* errors);
std::vector<HelpTopicText> parse_help_topics(std::string_view text,
                                             std::vector<std::string>* errors);
std::vector<SortOrderText> parse_sort_orders(std::string_view text,
                                             std::vector<std::string>* errors);

// UTF-8 text as code page 437 bytes, one byte per character: ASCII as
// itself, the upper half (accented letters, box drawing, shades, blocks,
// Greek, symbols) and the glyphs of the low codes (arrows, triangles,
// suits) by their usual pictures. nullopt when the text is not valid UTF-8
// or holds a character that has no code: control characters, and the two
// glyphs whose codes are LF and CR (they would end a line of a text file).
std::optional<std::string> to_code_page_437(std::string_view utf8);

}  // namespace cinetrove::setup
