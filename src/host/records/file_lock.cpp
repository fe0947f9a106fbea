#include "host/records/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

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

namespace cinetrove::host {

ClaimHolder claim_holder(const std::string& path) {
  ClaimHolder found;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return found;
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    // "1: FLOCK  ADVISORY  WRITE 4242 fd:01:1234567 0 EOF"; waiters are
    // listed with "->" and hold nothing.
    std::istringstream in(line);
    std::string number, kind, advisory, mode, device;
    long pid = 0;
    if (!(in >> number >> kind) || kind != "FLOCK") continue;
    if (!(in >> advisory >> mode >> pid >> device)) continue;
    const auto last = device.rfind(':');
    if (last == std::string::npos) continue;
    const unsigned long long inode = std::strtoull(device.c_str() + last + 1, nullptr, 10);
    if (inode != static_cast<unsigned long long>(st.st_ino) || pid == static_cast<long>(::getpid()))
      continue;
    found.pid = pid;
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::getline(comm, found.command);
    break;
  }
  return found;
}

}  // namespace cinetrove::host
