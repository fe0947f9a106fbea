/*
 * Recases text in two passes and rewrites a field only when its first character passes a test.
 */
#include "ui/proper.h"

namespace cinetrove::ui {

std::string PROPER(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // Needs the lowering done first: "DARK sTAR" is "dark star" by now and ends as "Dark Star".
  for (std::size_t i = 0; i < out.size(); ++i) {
    const bool starts_word = i == 0 || out[i - 1] == ' ';
    if (starts_word && out[i] >= 'a' && out[i] <= 'z')
      out[i] = static_cast<char>(out[i] - 'a' + 'A');
  }
  return out;
}

bool wants_proper_case(std::string_view text) {
  // The casts keep bytes from 0x80 up above 'Z' where char is signed.
  return !text.empty() &&
         static_cast<unsigned char>(text.front()) > static_cast<unsigned char>('Z');
}

bool proper_case_field(data::Str field) {
  if (!wants_proper_case(field.view())) return false;
  field = PROPER(field.view());
  return true;
}

}  // namespace cinetrove::ui
