/*
 * Lays out one form page and hands it to ui::UpdateForm, which runs it. The entries are bound to
 * spans of the film buffer FLM, so the page edits the record already held there. The draw callback
 * paints prompts and shading at the same rows and columns the entries use, so both sets of
 * positions must change together.
 */
#include "films/notes_form.h"

#include <cstdint>
#include <string>
#include <utility>

#include "data/film_record.h"
#include "data/layouts.h"
#include "films/form_look.h"
#include "host/screen.h"
#include "system/runtime.h"
#include "ui/update_form.h"

namespace cinetrove::films {
namespace {

using host::attr;

constexpr int kRows = 15;
constexpr std::uint8_t kRule = attr(15, 5);  // the line across the first row

constexpr int kFieldCol = 14;
constexpr int kTextWidth = 65;

void draw(ui::UpdateForm& f) {
  auto& s = f.screen();
  // fill takes screen coordinates, so the rule is placed from the window's own top and left; the
  // look helpers below count from the window's corner.
  s.fill(s.top_row(), s.left_col(), 1, host::kCols, 0xC4, kRule);
  look::prompt(f, 2, 3, "Critiques:");
  look::prompt(f, 4, 6, "Awards:");
  look::prompt(f, 6, 7, "Stars:");
  look::prompt(f, 8, 4, "Descript:");
  look::shade(f, 2, kFieldCol, kTextWidth);
  look::shade(f, 4, kFieldCol, kTextWidth);
  look::shade(f, 6, kFieldCol, static_cast<int>(data::flm::STARS.length));
  look::shade(f, 8, kFieldCol, kTextWidth,
              static_cast<int>(data::flm::kMemoSize / data::flm::kMemoLine));
}

// The span outlives the by-value var, so this relies on Str pointing at bytes the film record
// owns, not at bytes of its own.
ui::FormField text_line(int row, data::Str var, const char* help) {
  ui::FormField f;
  f.def = look::entry(row, kFieldCol, kTextWidth, var.span());
  f.help = help;
  return f;
}

}  // namespace

void FilmUpd2(Runtime& rt) {
  auto& FLM = rt.files.FLM;

  ui::FormDef def;
  def.name = "FilmUpd2";
  def.window = {.row = 7, .col = 1, .rows = kRows, .cols = host::kCols, .fill = look::kWindow};
  def.draw = draw;
  def.file = &rt.files.films();
  def.files = {{&rt.files.films(), std::string(data::label::kFilms)}};
  // F1 on this page explains how to write the notes, whatever the field.
  def.help_window_topic = "MemoFld";
  def.open_row = 2;
  def.open_col = kFieldCol;
  def.end_row = 14;
  def.end_col = 79;

  def.fields.push_back(text_line(2, FLM.CRITIQUES, "FLM:CRITIQUES"));
  def.fields.push_back(text_line(4, FLM.AWARDS, "FLM:AWARDS"));

  ui::FormField stars;
  stars.kind = ui::FormFieldKind::Choice;
  // Each choice starts one blank after the one before: 21 plus one star plus a blank gives 23,
  // then 23 + 2 + 1 gives 26, and so on to 41.
  stars.def = look::choice(6, kFieldCol, FLM.STARS.span(),
                           {{"*", 6, 21},
                            {"**", 6, 23},
                            {"***", 6, 26},
                            {"****", 6, 30},
                            {"*****", 6, 35},
                            {"None", 6, 41}});
  stars.help = "FLM:STARS";
  def.fields.push_back(std::move(stars));

  // Seven lines of 65 characters: the whole memo.
  ui::FormField description;
  description.kind = ui::FormFieldKind::Memo;
  description.rows = static_cast<int>(data::flm::kMemoSize / data::flm::kMemoLine);
  description.def =
      look::entry(8, kFieldCol, static_cast<int>(data::flm::kMemoLine), FLM.DESCRIPTION.span());
  description.help = "FLM:DESCRIPTION";
  def.fields.push_back(std::move(description));

  ui::UpdateForm(rt, std::move(def)).run();
}

}  // namespace cinetrove::films
