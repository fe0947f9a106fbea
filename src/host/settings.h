// The installation's settings: a small "name = value" file that belongs to
// the installation, not to the system (the system itself has no options).
// It holds the owner identifier under which every data file is enciphered
// and, for the reports, what each printer port stands for.
//
// Where it is looked for, first found wins:
//   $XDG_CONFIG_HOME/cinetrove/settings   (XDG_CONFIG_HOME defaults to ~/.config)
//   settings.default beside the program   (the installation's defaults)
// The data directory never holds it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "host/disk.h"

namespace cinetrove::host {

class Settings {
 public:
  // Parse "name = value" lines; '#' starts a comment line. Names are
  // compared case-insensitively. On a malformed line, *error says which.
  static Settings parse(std::string_view text, std::string* error = nullptr);
  // Load from the first file found (see above); program_dir is the folder
  // of the running program, the file is read through `disk`. On failure
  // *error says why (never the values).
  static std::optional<Settings> load(const std::string& program_dir, std::string* error,
                                      Disk& disk = system_disk());
  // The path load() would read, or "" when none exists.
  static std::string locate(const std::string& program_dir);

  std::optional<std::string> get(std::string_view name) const;
  void set(std::string_view name, std::string value);

  // The owner identifier: exactly 7 characters. nullopt (and *error set,
  // without the value) when it is missing or malformed.
  std::optional<std::string> owner(std::string* error) const;

  const std::string& source() const { return source_; }

 private:
  std::map<std::string, std::string> values_;
  std::string source_;
};

}  // namespace cinetrove::host
