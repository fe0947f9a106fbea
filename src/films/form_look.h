// The look the two pages of the film form share: yellow on magenta, entry
// fields in blue on grey framed by black half blocks, prompts with one
// letter in bright white, choice texts in the window colour with the
// marked one in bright white on blue.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "host/screen.h"

namespace cinetrove::ui {
class UpdateForm;
}

namespace cinetrove::films::look {

inline constexpr std::uint8_t kWindow = host::attr(14, 5);   // yellow on magenta
inline constexpr std::uint8_t kHot = host::attr(15, 5);      // the highlighted letter
inline constexpr std::uint8_t kField = host::attr(1, 7);     // blue on grey
inline constexpr std::uint8_t kEditing = host::attr(15, 1);  // bright white on blue
inline constexpr std::uint8_t kShade = host::attr(0, 5);     // black on magenta

// An entry field at a window-relative place.
host::FieldDef entry(int row, int col, int width, std::span<char> var,
                     std::string_view picture = "");
// A choice field that shows its variable at (row, col), as wide as the
// variable, with its texts at their columns of the same row.
host::FieldDef choice(int row, int col, std::span<char> var, std::vector<host::ItemDef> items);

// The black block shading around a field of `rows` lines of `width`
// columns: a half block on each side of every line.
void shade(ui::UpdateForm& form, int row, int col, int width, int rows = 1);

// A prompt in the window colour; the first `hot` in it (matched exactly,
// letter case included) in bright white. hot 0: none.
void prompt(ui::UpdateForm& form, int row, int col, std::string_view text, char hot = 0);

}  // namespace cinetrove::films::look
