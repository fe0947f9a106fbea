// Text helpers for the system's code page 437 bytes, one of each for the
// whole program: letter case, the folding the keys compare by, blanks, and
// the nearest code page 437 spelling of a character the code page lacks.
//
// Upper-casing (upper) changes only the ASCII letters, as DOS names and
// the system's own words need. Key folding (fold_key) is what keys and word
// searches compare by: every letter without regard to case or accent, so
// 'é', 'É', 'è', 'ê', 'ë' all fold to 'E', 'ñ' to 'N', 'ç' to 'C'; other
// bytes stay.
//
// Text coming in (typed keys, imported files) is Unicode; nearest_cp437()
// gives the code page 437 spelling of one character: itself where the code
// page has it, else its nearest equivalent ('À' -> "A", '’' -> "'", '—' ->
// "-", '€' -> "E", 'œ' -> "oe"), or nothing when there is none (the caller
// refuses it: a beep, an import message). A combining accent gives an
// empty spelling: the letter before it stands for both.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cinetrove::host::text {

// ASCII a-z to A-Z; every other byte unchanged.
char upper(char c);
std::string upper(std::string_view s);
// ASCII A-Z to a-z; every other byte unchanged.
char lower(char c);
std::string lower(std::string_view s);

// The byte keys compare by: letters (ASCII and the accented letters of code
// page 437) to their unaccented capitals, every other byte unchanged.
char fold_key(char c);
std::string fold_key(std::string_view s);
// True for the letters and digits of code page 437 (what a word is made of).
bool is_word_char(char c);

// Blanks (spaces) removed at the ends, or at the right end only.
std::string_view trim(std::string_view s);
std::string_view trim_right(std::string_view s);
// White space (blank, tab, line ends) removed at the ends.
std::string_view trim_space(std::string_view s);
// True when s holds nothing but blanks (or is empty).
bool is_blank(std::string_view s);

// The code page 437 spelling of a Unicode character: its own code, its
// nearest equivalent (one or more bytes), an empty string for a combining
// accent, or nullopt when the code page has nothing near it.
std::optional<std::string> nearest_cp437(char32_t ch);

// UTF-8 text in code page 437 through nearest_cp437(); counts what was
// replaced by an equivalent and what had none ('?' stands in its place)
// or was not well-formed UTF-8.
struct Converted {
  std::string text;
  int replaced = 0;
  int missing = 0;
};
Converted from_utf8_nearest(std::string_view utf8);

}  // namespace cinetrove::host::text
