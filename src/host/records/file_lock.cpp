/*
 * Takes the claim on a record file through the Disk and, separately, finds out which other process
 * holds one. take() turns the Disk's answer into a Result and fills the error only on kFailed.
 * claim_holder() takes no claim itself: it matches the file's inode against the lines of
 * /proc/locks.
 */
#include "host/records/file_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/records/disk_files.h"

namespace cinetrove::host {

FileLock::Result FileLock::take(Disk& disk, const std::string& path, bool create, Status& error) {
  // An earlier claim is given up first, so it is gone even when the new one fails.
  release();
  int e = 0;
  switch (disk.claim(path, create, &claim_, &e)) {
    case Disk::Claim::kTaken:
      return Result::kTaken;
    case Disk::Claim::kHeldElsewhere:
      return Result::kHeldElsewhere;
    case Disk::Claim::kNotLocked:
      claim_.reset();
      error = {err::kOther, fitting("cannot lock", disk::errno_text(e))};
      return Result::kFailed;
    case Disk::Claim::kFailed:
      break;
  }
  claim_.reset();
  // With create, ENOENT cannot mean the file itself, so it is reported as a failure to create.
  if (e == ENOENT && !create) {
    error = {err::kMissing, "file not found"};
  } else {
    error = {err::kOther, fitting(create ? "cannot create" : "cannot open", disk::errno_text(e))};
  }
  return Result::kFailed;
}

}  // namespace cinetrove::host

namespace cinetrove::host {

ClaimHolder claim_holder(const std::string& path) {
  ClaimHolder found;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return found;
  // When the list cannot be read the loop does not run, and pid stays 0 as for no holder.
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    // "1: FLOCK  ADVISORY  WRITE 4242 fd:01:1234567 0 EOF"; waiters are
    // listed with "->" and hold nothing.
    std::istringstream in(line);
    std::string number, kind, advisory, mode, device;
    long pid = 0;
    // A waiter's line has "->" where the kind stands, so this test drops it too.
    if (!(in >> number >> kind) || kind != "FLOCK") continue;
    if (!(in >> advisory >> mode >> pid >> device)) continue;
    const auto last = device.rfind(':');
    if (last == std::string::npos) continue;
    // The inode is the last part, in decimal: "fd:01:1234567" gives 1234567.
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
