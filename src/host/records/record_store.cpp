/*
 * Holds what the record files of a run share: directory, disk, owner key and the fallback key for
 * files made under the default identifier. Identifiers and keys live in Impl, whose fallback()
 * derives the default's key on first need, so the setters here must keep identifier and cached key
 * in step.
 */
#include "host/records/record_store.h"

#include <utility>

#include "host/disk.h"
#include "host/records/disk_files.h"
#include "host/records/dos_name.h"
#include "host/records/record_store_impl.h"

namespace cinetrove::host {

RecordStore::RecordStore(std::string directory, std::string_view owner_identifier)
    : directory_(std::move(directory)),
      disk_(&system_disk()),
      impl_(std::make_unique<Impl>(owner_identifier)) {
  while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
  if (directory_.empty()) directory_.push_back('.');  // the current directory
}

RecordStore::~RecordStore() = default;

void RecordStore::set_default_owner(std::string_view identifier) {
  // Drops the key of the previous default; otherwise fallback() would go on returning it.
  impl_->default_key.reset();
  if (identifier == impl_->owner.view()) {
    impl_->default_owner.clear();
  } else {
    impl_->default_owner.assign(identifier);
  }
}

Status RecordStore::before_create() {
  if (!first_create_) return Status::ok();
  CreateHook hook = std::move(first_create_);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly. On failure
  // the hook is put back below.
  first_create_ = nullptr;
  Status s = hook();
  if (s.good()) return s;
  // Nothing is made under the public default instead: every later create
  // tries again, and fails the same way while the cause lasts.
  if (s.text.empty()) s.text = "cannot make the owner identifier";
  first_create_ = std::move(hook);
  return s;
}

void RecordStore::set_owner(std::string_view identifier) {
  impl_->key.derive(identifier);
  impl_->owner.assign(identifier);
  if (impl_->default_owner.view() == identifier) impl_->default_owner.clear();
}

bool RecordStore::tell_reenciphered() {
  if (reenciphered_ == 0 || told_reenciphered_) return false;
  told_reenciphered_ = true;
  return true;
}

std::string RecordStore::resolve(std::string_view disk_name) const {
  return disk::find_any_case(*disk_, directory_, dos_name(disk_name));
}

Status RecordStore::fault(std::string_view op, std::string_view disk_name) const {
  // The disk is asked only if the hook lets the operation pass.
  Status s = fault_ ? fault_(op, disk_name) : Status::ok();
  if (s.good()) s = disk_->before_change(op, disk_name);
  if (!s.good() && s.text.empty()) s.text = "the operation failed";
  return s;
}

}  // namespace cinetrove::host
