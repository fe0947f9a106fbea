#include "host/records/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "host/records/disk_files.h"

namespace cinetrove::host {

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FileLock::Result FileLock::take(const std::string& path, bool create, Status& error) {
  release();
  const int flags = O_RDONLY | O_CLOEXEC | (create ? O_CREAT | O_EXCL : 0);
  int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    const int e = errno;
    if (e == ENOENT && !create) {
      error = {err::kMissing, "file not found"};
    } else {
      error = {err::kOther, fitting(create ? "cannot create" : "cannot open", disk::errno_text(e))};
    }
    return Result::kFailed;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    close(fd);
    if (e == EWOULDBLOCK) return Result::kHeldElsewhere;
    error = {err::kOther, fitting("cannot lock", disk::errno_text(e))};
    return Result::kFailed;
  }
  fd_ = fd;
  return Result::kTaken;
}

void FileLock::release() {
  if (fd_ >= 0) {
    close(fd_);  // the flock goes with the descriptor
    fd_ = -1;
  }
}

}  // namespace cinetrove::host
