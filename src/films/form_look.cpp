/*
 * Builds field definitions and draws the decoration around fields: entry and choice only return
 * descriptions bound to the caller's characters, while shade and prompt put text on the form at
 * once.
 */
#include "films/form_look.h"

#include <string>
#include <utility>

#include "ui/update_form.h"

namespace cinetrove::films::look {

host::FieldDef entry(int row, int col, int width, std::span<char> var, std::string_view picture) {
  return {.kind = host::FieldKind::Entry,
          .row = row,
          .col = col,
          .width = picture.empty() ? width : 0,
          .picture = std::string(picture),
          .var = var,
          .attr = kField,
          .select_attr = kEditing};
}

host::FieldDef choice(int row, int col, std::span<char> var, std::vector<host::ItemDef> items) {
  return {.kind = host::FieldKind::Choice,
          .row = row,
          .col = col,
          .width = static_cast<int>(var.size()),
          .var = var,
          .attr = kField,
          .select_attr = kEditing,
          .items = std::move(items),
          .item_attr = kWindow};
}

// A field at column 10, 5 wide, covers columns 10 to 14, so its blocks stand at 9 and 15.
void shade(ui::UpdateForm& form, int row, int col, int width, int rows) {
  for (int r = row; r < row + rows; ++r) {
    form.put(r, col - 1, "\xDE", kShade);      // right half block, against the field
    form.put(r, col + width, "\xDD", kShade);  // left half block
  }
}

void prompt(ui::UpdateForm& form, int row, int col, std::string_view text, char hot) {
  form.put(row, col, text, kWindow);
  if (hot == 0) return;
  // The letter is drawn over the finished prompt; one that does not occur leaves the prompt plain.
  if (const auto at = text.find(hot); at != std::string_view::npos) {
    form.put(row, col + static_cast<int>(at), text.substr(at, 1), kHot);
  }
}

}  // namespace cinetrove::films::look
