#include "host/settings.h"

#include <sys/stat.h>

#include <cstdlib>

#include "host/text.h"

namespace cinetrove::host {
namespace {

using text::lower;
using text::trim_space;

bool is_file(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string user_settings_path() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.config";
  } else {
    return {};
  }
  return base + "/cinetrove/settings";
}

}  // namespace

Settings Settings::parse(std::string_view text, std::string* error) {
  Settings s;
  int line_no = 0;
  while (!text.empty()) {
    auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++line_no;
    line = trim_space(line);
    if (line.empty() || line.front() == '#') continue;
    auto eq = line.find('=');
    if (eq == std::string_view::npos || trim_space(line.substr(0, eq)).empty()) {
      if (error && error->empty()) *error = "line " + std::to_string(line_no) + " is not \"name = value\"";
      continue;
    }
    s.values_[lower(trim_space(line.substr(0, eq)))] = std::string(trim_space(line.substr(eq + 1)));
  }
  return s;
}

std::string Settings::locate(const std::string& program_dir) {
  if (std::string user = user_settings_path(); !user.empty() && is_file(user)) return user;
  if (std::string def = program_dir + "/settings.default"; is_file(def)) return def;
  return {};
}

std::optional<Settings> Settings::load(const std::string& program_dir, std::string* error,
                                       Disk& disk) {
  std::string path = locate(program_dir);
  if (path.empty()) {
    if (error) *error = "no settings file: create " + user_settings_path() + " (see README)";
    return std::nullopt;
  }
  std::string text;
  if (disk.read_whole(path, &text) != 0) {
    if (error) *error = "cannot read the settings file " + path;
    return std::nullopt;
  }
  std::string parse_error;
  Settings s = parse(text, &parse_error);
  if (!parse_error.empty()) {
    if (error) *error = "settings file " + path + ": " + parse_error;
    return std::nullopt;
  }
  s.source_ = path;
  return s;
}

std::optional<std::string> Settings::get(std::string_view name) const {
  auto it = values_.find(lower(name));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void Settings::set(std::string_view name, std::string value) { values_[lower(name)] = std::move(value); }

std::optional<std::string> Settings::owner(std::string* error) const {
  auto v = get("owner");
  if (!v || v->empty()) {
    if (error) *error = "the settings file names no owner identifier (owner = ...)";
    return std::nullopt;
  }
  if (v->size() != 7) {
    if (error) *error = "the owner identifier in the settings file must be exactly 7 characters";
    return std::nullopt;
  }
  return v;
}

}  // namespace cinetrove::host
