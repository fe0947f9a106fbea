/*
 * Describes a two-field form over the settings buffer and hands it to ui::UpdateForm, which calls
 * draw for the fixed parts of the window and edits the heading and the path in place. Neither
 * field has a completion handler, so nothing here checks or alters the typed text.
 */
#include "reference/prefer.h"

#include <string>

#include "data/layouts.h"
#include "data/memory.h"
#include "host/screen.h"
#include "system/runtime.h"
#include "ui/update_form.h"

namespace cinetrove::reference {
namespace {

using host::attr;

constexpr std::uint8_t kWindowAttr = attr(7, 5);  // light grey on magenta
constexpr std::uint8_t kFrameAttr = attr(15, 5);  // bright white on magenta
constexpr std::uint8_t kBandAttr = attr(14, 5);   // yellow on magenta
constexpr std::uint8_t kEntryAttr = attr(0, 7);   // black on light grey
constexpr std::uint8_t kShadowAttr = attr(8, 0);  // dark grey on black
// The last row and the last column belong to the shadow, so the frame is 6 by 69.
constexpr int kRows = 7, kCols = 70;

void draw(ui::UpdateForm& f) {
  auto& s = f.screen();
  const int top = s.top_row(), left = s.left_col();
  // The corners beside the shadow show the screen beneath; the shadow
  // keeps the characters beneath in its own colours.
  s.see_through(1, kCols);
  s.see_through(kRows, 1);
  // Rows 2 to 6 of the right edge; the bottom strip below runs through column 70 and so covers the
  // lower right corner.
  s.see_through(2, kCols, kRows - 2, 1);
  s.see_through(kRows, 2, 1, kCols - 1);
  s.paint(top + 1, left + kCols - 1, kRows - 2, 1, kShadowAttr);
  s.paint(top + kRows - 1, left + 1, 1, kCols - 1, kShadowAttr);

  s.box(top, left, kRows - 1, kCols - 1, kFrameAttr);
  s.fill(top + 1, left + 1, 1, kCols - 3, ' ', kBandAttr);
  s.fill(top + 2, left + 1, 1, kCols - 3, ' ', kBandAttr);
  f.put(2, 24, "Default Report Heading", kBandAttr);
  f.put(5, 8, "Page Program with Path: ", kBandAttr);
}

}  // namespace

void PREFER(Runtime& rt) {
  auto& CFG = rt.files.CFG;
  // The form works on MEM.REQUEST, so whatever request the caller left there is replaced before
  // the form runs.
  rt.MEM.REQUEST = data::request::kChange;

  ui::FormDef def;
  def.name = "PREFER";
  def.window = {.row = 7, .col = 6, .rows = kRows, .cols = kCols, .fill = kWindowAttr};
  def.draw = draw;
  def.file = &rt.files.config();
  def.files = {{&rt.files.config(), std::string(data::label::kConfig)}};
  def.open_row = 3;
  def.open_col = 3;
  def.end_row = 5;
  // One column past the page field, which covers columns 32 to 61.
  def.end_col = 62;

  ui::FormField heading;
  heading.def = {.row = 3,
                 .col = 3,
                 .width = 65,
                 .var = CFG.SDEFHEADER.span(),
                 .attr = kEntryAttr,
                 .select_attr = kEntryAttr};
  heading.help = "CFG:sDefHeader";
  def.fields.push_back(std::move(heading));

  ui::FormField page;
  page.def = {.row = 5,
              .col = 32,
              .width = 30,
              .var = CFG.SESTFILEPATH.span(),
              .attr = kEntryAttr,
              .select_attr = kEntryAttr};
  page.help = "CFG:sEstFilePath";
  def.fields.push_back(std::move(page));

  ui::UpdateForm(rt, std::move(def)).run();
}

}  // namespace cinetrove::reference
