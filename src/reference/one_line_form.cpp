/*
 * Turns a OneLineForm description into a ui::UpdateForm with a single entry field and runs it. The
 * field is tied directly to the caller's record buffer, so the duplicate-key test made on
 * completion finds the new value there. That test reads through the same file and buffer, and so
 * must put both back before the form goes on.
 */
#include "reference/one_line_form.h"

#include <algorithm>
#include <vector>

#include "data/memory.h"
#include "host/screen.h"
#include "system/runtime.h"
#include "ui/proper.h"
#include "ui/update_form.h"

namespace cinetrove::reference {
namespace {

using host::attr;

constexpr std::uint8_t kWindowAttr = attr(1, 7);     // blue on light grey
constexpr std::uint8_t kTriangleAttr = attr(14, 0);  // yellow on black

}  // namespace

bool key_held_by_another(host::RecordFile& file, int key, std::span<char> record, bool adding) {
  const std::vector<char> saved(record.begin(), record.end());
  const std::int64_t own = file.pointer();
  // When record 7 is being changed, a match at 7 is the record itself and does not count; a match
  // at 9 does.
  const bool found = file.get(key).good() && (adding || file.pointer() != own);
  // get_no brings back the stored record, so the saved buffer with the typed value is copied in
  // after it, not before.
  if (!adding && own != 0) file.get_no(own);
  std::copy(saved.begin(), saved.end(), record.begin());
  return found;
}

void run_one_line_form(Runtime& rt, const OneLineForm& form) {
  // A ten-character value gives a 12-column window: triangles in columns 1 and 12, the field in 2
  // to 11.
  const int width = static_cast<int>(form.value.size());
  ui::FormDef def;
  def.name = form.name;
  def.window = {.rows = 1, .cols = width + 2, .at_cursor = true, .fill = kWindowAttr};
  def.draw = [width](ui::UpdateForm& f) {
    f.put(1, 1, "\x10", kTriangleAttr);
    f.put(1, width + 2, "\x11", kTriangleAttr);
  };
  def.file = form.file;
  def.files = {{form.file, form.file_name}};
  def.open_row = 1;
  def.open_col = 6;
  def.end_row = 1;
  def.end_col = width + 2;

  ui::FormField field;
  field.kind = ui::FormFieldKind::Entry;
  field.def = {.row = 1,
               .col = 2,
               .width = width,
               .var = form.value.span(),
               .attr = kWindowAttr,
               .select_attr = kWindowAttr};
  field.help = form.help;
  field.complete = [form](ui::UpdateForm& f) {
    const bool adding = f.mode() == data::request::kAdd;
    if (key_held_by_another(*form.file, form.key, form.record, adding)) {
      f.screen().beep();
      return ui::Step::same();
    }
    if (ui::proper_case_field(form.value)) f.show(f.field());
    return ui::Step::next();
  };
  def.fields.push_back(std::move(field));

  ui::UpdateForm(rt, std::move(def)).run();
}

}  // namespace cinetrove::reference
