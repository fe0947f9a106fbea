// The one way to the disk for the system's own file operations: report
// files created or appended to, renames and removals of the record files
// and their companions, the claim (lock) on a record file, finding a name
// whatever its letter case, and the small text files read whole (the help
// window texts, the settings). SQLite opens and writes the databases
// themselves; everything else on disk goes through a Disk.
//
// system_disk() is the operating system's. DiskWrapper hands every call on
// to another Disk, so that a double overrides only what it changes (a test
// double that fails chosen calls is in tests/helpers/faulting_disk.h).
//
// Failures come back as errno values (0: done), as the calls would give
// them; the callers turn them into the system's texts.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/status.h"

namespace cinetrove::host {

// A file open for writing. write() writes all of the bytes or fails.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual int write(std::string_view bytes) = 0;
  // Closes the file; later calls do nothing and give 0.
  virtual int close() = 0;
};

// An exclusive claim on a file, held until the object goes.
class FileClaim {
 public:
  virtual ~FileClaim() = default;
};

class Disk {
 public:
  virtual ~Disk() = default;

  enum class Write {
    Create,          // made empty, replacing a file of that name
    Append,          // an existing file, written after what it holds
    AppendCreating,  // written after what it holds, made when missing (a device)
  };
  // nullptr with *error set when the file cannot be opened.
  virtual std::unique_ptr<WritableFile> open_for_write(const std::string& path, Write how,
                                                       int* error) = 0;

  // Renames, refusing with EEXIST when `to` exists.
  virtual int rename_no_replace(const std::string& from, const std::string& to) = 0;
  // Renames over whatever `to` is.
  virtual int rename_replacing(const std::string& from, const std::string& to) = 0;
  // Removes a file; ENOENT when there is none.
  virtual int remove(const std::string& path) = 0;

  // The path of an existing entry of `directory` whose name equals `name`
  // without regard to letter case, or directory/name when there is none.
  virtual std::string find_any_case(const std::string& directory, std::string_view name) = 0;

  enum class Claim {
    kTaken,
    kHeldElsewhere,
    kFailed,     // the file cannot be opened or made
    kNotLocked,  // opened, but the lock failed for another reason
  };
  // Claims an existing file (create = false) or a file it makes empty and
  // new (create = true, EEXIST when it exists). On kTaken *claim holds it;
  // on kFailed and kNotLocked *error is the errno.
  virtual Claim claim(const std::string& path, bool create, std::unique_ptr<FileClaim>* claim,
                      int* error) = 0;

  // The whole of a file; 0, or the errno with *out left empty.
  virtual int read_whole(const std::string& path, std::string* out) = 0;

  // Asked before each change a record file makes ("add", "put", "delete",
  // "create", "rename", "remove", "build") with its disk name; a status
  // that is not good makes the change fail with it, changing nothing. The
  // operating system's disk always agrees.
  virtual Status before_change(std::string_view op, std::string_view disk_name);
};

// The operating system's disk, one for the whole program.
Disk& system_disk();

// Hands every call on to `target`.
class DiskWrapper : public Disk {
 public:
  explicit DiskWrapper(Disk& target) : target_(target) {}
  Disk& target() const { return target_; }

  std::unique_ptr<WritableFile> open_for_write(const std::string& path, Write how,
                                               int* error) override {
    return target_.open_for_write(path, how, error);
  }
  int rename_no_replace(const std::string& from, const std::string& to) override {
    return target_.rename_no_replace(from, to);
  }
  int rename_replacing(const std::string& from, const std::string& to) override {
    return target_.rename_replacing(from, to);
  }
  int remove(const std::string& path) override { return target_.remove(path); }
  std::string find_any_case(const std::string& directory, std::string_view name) override {
    return target_.find_any_case(directory, name);
  }
  Claim claim(const std::string& path, bool create, std::unique_ptr<FileClaim>* claim,
              int* error) override {
    return target_.claim(path, create, claim, error);
  }
  int read_whole(const std::string& path, std::string* out) override {
    return target_.read_whole(path, out);
  }
  Status before_change(std::string_view op, std::string_view disk_name) override {
    return target_.before_change(op, disk_name);
  }

 private:
  Disk& target_;
};

}  // namespace cinetrove::host
