// The names record (file PEOPLE, prefix PEO; the sorter's old people copy,
// prefix ZOP, has the same layout): one performer's or staff member's name,
// in the form the film's name fields hold it. 20 bytes.
#pragma once

#include "data/field.h"
#include "data/record_bytes.h"

namespace cinetrove::data {

namespace peo {
inline constexpr FieldPos NAMES{0, 20};
inline constexpr std::size_t kRecordSize = 20;
static_assert(NAMES.end() == kRecordSize);
}  // namespace peo

struct PeoRecord : RecordBytes<peo::kRecordSize> {
  PeoRecord() { clear(); }
  PeoRecord(const PeoRecord& other) : RecordBytes(other) {}
  PeoRecord& operator=(const PeoRecord& other) {
    RecordBytes::operator=(other);
    return *this;
  }

  void clear() { blank_all(); }

  Str NAMES{raw, peo::NAMES};
};

}  // namespace cinetrove::data
