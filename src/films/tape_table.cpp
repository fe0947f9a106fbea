/*
 * Shows films in tape order with a detail panel beside the list. TapeTbl fills a BrowseConfig with
 * callbacks, lets FilmList attach the behaviour shared by film lists, and then runs a BrowseTable
 * on it. The callbacks and the drawing code meet in the film buffer FLM: start_at loads the key to
 * seek, and each pass draws the panel from the bar's record. The callbacks hold locals by
 * reference, so the table has to run inside this function.
 */
#include "films/tape_table.h"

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

constexpr int kTop = 2, kLeft = 4;  // the window's place on the screen
constexpr std::size_t kTitleWidth = 50;
constexpr std::uint8_t kHLine = 0xC4, kVLine = 0xB3, kTee = 0xC2;
// Names are centred in 20 columns: 15-34, 36-55 and 58-77. That leaves 35 and 56 for the dividers
// and 57 for the role letter.
constexpr int kNameCols[] = {15, 36, 58};  // actors, actresses, staff

// Window-relative drawing.
void put(host::Screen& s, int row, int col, std::string_view text, std::uint8_t a) {
  // Window positions count from 1, hence the - 1: window row 4, column 19 is screen row 5, column
  // 22.
  s.put(kTop + row - 1, kLeft + col - 1, text, a);
}

void open_window(host::Screen& s) {
  s.open({.row = kTop, .col = kLeft, .rows = 20, .cols = 77, .fill = kWindow});
  s.box(kTop + 1, kLeft, 19, 14, kWindow);
  put(s, 4, 19, "Title:", kWindow);
  put(s, 7, 25, "Category:", kWindow);
  put(s, 7, 59, "Rating:", kWindow);
  put(s, 8, 22, "Rec. Source:", kWindow);
  put(s, 8, 60, "Stars:", kWindow);
  put(s, 9, 22, "Record Date:", kWindow);
  put(s, 9, 56, "Play Time:", kWindow);
  put(s, 10, 24, "Copyright:", kWindow);
  put(s, 12, 31, "PERFORMERS", kWindow);
  put(s, 12, 65, "STAFF", kWindow);
  // Three name columns under one line, divided at columns 35 and 56.
  s.fill(kTop + 12, kLeft + 14, 1, 63, kHLine, kWindow);
  for (int col : {35, 56}) {
    s.fill(kTop + 12, kLeft + col - 1, 1, 1, kTee, kWindow);
    s.fill(kTop + 13, kLeft + col - 1, 5, 1, kVLine, kWindow);
  }
  // The staff's roles: writers, director, producer, company.
  int row = 14;
  // One letter for each name row from 14 to 18; the order must match the third column of names in
  // draw_panel.
  for (const char* role : {"W", "W", "D", "P", "C"}) put(s, row++, 57, role, kList);
}

void draw_panel(host::Screen& s, const data::FlmRecord& f) {
  put(s, 4, 26, centred(f.MAIN_TITLE.view(), kTitleWidth), kValue);
  // The eight blanks wipe the "Episode:" label left by the film drawn before.
  put(s, 5, 17, f.EPISODE_TITL.blank() ? "        " : "Episode:", kWindow);
  put(s, 5, 26, centred(f.EPISODE_TITL.view(), kTitleWidth), kValue);
  put(s, 7, 35, f.CATAGORY.view(), kValue);
  put(s, 8, 35, f.RECORD_SOURC.view(), kValue);
  put(s, 9, 35, host::picture_show("D1", f.RECORD_DATE.view()), kValue);
  put(s, 10, 35, host::picture_show("P##P", f.COPYRIGHT_YR.view()), kValue);
  put(s, 7, 67, f.MPB_RATING.view(), kValue);
  put(s, 8, 67, f.STARS.view(), kValue);
  put(s, 9, 67, host::picture_show("T1", f.PLAYTIME.view()), kValue);
  const data::Str* names[][3] = {
      {&f.LEAD_ACTOR_1, &f.LEAD_ACTRS_1, &f.WRITER_1},
      {&f.LEAD_ACTOR_2, &f.LEAD_ACTRS_2, &f.WRITER_2},
      {&f.SUPP_ACTOR_1, &f.SUPP_ACTRS_1, &f.DIRECTOR},
      {&f.SUPP_ACTOR_2, &f.SUPP_ACTRS_2, &f.PRODUCER},
      {&f.SUPP_ACTOR_3, &f.SUPP_ACTRS_3, &f.PROD_COMPANY},
  };
  int row = 14;
  for (const auto& line : names) {
    for (int i = 0; i < 3; ++i) put(s, row, kNameCols[i], centred(line[i]->view(), 20), kValue);
    ++row;
  }
}

void blank_panel(host::Screen& s) {
  // Drawing an empty record blanks the same cells that draw_panel fills, so the two cannot drift
  // apart.
  const data::FlmRecord none;  // every field blank
  draw_panel(s, none);
}

}  // namespace

void TapeTbl(Runtime& rt) {
  auto& FLM = rt.files.FLM;
  auto& MEM = rt.MEM;
  auto& s = rt.screen;

  ui::BrowseConfig c;
  c.name = "TapeTbl";
  c.key = data::FLM_KTAPE;
  FilmList list(rt, c, [&s] { blank_panel(s); });
  c.open_window = [&s, &list] {
    open_window(s);
    // The words of a word search on the bottom line of the list's box.
    list.show_words_at(kTop + 19, kLeft + 1, 12, kWindow, static_cast<char>(kHLine));
  };
  c.area = {.row = 3, .col = 2, .rows = 17, .cols = 12};
  c.text_col = 3;
  c.text_width = 10;
  c.row_text = [&FLM] { return FLM.TAPE_NUMBER.str() + " " + FLM.COUNTER_NUM.str(); };
  // The film the film table last showed, or the first tape.
  c.start_at = [&FLM, &MEM] {
    // Returning false leaves the list to start at the first tape; before returning true, both
    // parts of the tape key must be in FLM.
    if (MEM.SAVETAPE.blank() && MEM.SAVECOUNTER.blank()) return false;
    FLM.TAPE_NUMBER = MEM.SAVETAPE;
    FLM.COUNTER_NUM = MEM.SAVECOUNTER;
    return true;
  };
  c.locator.length = 4;
  c.locator.target = data::flm::TAPE_NUMBER;
  c.locator.from_right = true;
  c.each_pass = [&](ui::BrowseTable& t) {
    list.draw_words();
    // The panel is drawn from FLM, so the bar's record is read again first. When that fails the
    // panel is blanked and the saved title and episode heads stay as they were.
    if (!t.reread_bar()) {
      blank_panel(s);
      return;
    }
    draw_panel(s, FLM);
    MEM.SAVETITLEK = FLM.SMAINTITLEK;
    MEM.SAVEEPISODEK = FLM.SEPISODEK;
  };

  ui::BrowseTable table(rt, std::move(c));
  table.run();
  // The clearing is passed as a callback instead of done here, because leaving with Left or Right
  // must keep both heads for the film table.
  list.close([&MEM] {
    MEM.SAVETITLEK.clear();
    MEM.SAVEEPISODEK.clear();
  });
}

}  // namespace cinetrove::films
