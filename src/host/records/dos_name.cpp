#include "host/records/dos_name.h"

#include <string>
#include <string_view>

namespace cinetrove::host {

// DOS 8.3: the name up to its first dot cut to 8 characters, the extension
// cut to 3, ".DAT" when there is none, all upper case. Blanks around the
// name (names are often held in padded fields) are dropped.
std::string dos_name(std::string_view name) {
  while (!name.empty() && (name.front() == ' ' || name.front() == '\0')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.remove_suffix(1);
  std::string_view base = name, ext;
  if (auto dot = name.find('.'); dot != std::string_view::npos) {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
  if (ext.empty()) ext = "DAT";
  std::string out(base.substr(0, 8));
  out += '.';
  out += ext.substr(0, 3);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace cinetrove::host
