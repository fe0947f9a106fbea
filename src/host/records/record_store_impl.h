// What a RecordStore keeps for its files besides the public settings: the
// key derived from the owner identifier.
#pragma once

#include "host/records/owner_key.h"
#include "host/records/record_store.h"

namespace cinetrove::host {

struct RecordStore::Impl {
  explicit Impl(std::string_view owner_identifier) : key(owner_identifier) {}
  OwnerKey key;
};

}  // namespace cinetrove::host
