/*
 * Sets up one browse table through callbacks, runs it until it closes, then blanks the values kept
 * for the tape table. FilmList fills in the shared part of the configuration and adds its extra
 * keys; the code here supplies the window, the row text, the starting place and the work of each
 * pass. A pass rereads the bar film into the FLM buffer, from which both the panel and the
 * hand-over values in MEM are then taken.
 */
#include "films/film_table.h"

#include <string>
#include <string_view>

#include "data/layouts.h"
#include "films/film_list.h"
#include "host/picture.h"
#include "host/screen.h"
#include "system/runtime.h"
#include "ui/browse_table.h"

namespace cinetrove::films {
namespace {

using namespace film_colours;

constexpr int kTop = 2, kLeft = 1;  // the window's place on the screen
constexpr std::size_t kShown = 36;  // title characters on a list row
constexpr std::size_t kEpisodeWidth = 38;
constexpr char kMore = '\x10';  // the continuation mark
constexpr std::uint8_t kHLine = 0xC4, kVLine = 0xB3, kTee = 0xC2, kCross = 0xC5;

// Window-relative drawing.
void put(host::Screen& s, int row, int col, std::string_view text, std::uint8_t a) {
  // Window places count from 1, hence the minus one: window row 5, column 41 is screen row 6,
  // column 41.
  s.put(kTop + row - 1, kLeft + col - 1, text, a);
}

// The result is a view into the caller's text, so it must not outlive the record field it came
// from; an all-blank field gives an empty view.
std::string_view stripped(std::string_view t) {
  const auto first = t.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return t.substr(first, t.find_last_not_of(' ') - first + 1);
}

void open_window(host::Screen& s) {
  s.open({.row = kTop, .col = kLeft, .rows = 20, .cols = 80, .fill = kWindow});
  s.box(kTop + 1, kLeft, 19, 39, kWindow);
  put(s, 5, 41, "Tape Number:", kWindow);
  put(s, 5, 67, "Counter:", kWindow);
  put(s, 6, 44, "Category:", kWindow);
  put(s, 6, 68, "Rating:", kWindow);
  put(s, 7, 41, "Rec. Source:", kWindow);
  put(s, 7, 69, "Stars:", kWindow);
  put(s, 8, 41, "Record Date:", kWindow);
  put(s, 8, 65, "Play Time:", kWindow);
  put(s, 9, 43, "Copyright:", kWindow);
  put(s, 10, 56, "PERFORMERS", kWindow);
  // The performers' columns and the staff's, divided at column 60.
  for (int row : {11, 17}) {
    s.fill(kTop + row - 1, kLeft + 39, 1, 41, kHLine, kWindow);
    // Drawn after the horizontal line to replace its character at column 60. Nothing runs upward
    // from row 11, so it gets the tee; at row 17 the divider goes on both ways.
    s.fill(kTop + row - 1, kLeft + 59, 1, 1, row == 11 ? kTee : kCross, kWindow);
  }
  s.fill(kTop + 11, kLeft + 59, 5, 1, kVLine, kWindow);  // rows 12-16
  s.fill(kTop + 17, kLeft + 59, 3, 1, kVLine, kWindow);  // rows 18-20
  put(s, 18, 47, "WRITERS", kWindow);
  put(s, 18, 62, "DIRECTOR/PRODUCER", kWindow);
}

void draw_panel(host::Screen& s, const data::FlmRecord& f) {
  const std::string_view episode = stripped(f.EPISODE_TITL.view());
  // The blanks are as wide as the label, so they erase it when the bar moves to a film without an
  // episode title.
  put(s, 3, 55, episode.empty() ? "             " : "EPISODE TITLE", kWindow);
  put(s, 4, 42, centred(episode, kEpisodeWidth), kValue);
  // The episode fills columns 42 to 79, leaving column 80 for the mark: 38 characters fit without
  // it, 39 are cut and marked.
  put(s, 4, 80, std::string(1, episode.size() > kEpisodeWidth ? kMore : ' '), kMark);
  put(s, 5, 54, f.TAPE_NUMBER.view(), kValue);
  put(s, 6, 54, f.CATAGORY.view(), kValue);
  put(s, 7, 54, f.RECORD_SOURC.view(), kValue);
  put(s, 8, 54, host::picture_show("D1", f.RECORD_DATE.view()), kValue);
  put(s, 9, 54, host::picture_show("P##P", f.COPYRIGHT_YR.view()), kValue);
  put(s, 5, 76, f.COUNTER_NUM.view(), kValue);
  put(s, 6, 76, f.MPB_RATING.view(), kValue);
  put(s, 7, 76, f.STARS.view(), kValue);
  put(s, 8, 76, host::picture_show("T1", f.PLAYTIME.view()), kValue);
  const data::Str* names[][2] = {
      {&f.LEAD_ACTOR_1, &f.LEAD_ACTRS_1}, {&f.LEAD_ACTOR_2, &f.LEAD_ACTRS_2},
      {&f.SUPP_ACTOR_1, &f.SUPP_ACTRS_1}, {&f.SUPP_ACTOR_2, &f.SUPP_ACTRS_2},
      {&f.SUPP_ACTOR_3, &f.SUPP_ACTRS_3},
  };
  int row = 12;
  for (const auto& pair : names) {
    // Padding to 20 columns wipes a longer name left by the previous film, and columns 40-59 and
    // 61-80 leave the divider at 60 untouched.
    put(s, row, 40, centred(pair[0]->view(), 20), kValue);
    put(s, row, 61, centred(pair[1]->view(), 20), kValue);
    ++row;
  }
  put(s, 19, 40, centred(f.WRITER_1.view(), 20), kValue);
  put(s, 19, 61, centred(f.DIRECTOR.view(), 20), kValue);
  put(s, 20, 40, centred(f.WRITER_2.view(), 20), kValue);
  put(s, 20, 61, centred(f.PRODUCER.view(), 20), kValue);
}

void blank_panel(host::Screen& s) {
  const data::FlmRecord none;  // every field blank
  draw_panel(s, none);
}

}  // namespace

void FilmTbl(Runtime& rt) {
  auto& FLM = rt.files.FLM;
  auto& MEM = rt.MEM;
  auto& s = rt.screen;

  ui::BrowseConfig c;
  c.name = "FilmTbl";
  c.key = data::FLM_KTITLE;
  // The key hook set here holds a pointer to list, so list must live until the table's run is
  // over.
  FilmList list(rt, c, [&s] { blank_panel(s); });
  c.open_window = [&s, &list] {
    open_window(s);
    // The words of a word search on the list's bottom frame line.
    list.show_words_at(kTop + 19, kLeft + 2, 35, kWindow, static_cast<char>(kHLine));
  };
  c.area = {.row = 3, .col = 2, .rows = 17, .cols = 37};
  c.text_col = 2;
  // One column more than the title part: the character at offset 36 is the continuation mark, with
  // its own colour below.
  c.text_width = static_cast<int>(kShown) + 1;
  c.column_colours = {{.offset = static_cast<int>(kShown), .width = 1, .attr = kMark}};
  c.row_text = [&FLM] {
    std::string text(FLM.MAIN_TITLE.view().substr(0, kShown));
    text.push_back(FLM.MAIN_TITLE.trimmed().size() > kShown ? kMore : ' ');
    return text;
  };
  // The film the tape table last showed, or the first title.
  c.start_at = [&FLM, &MEM] {
    if (MEM.SAVETITLEK.blank() && MEM.SAVEEPISODEK.blank()) return false;
    FLM.SMAINTITLEK = MEM.SAVETITLEK;
    FLM.SEPISODEK = MEM.SAVEEPISODEK;
    return true;
  };
  c.locator.length = 12;
  c.locator.target = data::flm::SMAINTITLEK;
  c.each_pass = [&](ui::BrowseTable& t) {
    list.draw_words();
    // Without a bar film the buffer must not be shown, so the panel is blanked; the search words
    // are already drawn by then.
    if (!t.reread_bar()) {
      blank_panel(s);
      return;
    }
    draw_panel(s, FLM);
    MEM.SAVETAPE = FLM.TAPE_NUMBER;
    MEM.SAVECOUNTER = FLM.COUNTER_NUM;
  };

  ui::BrowseTable table(rt, std::move(c));
  table.run();
  list.close([&MEM] {
    MEM.SAVETAPE.clear();
    MEM.SAVECOUNTER.clear();
  });
}

}  // namespace cinetrove::films
