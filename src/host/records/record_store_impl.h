// What a RecordStore keeps for its files besides the public settings: the
// key derived from the owner identifier.
#pragma once

#include <memory>

#include "host/records/owner_key.h"
#include "host/records/record_store.h"

namespace cinetrove::host {

struct RecordStore::Impl {
  explicit Impl(std::string_view owner_identifier) : key(owner_identifier) {
    owner.assign(owner_identifier);
  }
  OwnerKey key;
  SecretBuffer owner{64};
  // The delivered default identifier (empty: none, or the owner's own) and
  // its key, derived the first time a file does not open under `key`.
  SecretBuffer default_owner{64};
  std::unique_ptr<OwnerKey> default_key;

  const OwnerKey* fallback() {
    if (default_owner.empty()) return nullptr;
    if (!default_key) default_key = std::make_unique<OwnerKey>(default_owner.view());
    return default_key.get();
  }
};

}  // namespace cinetrove::host
