#include "films/film_list.h"

#include <utility>

#include "data/layouts.h"
#include "films/film_form.h"
#include "films/find_words.h"
#include "films/search.h"
#include "films/word_filter.h"
#include "host/keys.h"
#include "host/screen.h"
#include "host/text.h"
#include "reports/report_menu.h"
#include "system/runtime.h"

namespace cinetrove::films {

std::string centred(std::string_view text, std::size_t width) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string(width, ' ');
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (text.size() >= width) return std::string(text.substr(0, width));
  const std::size_t left = (width - text.size()) / 2;
  std::string out(left, ' ');
  out += text;
  out.resize(width, ' ');
  return out;
}

FilmList::FilmList(Runtime& rt, ui::BrowseConfig& c, std::function<void()> blank_panel)
    : rt_(rt), blank_panel_(std::move(blank_panel)) {
  auto& FLM = rt.files.FLM;
  c.file = &rt.files.films();
  c.file_name = data::label::kFilms;
  c.record = FLM.record();
  c.list_attr = film_colours::kList;
  c.bar_attr = film_colours::kBar;
  c.filter = [&rt] { return passes_filters(rt.files.FLM, rt.MEM); };
  c.candidates = [&rt] { return filter_candidates(rt.files.films(), rt.MEM); };
  c.form = [&rt] { FilmUpd(rt); };
  // A new film starts with every field and its description blank.
  c.prepare_add = [&FLM] { FLM.clear(); };
  c.enter_picks = false;  // the film lists are never opened to pick a film
  c.empty = ui::EmptyList::Prompt;
  c.rebuild_after_first_add = true;
  c.key_hook = [this](ui::BrowseTable& t, int k) { return key(t, k); };
  c.key_help = {{"F4", "=Find"}};
}

ui::Outcome FilmList::key(ui::BrowseTable& table, int k) {
  auto& MEM = rt_.MEM;
  const bool empty = table.page().empty();
  switch (k) {
    case key::F3:
      if (MEM.VALUE.blank() && MEM.FIND.blank()) {
        rt_.screen.beep();
        return ui::Outcome::Handled;
      }
      reports::RptMenu(rt_);
      blank_panel_();
      return ui::Outcome::FirstPage;
    case key::F4:
      if (!FindWord(rt_)) return ui::Outcome::Handled;
      blank_panel_();
      draw_words();
      return ui::Outcome::Rebuild;
    case key::F5:
      Srch_For(rt_);
      blank_panel_();
      return ui::Outcome::Rebuild;
    case key::F6:
      MEM.VALUE.clear();
      MEM.FIND.clear();
      blank_panel_();
      draw_words();
      return ui::Outcome::FirstPage;
    case key::Left:
    case key::Right: {
      if (empty) return ui::Outcome::NotMine;
      const int keys[] = {k, key::Down};
      rt_.screen.stuff_keys(keys);
      handed_over_ = true;
      return ui::Outcome::HandOver;
    }
    // A change or a delete through the form may leave no film to list
    // (under a filter, a changed film may no longer name the person).
    case key::Enter:
    case key::CtrlEnter:
    case key::F2:
    case key::Del:
      if (!empty) blank_panel_();
      return ui::Outcome::NotMine;
    default:
      break;
  }
  if (k == key::alt('c')) {
    if (empty) return ui::Outcome::NotMine;
    table.add_record(true);
    return ui::Outcome::Handled;
  }
  return ui::Outcome::NotMine;
}

void FilmList::close(const std::function<void()>& forget) {
  if (handed_over_) return;
  forget();
  rt_.MEM.VALUE.clear();
  rt_.MEM.FIND.clear();
}

void FilmList::show_words_at(int row, int col, int width, std::uint8_t attr, char frame) {
  words_row_ = row;
  words_col_ = col;
  words_width_ = width;
  words_attr_ = attr;
  frame_.assign(static_cast<std::size_t>(width), frame);
}

void FilmList::draw_words() {
  if (words_width_ == 0) return;
  const std::string_view words = host::text::trim(rt_.MEM.FIND.view());
  if (words.empty()) {
    rt_.screen.put(words_row_, words_col_, frame_, words_attr_);
    return;
  }
  // On the frame line with a blank either side; where that does not fit
  // (the tape list's narrow frame), without the blanks; words cut off end
  // in the continuation mark.
  const auto width = static_cast<std::size_t>(words_width_);
  std::string text = " Find: " + std::string(words) + " ";
  if (text.size() > width) text = "Find: " + std::string(words);
  if (text.size() > width) {
    text.resize(width - 1);
    text.push_back('\x10');
  }
  std::string line = frame_;
  line.replace(0, text.size(), text);
  rt_.screen.put(words_row_, words_col_, line, words_attr_);
}

}  // namespace cinetrove::films
