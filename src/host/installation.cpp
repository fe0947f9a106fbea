/*
 * Finds the program's own folders from where it runs, and the user's from the environment.
 * Installation::at() tries the installed layout first and the build tree second by testing which
 * folders exist; of_this_program() feeds it the folder that running_program_dir() reads from
 * /proc.
 */
#include "host/installation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace cinetrove::host {

namespace {

bool is_dir(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// /opt/ct/bin gives /opt/ct, /bin gives /, and a name without a slash gives the current folder.
std::string parent(const std::string& dir) {
  const auto slash = dir.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : dir.substr(0, slash);
}

// $VAR, or $HOME/fallback; "" when neither is set. Relative XDG values are
// ignored, as the base directory rules say.
std::string xdg_dir(const char* var, const char* fallback) {
  if (const char* v = std::getenv(var); v && *v == '/') return v;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/" + fallback;
  return {};
}

}  // namespace

Installation Installation::at(const std::string& program_dir) {
  Installation in;
  in.program_dir = program_dir;
  const std::string prefix = parent(program_dir);
  if (const std::string installed = prefix + "/share/cinetrove"; is_dir(installed)) {
    in.share_dir = installed;
  } else if (const std::string built = program_dir + "/share/cinetrove"; is_dir(built)) {
    in.share_dir = built;
  }
  if (const std::string libexec = prefix + "/libexec/cinetrove"; is_dir(libexec))
    in.helper_dirs.push_back(libexec);
  in.helper_dirs.push_back(program_dir);
  // Candidates are listed without checking that they exist; their order is the order of
  // preference.
  in.default_settings.push_back(program_dir + "/settings.default");
  if (!in.share_dir.empty()) in.default_settings.push_back(in.share_dir + "/settings.default");
  return in;
}

Installation Installation::of_this_program() { return at(running_program_dir()); }

std::string running_program_dir() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  // readlink() does not end the text with a zero byte, so the length comes from n.
  std::string p(buf, static_cast<std::size_t>(n));
  return parent(p);
}

std::string user_config_dir() {
  std::string base = xdg_dir("XDG_CONFIG_HOME", ".config");
  return base.empty() ? base : base + "/cinetrove";
}

std::string user_data_dir() {
  std::string base = xdg_dir("XDG_DATA_HOME", ".local/share");
  // An empty base stays empty, so that prepare_data_dir() can tell that there is no place to use.
  return base.empty() ? base : base + "/cinetrove";
}

}  // namespace cinetrove::host
