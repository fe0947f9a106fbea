// Proper-casing of titles, codes and staff names: every capital A-Z is
// lowered, then the first character and each character that directly
// follows a blank is raised when it is a letter a-z. Nothing else changes:
// letters after hyphens, apostrophes or digits stay lower case, and
// characters outside A-Z and a-z are left alone. The result has the same
// length as the text.
#pragma once

#include <string>
#include <string_view>

#include "data/field.h"

namespace cinetrove::ui {

std::string PROPER(std::string_view text);

// The forms' rule for when to proper-case: the text's first character sorts
// after "Z" (a lower-case letter, or any character above "Z" in character
// code order). A text starting with a capital, a digit or a blank is kept
// exactly as typed.
bool wants_proper_case(std::string_view text);

// Applies the rule to a field in place; true when the field was rewritten.
bool proper_case_field(data::Str field);

}  // namespace cinetrove::ui
