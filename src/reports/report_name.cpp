// The check of a report's disk file name (see report_name.h).
#include "reports/report_name.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "host/output_file.h"
#include "host/text.h"

namespace cinetrove::reports {
namespace {

namespace fs = std::filesystem;

// One of the catalogue's own files, by the last part of its name.
bool catalogue_file(std::string_view file, std::string_view help_file) {
  const std::string upper = host::text::upper(file);
  std::string_view u = upper;
  for (std::string_view companion : {"-JOURNAL", "-KEYS", "-NEW"}) {
    if (u.ends_with(companion)) {
      u.remove_suffix(companion.size());
      break;
    }
  }
  if (u.ends_with(".DAT")) return true;
  if (upper == "CINETRV.HLP" || upper == "#CON#.$$$") return true;
  return !help_file.empty() && upper == host::text::upper(help_file);
}

// Every name the path goes by on its way to what it finally is: itself,
// then each symbolic link's target in turn (made whole against the link's
// directory), up to a bound that ends a loop of links.
std::vector<fs::path> names_along(const fs::path& start) {
  std::vector<fs::path> out{start};
  fs::path p = start;
  std::error_code ec;
  for (int hop = 0; hop < 40 && fs::is_symlink(p, ec); ++hop) {
    fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    if (target.is_relative()) target = p.parent_path() / target;
    p = target;
    out.push_back(p);
  }
  // The directories on the way may be links too: the canonical form of
  // what exists of the path names the file where it really is.
  const fs::path whole = fs::weakly_canonical(p, ec);
  if (!ec) out.push_back(whole);
  return out;
}

}  // namespace

std::optional<std::string> report_name_refusal(const std::string& directory, std::string_view name,
                                               std::string_view help_file, host::Disk& disk) {
  if (name.empty()) return std::nullopt;  // no file: the standard printer takes the report
  const fs::path path = host::output_path(disk, directory, name);
  for (const fs::path& p : names_along(path)) {
    if (catalogue_file(p.filename().string(), help_file)) return "a file of the catalogue";
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) {
    return S_ISDIR(st.st_mode) ? "a directory" : "not a file";
  }
  return std::nullopt;
}

}  // namespace cinetrove::reports
