#include "films/film_form.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/codes_record.h"
#include "data/film_record.h"
#include "data/layouts.h"
#include "data/memory.h"
#include "films/form_look.h"
#include "films/notes_form.h"
#include "host/keys.h"
#include "host/picture.h"
#include "host/screen.h"
#include "reference/code_table.h"
#include "reference/people_table.h"
#include "system/runtime.h"
#include "ui/proper.h"
#include "ui/update_form.h"

namespace cinetrove::films {
namespace {

using host::attr;
using ui::FormField;
using ui::FormFieldKind;
using ui::Step;
using ui::UpdateForm;

// The window covers rows 1 to 21 from column 1, so its places are screen
// places too (the look-up lists open at the screen cursor).
constexpr int kWindowRows = 21;

// The F5 hint on the key-help line, in that part's yellow on green.
constexpr std::string_view kHint = "F5=Performer Lookup";
constexpr int kHintRow = 22;
constexpr int kHintCol = 50;
constexpr std::uint8_t kHintAttr = attr(14, 2);

// Form field numbers: 2 to 14 the upper part, 15 and 16 hidden, 17 to 31
// the names, 32 and 33 hidden, 34 the end field.
constexpr int kLastUpperField = 14;
constexpr int kFirstNameField = 17;
constexpr int kLastNameField = 31;

constexpr int kLeftCol = 18;  // the upper part's fields
constexpr int kChoiceCol = 51;
constexpr int kCodeWidth = 10;
// The date and the year take their shown width plus room for a century
// typed with the year ("12/31/1999", "1999").
const int kDateWidth = host::picture_entry_width("D1");
const int kYearWidth = host::picture_entry_width("P##P");
constexpr int kNameWidth = 20;

void show_hint(UpdateForm& f, bool on) {
  const std::string text = on ? std::string(kHint) : std::string(kHint.size(), ' ');
  f.screen().put(kHintRow, kHintCol, text, kHintAttr);
}

// Titles and staff names typed with a first character after "Z" (a small
// letter) are proper-cased; anything else is kept exactly as typed.
Step proper_cased(UpdateForm& f, data::Str field) {
  if (ui::proper_case_field(field)) f.show(f.field());
  return Step::next();
}

void draw(UpdateForm& f) {
  struct Prompt {
    int row, col;
    std::string_view text;
    char hot;
  };
  static constexpr Prompt kPrompts[] = {
      {1, 5, "Tape Number:", 'T'},       {2, 2, "Counter Number:", 'N'},
      {4, 6, "Main Title:", 'M'},        {5, 9, "Episode:", 'E'},
      {7, 8, "Category:", 'C'},          {8, 8, "Playtime:", 'y'},
      {9, 5, "Record Date:", 'D'},       {10, 3, "Record Source:", 'S'},
      {11, 2, "Copyright Year:", 'g'},   {7, 39, "MPB Rating:", 'R'},
      {8, 37, "Record Speed:", 'p'},     {9, 39, "Audio Type:", 'u'},
      {10, 34, "Noise Reduction:", 'i'}, {14, 9, "ACTORS", 'O'},
      {14, 31, "ACTRESSES", 'A'},        {14, 66, "STAFF", 'F'},
      {15, 50, "Writers: ", 0},          {18, 49, "Director: ", 0},
      {19, 49, "Producer:", 0},          {20, 50, "Company:", 0},
  };
  for (const Prompt& p : kPrompts) look::prompt(f, p.row, p.col, p.text, p.hot);

  // The line between the upper part and the three name columns.
  auto& s = f.screen();
  const int top = s.top_row(), left = s.left_col();
  s.fill(top + 12, left, 1, host::kCols, 0xC4, look::kWindow);
  for (int col : {24, 48}) {
    s.put(top + 12, left + col - 1, "\xC2", look::kWindow);
    s.fill(top + 13, left + col - 1, kWindowRows - 13, 1, 0xB3, look::kWindow);
  }
}

FormField entry(int row, int col, int width, data::Str var, const char* help, char hot = 0,
                std::string_view picture = "") {
  FormField f;
  f.def = look::entry(row, col, width, var.span(), picture);
  f.help = help;
  f.hot = hot;
  return f;
}

FormField title(int row, data::Str var, const char* help, char hot) {
  FormField f = entry(row, kLeftCol, static_cast<int>(var.size()), var, help, hot);
  f.complete = [var](UpdateForm& form) { return proper_cased(form, var); };
  return f;
}

// A category or recording source: never typed into. Reached moving
// forward it opens the code list of its type at the film's code; a pick
// is stored, leaving the list without one goes back to the field before.
FormField code_field(int row, data::Str var, std::string_view type, void (*table)(Runtime&),
                     const char* help, char hot) {
  FormField f;
  f.kind = FormFieldKind::LookUp;
  f.def = {
      .row = row, .col = kLeftCol, .width = kCodeWidth, .var = var.span(), .attr = look::kField};
  f.help = help;
  f.hot = hot;
  f.lookup.prepare = [var, type](Runtime& rt) {
    auto& COD = rt.files.COD;
    COD.SCODETYPE = type;
    COD.SCODE = var;
    (void)rt.files.codes().get(data::COD_KCODES);
  };
  f.lookup.table = table;
  f.lookup.take = [var](Runtime& rt) mutable { var = rt.files.COD.SCODE; };
  f.lookup.cancelled = Step::back();
  return f;
}

FormField choice(int row, data::Str var, const char* help, char hot,
                 std::vector<host::ItemDef> items) {
  FormField f;
  f.kind = FormFieldKind::Choice;
  f.def = look::choice(row, kChoiceCol, var.span(), std::move(items));
  f.help = help;
  f.hot = hot;
  return f;
}

// A person's name: typed freely; F5 opens the list of names at the typed
// text, beside the field, and a pick is stored. Staff names are
// proper-cased like titles; actors' and actresses' names never are.
FormField name_field(int row, int col, data::Str var, const char* help, bool staff, char hot = 0) {
  FormField f = entry(row, col, kNameWidth, var, help, hot);
  f.lookup.key = key::F5;
  f.lookup.prepare = [var, row, col](Runtime& rt) {
    rt.files.PEO.NAMES = var;
    (void)rt.files.people().get(data::PEO_KNAMES);
    rt.screen.put(row, col, "");  // the list opens at the cursor
  };
  f.lookup.table = reference::PeoLU;
  f.lookup.take = [var](Runtime& rt) mutable { var = rt.files.PEO.NAMES; };
  if (staff) f.complete = [var](UpdateForm& form) { return proper_cased(form, var); };
  return f;
}

// A hidden field that shows or blanks the F5 hint as the cursor passes it.
FormField hint_field(bool on) {
  FormField f;
  f.kind = FormFieldKind::Separator;
  f.complete = [on](UpdateForm& form) {
    show_hint(form, on);
    return Step::next();
  };
  return f;
}

// The shading around the fields of the upper part (one line each) and of
// the three name columns.
void shade_fields(UpdateForm& f) {
  struct Shaded {
    int row, col, width;
  };
  static const Shaded kShaded[] = {
      {1, kLeftCol, 4},          {2, kLeftCol, 5},           {4, kLeftCol, 50},
      {5, kLeftCol, 50},         {7, kLeftCol, kCodeWidth},  {8, kLeftCol, 5},
      {9, kLeftCol, kDateWidth}, {10, kLeftCol, kCodeWidth}, {11, kLeftCol, kYearWidth},
      {7, kChoiceCol, 5},        {8, kChoiceCol, 3},         {9, kChoiceCol, 6},
      {10, kChoiceCol, 3},
  };
  for (const Shaded& s : kShaded) look::shade(f, s.row, s.col, s.width);
  for (int col : {2, 26, 59}) {
    look::shade(f, 15, col, kNameWidth, 2);
    look::shade(f, 18, col, kNameWidth, 3);
  }
}

// After the film is written: its second page, for the same record. A
// second page that wrote ends the form; one left without writing leaves
// the film as it is in the file and this page in change mode: after F7 it
// closes too, after Esc or Up the cursor goes back to Company.
Step second_page(UpdateForm& f) {
  Runtime& rt = f.rt();
  rt.MEM.REQUEST = data::request::kChange;
  FilmUpd2(rt);
  if (rt.MEM.REQUEST == 0) return Step::close();
  if (rt.screen.keycode() == key::Cancel) return Step::close();
  return Step::back();
}

// The fields above the names, in screen order (fields 2 to 14).
void add_upper_fields(std::vector<FormField>& fields, data::FlmRecord& FLM) {
  fields.push_back(entry(1, kLeftCol, 4, FLM.TAPE_NUMBER, "FLM:TAPE_NUMBER", 'T'));
  fields.push_back(entry(2, kLeftCol, 5, FLM.COUNTER_NUM, "FLM:COUNTER_NUM", 'N'));
  fields.push_back(title(4, FLM.MAIN_TITLE, "FLM:MAIN_TITLE", 'M'));
  fields.push_back(title(5, FLM.EPISODE_TITL, "FLM:EPISODE_TITL", 'E'));
  // The code fields have no help topic of their own: they show the one of
  // the field before.
  fields.push_back(code_field(7, FLM.CATAGORY, data::cod::kCategory, reference::CatTbl,
                              "FLM:EPISODE_TITL", 'C'));
  fields.push_back(entry(8, kLeftCol, 5, FLM.PLAYTIME, "FLM:PLAYTIME", 'y', "T1"));
  fields.push_back(entry(9, kLeftCol, kDateWidth, FLM.RECORD_DATE, "FLM:RECORD_DATE", 'D', "D1"));
  fields.push_back(code_field(10, FLM.RECORD_SOURC, data::cod::kSource, reference::SrcTbl,
                              "FLM:RECORD_DATE", 'S'));
  fields.push_back(
      entry(11, kLeftCol, kYearWidth, FLM.COPYRIGHT_YR, "FLM:COPYRIGHT_YR", 'g', "P##P"));
  fields.push_back(choice(7, FLM.MPB_RATING, "FLM:MPB_RATING", 'R',
                          {{"NR", 7, 58},
                           {"G", 7, 61},
                           {"PG", 7, 63},
                           {"PG-13", 7, 66},
                           {"R", 7, 72},
                           {"NC17", 7, 74},
                           {"X", 7, 79}}));
  fields.push_back(choice(8, FLM.SRECORDSPEED, "FLM:SRECORDSPEED", 'p',
                          {{"SP", 8, 58}, {"EP", 8, 63}, {"SLP", 8, 68}, {"Unk", 8, 74}}));
  fields.push_back(choice(9, FLM.SAUDIOTYPE, "FLM:SAUDIOTYPE", 'u',
                          {{"Mono", 9, 58}, {"Stereo", 9, 65}, {"HiFi", 9, 74}}));
  fields.push_back(
      choice(10, FLM.SNOISEREDUCT, "FLM:SNOISEREDUCT", 'i', {{"No", 10, 58}, {"Yes", 10, 64}}));
}

// The names with the hint's fields around them (fields 15 to 33).
void add_name_fields(std::vector<FormField>& fields, data::FlmRecord& FLM) {
  fields.push_back(hint_field(false));  // 15
  fields.push_back(hint_field(true));   // 16

  constexpr bool kActor = false, kStaff = true;
  fields.push_back(name_field(15, 2, FLM.LEAD_ACTOR_1, "FLM:LEAD_ACTOR_1", kActor, 'O'));
  fields.push_back(name_field(16, 2, FLM.LEAD_ACTOR_2, "FLM:LEAD_ACTOR_2", kActor));
  fields.push_back(name_field(18, 2, FLM.SUPP_ACTOR_1, "FLM:SUPP_ACTOR_1", kActor));
  fields.push_back(name_field(19, 2, FLM.SUPP_ACTOR_2, "FLM:SUPP_ACTOR_2", kActor));
  fields.push_back(name_field(20, 2, FLM.SUPP_ACTOR_3, "FLM:SUPP_ACTOR_3", kActor));
  fields.push_back(name_field(15, 26, FLM.LEAD_ACTRS_1, "FLM:LEAD_ACTRS_1", kActor, 'A'));
  fields.push_back(name_field(16, 26, FLM.LEAD_ACTRS_2, "FLM:LEAD_ACTRS_2", kActor));
  fields.push_back(name_field(18, 26, FLM.SUPP_ACTRS_1, "FLM:SUPP_ACTRS_1", kActor));
  fields.push_back(name_field(19, 26, FLM.SUPP_ACTRS_2, "FLM:SUPP_ACTRS_2", kActor));
  fields.push_back(name_field(20, 26, FLM.SUPP_ACTRS_3, "FLM:SUPP_ACTRS_3", kActor));
  fields.push_back(name_field(15, 59, FLM.WRITER_1, "FLM:WRITER_1", kStaff, 'F'));
  fields.push_back(name_field(16, 59, FLM.WRITER_2, "FLM:WRITER_2", kStaff));
  fields.push_back(name_field(18, 59, FLM.DIRECTOR, "FLM:DIRECTOR", kStaff));
  fields.push_back(name_field(19, 59, FLM.PRODUCER, "FLM:PRODUCER", kStaff));
  fields.push_back(name_field(20, 59, FLM.PROD_COMPANY, "FLM:PROD_COMPANY", kStaff));

  fields.push_back(hint_field(true));   // 32
  fields.push_back(hint_field(false));  // 33
}
}  // namespace

void FilmUpd(Runtime& rt) {
  auto& FLM = rt.files.FLM;

  ui::FormDef def;
  def.name = "FilmUpd";
  def.window = {
      .row = 1, .col = 1, .rows = kWindowRows, .cols = host::kCols, .fill = look::kWindow};
  def.draw = [](UpdateForm& f) {
    draw(f);
    shade_fields(f);
  };
  def.file = &rt.files.films();
  def.files = {{&rt.files.films(), std::string(data::label::kFilms)},
               {&rt.files.codes(), std::string(data::label::kCodes)},
               {&rt.files.people(), std::string(data::label::kPeople)}};
  def.memo = FLM.DESCRIPTION.span();
  def.open_row = 1;
  def.open_col = kLeftCol;
  def.end_row = 20;
  def.end_col = host::kCols;
  def.wait_before_write = true;
  def.after_write = second_page;
  // The hint is on the screen while the cursor is among the name fields,
  // also when it got there (or left) with Alt and a letter.
  def.each_pass = [](UpdateForm& f) {
    const int n = f.field();
    if (n >= kFirstNameField && n <= kLastNameField) {
      show_hint(f, true);
    } else if (n >= UpdateForm::first_data_field() && n <= kLastUpperField) {
      show_hint(f, false);
    }
  };

  add_upper_fields(def.fields, FLM);
  add_name_fields(def.fields, FLM);
  UpdateForm(rt, std::move(def)).run();
}

}  // namespace cinetrove::films
