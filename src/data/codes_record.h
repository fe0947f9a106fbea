// The code record (file CODES, prefix COD; the sorter's old codes copy,
// prefix ZOC, has the same layout): one film category (type "C") or
// recording source (type "S"), in the form FLM.CATAGORY or FLM.RECORD_SOURC
// holds it. 11 bytes.
#pragma once

#include <string_view>

#include "data/field.h"
#include "data/record_bytes.h"

namespace cinetrove::data {

namespace cod {
inline constexpr FieldPos SCODETYPE{0, 1};
inline constexpr FieldPos SCODE = SCODETYPE.then(10);
inline constexpr std::size_t kRecordSize = 11;
static_assert(SCODE.end() == kRecordSize);

// The two lists a code belongs to.
inline constexpr std::string_view kCategory = "C";
inline constexpr std::string_view kSource = "S";
}  // namespace cod

struct CodRecord : RecordBytes<cod::kRecordSize> {
  CodRecord() { clear(); }
  CodRecord(const CodRecord& other) : RecordBytes(other) {}
  CodRecord& operator=(const CodRecord& other) {
    RecordBytes::operator=(other);
    return *this;
  }

  void clear() { blank_all(); }

  Str SCODETYPE{raw, cod::SCODETYPE};
  Str SCODE{raw, cod::SCODE};
};

}  // namespace cinetrove::data
