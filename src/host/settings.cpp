/*
 * Finds the settings file, reads it through secret memory and turns it into a Settings. load()
 * picks one path; load_file() opens it, tightens the mode of a user's file and hands the text to
 * parse(). The owner value lives in a SecretBuffer that copies of a Settings share, the other
 * values in a plain map under lower-case names. parse() does not judge the owner value: owner()
 * does that when it is asked for.
 */
#include "host/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/installation.h"
#include "host/text.h"

namespace cinetrove::host {
namespace {

using text::lower;
using text::trim_space;

bool is_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// lstat does not follow links, so a user's link that leads nowhere still counts as present, and
// load() reports it.
bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The whole file into memory kept out of dumps; false with errno set.
bool read_secret_file(int fd, std::unique_ptr<SecretBuffer>& out) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return false;
  }
  if (st.st_size > 1 << 20) {
    errno = EFBIG;
    return false;
  }
  out = std::make_unique<SecretBuffer>(static_cast<std::size_t>(st.st_size) + 1);
  char chunk[512];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The stack copy may hold the owner line, so it is wiped on this way out as well as after
      // the loop.
      wipe(chunk, sizeof chunk);
      return false;
    }
    if (n == 0) break;
    out->append(std::string_view(chunk, static_cast<std::size_t>(n)));
  }
  wipe(chunk, sizeof chunk);
  return true;
}

constexpr const char* kFixOwner = " (letters, digits or marks): correct its owner line";

}  // namespace

Settings::Settings() = default;

Settings Settings::parse(std::string_view text, std::string* error) {
  Settings s;
  std::map<std::string, int> first_line;
  int line_no = 0;
  auto fault = [&](std::string why) {
    // Keeps the first fault, so *error must be empty on entry. Parsing goes on after a fault, and
    // load_file() then discards the result.
    if (error && error->empty()) *error = std::move(why);
  };
  while (!text.empty()) {
    auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // The last line may lack its newline: nl is then npos, line takes all the rest and text
    // becomes empty.
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++line_no;
    line = trim_space(line);
    if (line.empty() || line.front() == '#') continue;
    // The first '=' splits the line, so "a = b=c" gives the name a and the value "b=c".
    auto eq = line.find('=');
    if (eq == std::string_view::npos || trim_space(line.substr(0, eq)).empty()) {
      fault("line " + std::to_string(line_no) + " is not \"name = value\"");
      continue;
    }
    const std::string name = lower(trim_space(line.substr(0, eq)));
    const std::string_view value = trim_space(line.substr(eq + 1));
    // emplace leaves an existing entry alone, so it->second is the line that set the name first,
    // and that line's value stays.
    if (auto [it, fresh] = first_line.emplace(name, line_no); !fresh) {
      fault("lines " + std::to_string(it->second) + " and " + std::to_string(line_no) +
            " both set " + name + ": keep one of them");
      continue;
    }
    if (name == "owner") {
      s.owner_ = std::make_shared<SecretBuffer>(64);
      // The cut at 64 cannot make a long value pass, since owner() wants exactly 7 bytes.
      s.owner_->assign(value.substr(0, 64));
    } else {
      s.values_[name] = std::string(value);
    }
  }
  return s;
}

std::string Settings::user_file() {
  const std::string dir = user_config_dir();
  return dir.empty() ? dir : dir + "/settings";
}

std::optional<Settings> Settings::load(const std::string& program_dir, std::string* error) {
  return load(std::vector<std::string>{program_dir + "/settings.default"}, error);
}

std::optional<Settings> Settings::load(const std::vector<std::string>& default_files,
                                       std::string* error, std::string* notice) {
  std::string ignored;
  if (!error) error = &ignored;
  const std::string user = user_file();
  std::string path;
  bool users = false;
  // A user's file that exists settles the choice: when it cannot be read or parsed, load() fails
  // and the defaults are not tried.
  if (!user.empty() && exists(user)) {
    path = user;
    users = true;
  } else {
    for (const auto& d : default_files) {
      if (is_file(d)) {
        path = d;
        break;
      }
    }
  }
  if (path.empty()) {
    *error = "no settings file: create " +
             (user.empty() ? std::string("~/.config/cinetrove/settings") : user) +
             " with a line \"owner = \" and 7 characters (see cinetrove(1))";
    return std::nullopt;
  }
  return load_file(path, users, error, notice);
}

std::optional<Settings> Settings::load_delivered(const std::vector<std::string>& default_files) {
  std::string error;
  for (const auto& d : default_files) {
    // The first regular file decides: if it fails to load, later candidates are not tried.
    if (is_file(d)) return load_file(d, false, &error, nullptr);
  }
  return std::nullopt;
}

std::optional<Settings> Settings::load_file(const std::string& path, bool users, std::string* error,
                                            std::string* notice) {
  // A link is followed (dotfiles are often kept as links into a folder of
  // their own): what counts is the file it reaches, checked on the open
  // file itself, so that nothing can be swapped in between.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // Saved first, since building the message may change errno.
    const int e = errno;
    *error =
        "cannot read the settings file " + path + ": " + std::strerror(e) +
        (e == EACCES ? " (make it yours and readable: chmod 600 " + path + ")" : std::string());
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    *error = "cannot read the settings file " + path + ": it is a folder, not a file";
    return std::nullopt;
  }
  // The mode is changed through the open descriptor, not the path. Keeping only the owner's bits
  // turns 0644 into 0600.
  if (users && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) {
    // Others may read the owner identifier: the file is made private.
    if (::fchmod(fd, st.st_mode & 0700) == 0) {
      if (notice)
        *notice =
            "the settings file " + path + " could be read by others: it is now private (mode 600)";
    } else {
      const std::string why = std::strerror(errno);
      ::close(fd);
      *error = "the settings file " + path + " can be read by others and cannot be made private (" +
               why + "): chmod 600 " + path;
      return std::nullopt;
    }
  }
  std::unique_ptr<SecretBuffer> text;
  const bool read = read_secret_file(fd, text);
  // Taken before close(), which may set errno itself.
  const int read_errno = errno;
  ::close(fd);
  if (!read) {
    *error = "cannot read the settings file " + path + ": " + std::strerror(read_errno);
    return std::nullopt;
  }
  std::string parse_error;
  // parse() copies what it keeps, because text is wiped and unmapped when this function returns.
  Settings s = parse(text->view(), &parse_error);
  if (!parse_error.empty()) {
    *error = "settings file " + path + ": " + parse_error;
    return std::nullopt;
  }
  s.source_ = path;
  s.users_ = users;
  return s;
}

std::optional<std::string> Settings::get(std::string_view name) const {
  const std::string key = lower(name);
  if (key == "owner") {
    if (!owner_) return std::nullopt;
    return std::string(owner_->view());
  }
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void Settings::set(std::string_view name, std::string value) {
  const std::string key = lower(name);
  if (key == "owner") {
    // A new buffer is made instead of rewriting the old one: copies of these Settings share the
    // old one and keep their value. A view taken from owner() earlier dies with the last of its
    // holders.
    owner_ = std::make_shared<SecretBuffer>(64);
    owner_->assign(value);
    wipe(value.data(), value.size());
    return;
  }
  values_[key] = std::move(value);
}

std::optional<std::string_view> Settings::owner(std::string* error) const {
  const std::string where =
      source_.empty() ? std::string("the settings") : "the settings file " + source_;
  // A line "owner =" with nothing after it leaves an empty buffer, which is reported like a
  // missing line.
  if (!owner_ || owner_->empty()) {
    if (error) *error = where + " names no owner identifier (a line \"owner = \" and 7 characters)";
    return std::nullopt;
  }
  const std::string_view v = owner_->view();
  bool ascii = true;
  for (char c : v) {
    const auto u = static_cast<unsigned char>(c);
    // Only printable ASCII passes, from blank to '~'; a blank between other characters is allowed.
    if (u < 0x20 || u > 0x7e) ascii = false;
  }
  if (v.size() != 7 || !ascii) {
    if (error)
      *error = "the owner identifier in " + where + " must be 7 ASCII characters" + kFixOwner;
    return std::nullopt;
  }
  return v;
}

}  // namespace cinetrove::host
