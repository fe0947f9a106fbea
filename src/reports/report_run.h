// The report run the four reports share: set-up (RptStp), destination
// (GetDevc), production with the progress window (record order, title
// report, main report, record selection, pause and Esc keys), screen
// viewing through the page program and redirection to a printer or a
// file, and the end. The reports differ only in their layouts
// (ReportLayout) and in the few steps a layout carries out itself (the
// date and time on a title line, the Description list's memo lines).
//
// Records are selected by MEM.VALUE through the name filter the film
// lists use (films/name_filter.h): a blank MEM.VALUE selects every film.
//
// At the end the user is told, in the message box, what the run could not
// do although it went on: a report that could not be written completely
// (a full disk), a print job the spooler refused, a screen report that
// could not be saved under the name given and is still in "#CON#.$$$", a
// page program that could not be started.
#pragma once

#include <functional>
#include <string_view>

#include "reports/report_writer.h"

namespace cinetrove {

class Runtime;

namespace reports {

// The temporary file a screen report is written to, in the data folder.
inline constexpr std::string_view kScreenFile = "#CON#.$$$";

// The main report as a layout's film printer sees it.
class FilmPrinter {
 public:
  virtual ~FilmPrinter() = default;
  virtual void print(const Block& block) = 0;
  // The block to build a film's next block in (empty, its room kept from
  // the last one), and printing it.
  virtual BlockText& block() = 0;
  virtual void print(BlockText& block) = 0;
  // The keyboard check after printing a block: keys waiting are read;
  // false when one was Esc or the cancel key (the run ends at once), other
  // keys are discarded.
  virtual bool keyboard_check() = 0;
};

struct ReportLayout {
  std::string_view name;  // the procedure's name: "TTL_LST", ...
  int page_length = 0;    // body lines a page
  // The title block, filled just before it is printed (production step 4).
  std::function<Block(Runtime&)> title;
  // The page heading, with MEM.HEADING centred into its heading field.
  std::function<Block(Runtime&)> page_heading;
  std::function<Block(int page)> page_footer;
  // Prints the film in the film buffer, with a keyboard check after each
  // block as the layout needs; false when a check ended the run.
  std::function<bool(Runtime&, FilmPrinter&)> print_film;
  Block closing;
};

void run_report(Runtime& rt, const ReportLayout& layout);

}  // namespace reports
}  // namespace cinetrove
