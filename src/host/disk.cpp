/*
 * Carries out the Disk calls with the operating system's own file calls and hands their failures
 * back as errno values. system_disk() gives out one shared object without state of its own; what
 * stays open lives in the objects it returns, a SystemFile for writing and a SystemClaim for a
 * lock, and each gives up its descriptor when destroyed.
 */
#include "host/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/text.h"

namespace cinetrove::host {
namespace {

class SystemFile final : public WritableFile {
 public:
  explicit SystemFile(int fd) : fd_(fd) {}
  // The result of this close is lost, so a caller that must know of a failed close calls close()
  // first.
  ~SystemFile() override { close(); }
  SystemFile(const SystemFile&) = delete;
  SystemFile& operator=(const SystemFile&) = delete;

  int write(std::string_view bytes) override {
    // One ::write() may take fewer bytes than asked: if 4 of 10 go out, the next turn writes the
    // other 6.
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
  }
  int close() override {
    if (fd_ < 0) return 0;
    const int rc = ::close(fd_);
    // Given up even when ::close() fails: Linux frees the number anyway, and a second close could
    // hit a file opened since.
    fd_ = -1;
    return rc == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// The flock() goes with the descriptor.
class SystemClaim final : public FileClaim {
 public:
  explicit SystemClaim(int fd) : fd_(fd) {}
  ~SystemClaim() override { ::close(fd_); }
  SystemClaim(const SystemClaim&) = delete;
  SystemClaim& operator=(const SystemClaim&) = delete;

 private:
  int fd_;
};

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

// lstat() does not follow links, so a link whose target is gone still counts as an existing name.
bool exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

class SystemDisk final : public Disk {
 public:
  std::unique_ptr<WritableFile> open_for_write(const std::string& path, Write how,
                                               int* error) override {
    int flags = O_WRONLY | O_CLOEXEC;
    switch (how) {
      case Write::Create:
        flags |= O_CREAT | O_TRUNC;
        break;
      case Write::Append:
        flags |= O_APPEND;
        break;
      case Write::AppendCreating:
        flags |= O_APPEND | O_CREAT;
        break;
    }
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
      if (error) *error = errno;
      return nullptr;
    }
    return std::make_unique<SystemFile>(fd);
  }

  int rename_no_replace(const std::string& from, const std::string& to) override {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int e = errno;
    // EINVAL and ENOSYS mean that the flag or the call is not supported; other errors, EEXIST
    // among them, are final.
    if (e != EINVAL && e != ENOSYS) return e;
    // A file system without the no-replace rename: a hard link refuses an
    // existing name just the same.
    if (link(from.c_str(), to.c_str()) != 0) return errno;
    // Until this runs the file has both names, so its contents stay reachable throughout.
    unlink(from.c_str());
    return 0;
  }

  int rename_replacing(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  int remove(const std::string& path) override { return unlink(path.c_str()) == 0 ? 0 : errno; }

  std::string find_any_case(const std::string& directory, std::string_view name) override {
    std::string exact = directory + "/" + std::string(name);
    // The exact spelling wins when several names differ only in case; otherwise the first match in
    // directory order is taken.
    if (exists(exact)) return exact;
    const std::string want = text::upper(name);
    std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
    if (dir) {
      while (const dirent* e = readdir(dir.get())) {
        if (text::upper(e->d_name) == want) return directory + "/" + e->d_name;
      }
    }
    return exact;
  }

  Claim claim(const std::string& path, bool create, std::unique_ptr<FileClaim>* claim,
              int* error) override {
    // O_CLOEXEC keeps a program started later from inheriting the descriptor, and with it the
    // lock.
    const int flags = O_RDONLY | O_CLOEXEC | (create ? O_CREAT | O_EXCL : 0);
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
      *error = errno;
      return Claim::kFailed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int e = errno;
      ::close(fd);
      if (e == EWOULDBLOCK) return Claim::kHeldElsewhere;
      *error = e;
      return Claim::kNotLocked;
    }
    *claim = std::make_unique<SystemClaim>(fd);
    return Claim::kTaken;
  }

  int read_whole(const std::string& path, std::string* out) override {
    out->clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    char buf[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n == 0) break;
      // A directory opens for reading but fails here with EISDIR.
      if (n < 0) {
        if (errno == EINTR) continue;
        const int e = errno;
        ::close(fd);
        out->clear();
        return e;
      }
      out->append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return 0;
  }
};

}  // namespace

Status Disk::before_change(std::string_view, std::string_view) { return Status::ok(); }

Disk& system_disk() {
  // Made on the first call and kept to the program's end, so a DiskWrapper may hold the reference.
  static SystemDisk disk;
  return disk;
}

}  // namespace cinetrove::host
