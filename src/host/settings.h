// The installation's settings: a small "name = value" file that belongs to
// the installation, not to the system (the system itself has no options).
// It holds the owner identifier under which every data file is enciphered
// and, for the reports, what each printer port stands for.
//
// Where it is looked for, first found wins:
//   $XDG_CONFIG_HOME/cinetrove/settings   (XDG_CONFIG_HOME defaults to ~/.config)
//   settings.default of the installation  (beside the program, or in its
//                                          share directory when installed)
// The data directory never holds it.
//
// The owner identifier is a secret: it is kept apart from the other
// values in memory excluded from core dumps, the text of the file is read
// into such memory too and wiped once parsed, and no message ever holds
// the value.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/secret_memory.h"

namespace cinetrove::host {

class Settings {
 public:
  Settings();

  // Parse "name = value" lines; '#' starts a comment line. Names are
  // compared case-insensitively; a name given twice is refused, naming
  // both lines. On a malformed line, *error says which (the first fault).
  static Settings parse(std::string_view text, std::string* error = nullptr);
  // Load from the first file found (see above); default_files are the
  // installation's settings.default candidates, in order. The user's file
  // must be readable by its owner alone: one that others may read or write
  // is set to mode 600 and *notice says so. On failure *error says why and
  // what to do (never the values).
  static std::optional<Settings> load(const std::vector<std::string>& default_files,
                                      std::string* error, std::string* notice = nullptr);
  // The installation's own settings alone: the first of default_files
  // found, whatever the user's file holds (its owner identifier is the
  // delivered default that catalogues made before the user had one of
  // their own are enciphered under). nullopt when none can be read.
  static std::optional<Settings> load_delivered(const std::vector<std::string>& default_files);
  // The same with settings.default beside the program in program_dir.
  static std::optional<Settings> load(const std::string& program_dir, std::string* error);
  // The user's settings file ($XDG_CONFIG_HOME/cinetrove/settings), ""
  // when neither XDG_CONFIG_HOME nor HOME is set.
  static std::string user_file();

  std::optional<std::string> get(std::string_view name) const;
  void set(std::string_view name, std::string value);

  // The owner identifier: exactly 7 ASCII characters, blanks at its ends
  // not counted. nullopt (and *error set, naming the file, without the
  // value) when it is missing or malformed. The view lives as long as the
  // Settings (or a copy of it) does.
  std::optional<std::string_view> owner(std::string* error) const;

  const std::string& source() const { return source_; }
  // Whether these settings came from the user's own file.
  bool users() const { return users_; }

 private:
  std::map<std::string, std::string> values_;  // every name but owner
  std::shared_ptr<SecretBuffer> owner_;        // null: no owner line
  std::string source_;
  bool users_ = false;

  static std::optional<Settings> load_file(const std::string& path, bool users, std::string* error,
                                           std::string* notice);
};

}  // namespace cinetrove::host
