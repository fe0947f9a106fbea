/*
 * Makes the user's first settings file, with a randomly drawn identifier in it.
 * make_owner_settings() decides whether one is wanted, from the absence of a settings file and of
 * catalogue data, and passes the work to write_owner_settings(), which checks for the file again
 * because it can also be called by itself. The content is completed under a temporary name and
 * only then linked to the real one, so the real name appears with the whole text or not at all.
 */
#include "host/owner_identifier.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/secret_memory.h"
#include "host/settings.h"
#include "host/text.h"

namespace cinetrove::host {

namespace {

// A write may take only part of the bytes, so the loop drops what was taken and goes on with the
// rest; on false, errno still holds the reason.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// mkdir -p with mode 700 for each new folder.
bool make_private_dirs(const std::string& dir) {
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    // Searching from pos + 1 steps over a leading slash: "/a/b" gives "/a", then, when no slash is
    // left, the whole "/a/b". A part that already exists is accepted and keeps its mode.
    pos = dir.find('/', pos + 1);
    const std::string part = dir.substr(0, pos);
    if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

bool catalogue_is_new(const std::string& data_dir) {
  DIR* d = ::opendir(data_dir.c_str());
  // A directory that cannot be opened does not count as new, so make_owner_settings() then writes
  // nothing.
  if (d == nullptr) return false;
  bool found = false;
  while (dirent* e = ::readdir(d)) {
    // The enciphered data files, whatever their names (a help pages file
    // of another name, an old copy); the plain help window texts a start
    // that failed may have left are not a catalogue.
    const std::string name = text::upper(e->d_name);
    found = found || (name.size() > 4 && name.compare(name.size() - 4, 4, ".DAT") == 0);
  }
  ::closedir(d);
  return !found;
}

bool draw_owner_identifier(char out[8]) {
  unsigned char bytes[7];
  std::size_t got = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted, so the loop collects until all
  // seven are there. out is not touched before that.
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      wipe(bytes, sizeof bytes);
      return false;
    }
    got += static_cast<std::size_t>(n);
  }
  // 32 characters: the low five bits of each byte are uniform.
  for (std::size_t i = 0; i < sizeof bytes; ++i) out[i] = kOwnerAlphabet[bytes[i] & 31];
  out[7] = '\0';
  wipe(bytes, sizeof bytes);
  return true;
}

OwnerSettings make_owner_settings(const std::string& data_dir, std::string* path,
                                  std::string* error) {
  const std::string file = Settings::user_file();
  if (file.empty()) return OwnerSettings::Kept;  // no home: the installation's default serves
  struct stat st {};
  // lstat does not follow links, so even a link that leads nowhere counts as a settings file. An
  // error other than ENOENT leaves the question open, and that too means Kept.
  if (::lstat(file.c_str(), &st) == 0 || errno != ENOENT) return OwnerSettings::Kept;
  if (!catalogue_is_new(data_dir)) return OwnerSettings::Kept;
  return write_owner_settings(path, error);
}

OwnerSettings write_owner_settings(std::string* path, std::string* error) {
  const std::string file = Settings::user_file();
  if (file.empty()) return OwnerSettings::Kept;
  struct stat st {};
  if (::lstat(file.c_str(), &st) == 0 || errno != ENOENT) return OwnerSettings::Kept;
  *path = file;
  const std::string dir = file.substr(0, file.rfind('/'));
  if (!make_private_dirs(dir)) {
    *error = "cannot create the settings folder " + dir + ": " + std::strerror(errno);
    return OwnerSettings::Failed;
  }
  SecretBuffer content(512);
  content.assign(
      "# Cinetrove settings, made with the first catalogue.\n"
      "#\n"
      "# owner = the owner identifier every data file of the catalogue is\n"
      "#         enciphered under. Keep this file private and keep a copy of it\n"
      "#         with every backup of the catalogue: the data files cannot be\n"
      "#         read without it.\n"
      "owner = ");
  char id[8];
  if (!draw_owner_identifier(id)) {
    *error = std::string("cannot draw a random owner identifier: ") + std::strerror(errno);
    return OwnerSettings::Failed;
  }
  // The length 7 leaves out the closing NUL, which must not get into the file.
  content.append(std::string_view(id, 7));
  wipe(id, sizeof id);
  content.append("\n");

  // Written under a temporary name and linked to its own: a crash leaves no
  // half-written settings, and a file made meanwhile is never replaced.
  const std::string tmp = file + ".new-" + std::to_string(::getpid());
  // O_EXCL refuses a temporary name that already exists, so no other file is opened or overwritten
  // through it.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = "cannot write the settings file " + file + ": " + std::strerror(errno);
    return OwnerSettings::Failed;
  }
  // fchmod sets the exact mode, since the umask may have taken bits away at open. The fsync comes
  // before the link so that the real name never stands for text still unwritten.
  const bool written = ::fchmod(fd, 0600) == 0 && write_all(fd, content.view()) && ::fsync(fd) == 0;
  // Saved here because close and unlink may change errno before the message is built.
  const int write_errno = errno;
  ::close(fd);
  if (!written) {
    ::unlink(tmp.c_str());
    *error = "cannot write the settings file " + file + ": " + std::strerror(write_errno);
    return OwnerSettings::Failed;
  }
  // link fails with EEXIST when the name is taken, where a rename would replace the file.
  const int linked = ::link(tmp.c_str(), file.c_str());
  const int link_errno = errno;
  ::unlink(tmp.c_str());
  if (linked != 0) {
    if (link_errno == EEXIST) return OwnerSettings::Kept;  // another start made it first
    *error = "cannot write the settings file " + file + ": " + std::strerror(link_errno);
    return OwnerSettings::Failed;
  }
  // Syncing the folder makes the new name itself last through a crash. A failure here is not
  // reported, as the file is already in place.
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return OwnerSettings::Made;
}

}  // namespace cinetrove::host
