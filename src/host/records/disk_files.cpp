/*
 * Small file-system steps over POSIX calls and the Disk, with errno values turned into short texts
 * by errno_text(). Removal, no-replace renaming and the any-case lookup go through the Disk handed
 * in, while the link and size tests, the copy and the directory sync call the system themselves.
 * The functions share no state. Error texts name only the last part of a path, without its
 * directory.
 */
#include "host/records/disk_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/disk.h"

namespace cinetrove::host::disk {

std::vector<std::string> companion_suffixes() {
  return {std::string(kJournal), std::string(kKeysMark), std::string(kNew),
          std::string(kNew) + std::string(kJournal)};
}

std::string find_any_case(Disk& disk, const std::string& directory, std::string_view name) {
  return disk.find_any_case(directory, name);
}

bool exists(const std::string& path) {
  struct stat st {};
  // lstat() does not follow links, so a link that leads nowhere still counts as an entry that
  // exists.
  return lstat(path.c_str(), &st) == 0;
}

bool dangling_link(const std::string& path, std::string& target) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
  // stat() follows the link. Only ENOENT means that it leads to nothing; a loop of links or a
  // denied folder gives false.
  if (stat(path.c_str(), &st) == 0 || errno != ENOENT) return false;
  char buf[4096];
  const ssize_t n = readlink(path.c_str(), buf, sizeof buf);
  target.assign(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
  return true;
}

Status copy_file(const std::string& from, const std::string& to) {
  const std::string to_name = to.substr(to.rfind('/') + 1);
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return {err::kOther, fitting("cannot read for " + to_name, errno_text(errno))};
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    // Saved first, because close() may overwrite errno.
    const int e = errno;
    ::close(in);
    return {err::kOther, fitting("cannot make " + to_name, errno_text(e))};
  }
  char buf[65536];
  int e = 0;
  for (;;) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      e = errno;
      break;
    }
    // write() may take fewer bytes than asked: of 65536 it may take 4096, and the next round goes
    // on from buf + 4096.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buf + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        // A write of 0 bytes sets no errno. It is reported as a full disk, which also keeps the
        // loop from spinning.
        e = w < 0 ? errno : ENOSPC;
        break;
      }
      done += w;
    }
    if (e) break;
  }
  if (!e && fsync(out) != 0) e = errno;
  ::close(in);
  // A failing close() counts as a failed copy too, but the first error found is the one reported.
  if (::close(out) != 0 && !e) e = errno;
  if (e) {
    // A partial copy is removed, so a failed call leaves no file that looks complete.
    unlink(to.c_str());
    return {err::kOther, fitting("cannot make " + to_name, errno_text(e))};
  }
  return Status::ok();
}

long long file_size(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

bool hot_journal(const std::string& db_path) {
  // A missing journal (-1) and an empty one (0) both give false.
  return file_size(db_path + std::string(kJournal)) > 0;
}

Status remove_if_present(Disk& disk, const std::string& path) {
  const int e = disk.remove(path);
  if (e == 0 || e == ENOENT) return Status::ok();
  return {err::kOther, fitting("cannot delete " + path.substr(path.rfind('/') + 1), errno_text(e))};
}

Status rename_no_replace(Disk& disk, const std::string& from, const std::string& to) {
  const std::string to_name = to.substr(to.rfind('/') + 1);
  const int e = disk.rename_no_replace(from, to);
  if (e == 0) return Status::ok();
  if (e == EEXIST) return {err::kOther, to_name + " already exists"};
  return {err::kOther, fitting("cannot rename to " + to_name, errno_text(e))};
}

void sync_directory(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

std::string errno_text(int e) {
  switch (e) {
    case EROFS:
      return "read-only disk";
    case EACCES:
    case EPERM:
      return "no permission";
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case ENOTDIR:
      return "not a folder";
    case EIO:
      return "disk error";
    default:
      break;
  }
  char buf[256];
  const char* t = strerror_r(e, buf, sizeof buf);
  return t ? t : "unknown error";
}

}  // namespace cinetrove::host::disk
