// The record store: the directory and the owner key that every record file
// of one run shares.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/status.h"

namespace cinetrove::host {
class Disk;
}

namespace cinetrove::host {

// The environment every record file of one run shares: the directory, the
// key derived once from the owner identifier, the lock time-out, the disk
// its files are renamed, removed and claimed on, and a fault hook for tests.
class RecordStore {
 public:
  // The owner identifier enciphers every file; it is never shown or logged.
  RecordStore(std::string directory, std::string_view owner_identifier);
  ~RecordStore();
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  const std::string& directory() const { return directory_; }

  // The installation's delivered default identifier, when the owner's own
  // identifier is another. A file that does not open under the owner's key
  // is then tried under the default's, and a file that opens under it is
  // re-enciphered under the owner's key (RecordFile::open), so that a
  // catalogue made before the owner had an identifier of their own stays
  // theirs. The key is derived only when a file needs it.
  void set_default_owner(std::string_view identifier);
  // A new catalogue whose user has no identifier yet: `hook` runs once,
  // when the first data file is about to be made (the directory proven
  // writable), and may give the store the user's new identifier with
  // set_owner(); a hook that fails makes that file's create fail with its
  // Status, and runs again at the next create. So an identifier is made
  // only for a catalogue that is made, and no file of it is made under the
  // installation's public default instead.
  using CreateHook = std::function<Status()>;
  void set_before_first_create(CreateHook hook) { first_create_ = std::move(hook); }
  // Runs the hook until it succeeds once; good when there is none.
  Status before_create();
  // Another owner identifier for the files made from now on; only while no
  // file of the store is open.
  void set_owner(std::string_view identifier);

  // Files re-enciphered under the owner's key by this store so far.
  int reenciphered() const { return reenciphered_; }
  // True once: the first time it is asked after a file was re-enciphered,
  // so that the user is told once per run whatever the number of files.
  bool tell_reenciphered();

  // Seconds after which another station's unchanged lock counts as
  // abandoned (see the README for what it does here).
  void set_lock_timeout(int seconds) { lock_timeout_ = seconds; }
  int lock_timeout() const { return lock_timeout_; }

  // The disk every file operation of the store goes through (the
  // operating system's unless a test hands in another); it must outlive
  // the store.
  Disk& disk() const { return *disk_; }
  void set_disk(Disk& disk) { disk_ = &disk; }

  // Path of an existing file whatever the letter case of its name on disk,
  // or the path it would be created at.
  std::string resolve(std::string_view disk_name) const;

  // Test hook: called before every write operation ("add", "put", "delete",
  // "create", "rename", "remove", "build") with the file's disk name; a
  // non-good Status makes the operation fail with it, changing nothing.
  // The disk's before_change() is asked next.
  using FaultHook = std::function<Status(std::string_view op, std::string_view disk_name)>;
  void set_fault_hook(FaultHook hook) { fault_ = std::move(hook); }
  Status fault(std::string_view op, std::string_view disk_name) const;

  struct Impl;
  Impl& impl() { return *impl_; }
  // Counts a file re-enciphered under the owner's key.
  void count_reenciphered() { ++reenciphered_; }

 private:
  std::string directory_;
  int lock_timeout_ = 0;
  Disk* disk_;
  FaultHook fault_;
  CreateHook first_create_;
  int reenciphered_ = 0;
  bool told_reenciphered_ = false;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cinetrove::host
