/*
 * Settles which folder holds the catalogue and looks up names in a folder. prepare_data_dir()
 * takes the chosen folder or else the user's, makes the path absolute, creates it through
 * make_dirs() when allowed, and then checks that it is a directory that can be listed and entered.
 * dir_holds_file() works by itself on whatever folder it is given.
 */
#include "host/data_dir.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/installation.h"
#include "host/text.h"

namespace cinetrove::host {

namespace {

// mkdir -p, each new folder with the given mode.
bool make_dirs(const std::string& path, mode_t mode, std::string* failed_at, int* err) {
  std::string sofar;
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    // Searching from pos + 1 steps over the leading slash, so /a/b is made as /a and then /a/b.
    pos = path.find('/', pos + 1);
    sofar = path.substr(0, pos);
    if (sofar.empty()) continue;
    // EEXIST also comes back for a plain file of that name; the S_ISDIR test in prepare_data_dir()
    // catches one at the end of the path.
    if (::mkdir(sofar.c_str(), mode) != 0 && errno != EEXIST) {
      *failed_at = sofar;
      *err = errno;
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> prepare_data_dir(const std::optional<std::string>& chosen,
                                            std::string* error, bool create, bool* absent) {
  if (absent) *absent = false;
  std::string dir = chosen ? *chosen : user_data_dir();
  if (dir.empty()) {
    *error = "no data directory: give one with --data DIR (HOME is not set)";
    return std::nullopt;
  }
  std::error_code ec;
  std::string absolute = std::filesystem::absolute(dir, ec).lexically_normal().string();
  if (ec) absolute = dir;
  // lexically_normal() keeps a final slash, so /srv/films/ becomes /srv/films here; the size test
  // spares the root.
  if (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();

  struct stat st {};
  if (::stat(absolute.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      *error = "cannot use the data directory " + absolute + ": " + std::strerror(errno);
      return std::nullopt;
    }
    if (!create) {
      if (absent) *absent = true;
      return absolute;
    }
    std::string failed_at;
    int err = 0;
    if (!make_dirs(absolute, 0700, &failed_at, &err)) {
      *error = "cannot create the data directory " + absolute + ": " + std::strerror(err);
      return std::nullopt;
    }
    if (::stat(absolute.c_str(), &st) != 0) {
      *error = "cannot create the data directory " + absolute + ": " + std::strerror(errno);
      return std::nullopt;
    }
  }
  if (!S_ISDIR(st.st_mode)) {
    *error = "the data directory " + absolute + " is not a directory";
    return std::nullopt;
  }
  DIR* d = ::opendir(absolute.c_str());
  // Listing needs read permission, but reaching the files inside also needs search permission on
  // the folder, which opendir() does not test.
  if (d == nullptr || ::access(absolute.c_str(), R_OK | X_OK) != 0) {
    const int err = errno;
    if (d) ::closedir(d);
    *error = "cannot read the data directory " + absolute + ": " + std::strerror(err);
    return std::nullopt;
  }
  ::closedir(d);
  return absolute;
}

// Folds both names with text::upper(); a folder that cannot be opened counts as not holding the
// file.
bool dir_holds_file(const std::string& dir, std::string_view name) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return false;
  const std::string want = text::upper(name);
  bool found = false;
  while (const dirent* e = ::readdir(d)) found = found || text::upper(e->d_name) == want;
  ::closedir(d);
  return found;
}

}  // namespace cinetrove::host
