// The sort-order record (file SORTS, prefix SOR): a sort order as the user
// sees it, and the selector of the record order the reports use for it.
// 40 bytes.
#pragma once

#include "data/field.h"
#include "data/record_bytes.h"

namespace cinetrove::data {

namespace sor {
inline constexpr FieldPos DESCRIPTION{0, 25};
inline constexpr FieldPos SORT_ORDER = DESCRIPTION.then(15);
inline constexpr std::size_t kRecordSize = 40;
static_assert(SORT_ORDER.end() == kRecordSize);
}  // namespace sor

struct SorRecord : RecordBytes<sor::kRecordSize> {
  SorRecord() { clear(); }
  SorRecord(const SorRecord& other) : RecordBytes(other) {}
  SorRecord& operator=(const SorRecord& other) {
    RecordBytes::operator=(other);
    return *this;
  }

  void clear() { blank_all(); }

  Str DESCRIPTION{raw, sor::DESCRIPTION};
  Str SORT_ORDER{raw, sor::SORT_ORDER};
};

}  // namespace cinetrove::data
