// An exclusive claim on a record file: a non-blocking flock() on the
// database file (taken through the Disk), held for as long as the file is
// open for writing.
//
// flock() locks belong to the open file description and do not meet
// SQLite's own fcntl() locks. A process that dies loses its flock at once,
// so there is never a stale claim to clear.
#pragma once

#include <memory>
#include <string>

#include "host/disk.h"
#include "host/status.h"

namespace cinetrove::host {

class FileLock {
 public:
  enum class Result { kTaken, kHeldElsewhere, kFailed };

  FileLock() = default;
  FileLock(FileLock&& other) noexcept = default;
  FileLock& operator=(FileLock&& other) noexcept = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the claim on an existing file (create = false) or on a file it
  // makes empty and new (create = true, failing when it exists). On kFailed
  // `error` tells why.
  Result take(Disk& disk, const std::string& path, bool create, Status& error);
  // The same on the operating system's disk (another program's claim, as
  // a test or a helper takes it).
  Result take(const std::string& path, bool create, Status& error) {
    return take(system_disk(), path, create, error);
  }
  void release() { claim_.reset(); }
  bool held() const { return claim_ != nullptr; }

 private:
  std::unique_ptr<FileClaim> claim_;
};

}  // namespace cinetrove::host

namespace cinetrove::host {

// The process that holds an exclusive flock() claim on the file at `path`,
// as the system lists it (/proc/locks), and its command name when the
// system tells it; pid 0 when no holder other than this process is listed.
struct ClaimHolder {
  long pid = 0;
  std::string command;
};
ClaimHolder claim_holder(const std::string& path);

}  // namespace cinetrove::host
