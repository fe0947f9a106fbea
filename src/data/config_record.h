// The settings record (file CONFIG, prefix CFG): the single record of user
// preferences, always read as record number 1. 96 bytes.
#pragma once

#include <string_view>

#include "data/field.h"
#include "data/record_bytes.h"

namespace cinetrove::data {

namespace cfg {
inline constexpr FieldPos SESTFILEPATH{0, 30};                  // page program, with path
inline constexpr FieldPos SDEFPRINTLOC = SESTFILEPATH.then(1);  // reserved, kept blank
inline constexpr FieldPos SDEFHEADER = SDEFPRINTLOC.then(65);   // default report heading
inline constexpr std::size_t kRecordSize = 96;
static_assert(SDEFHEADER.end() == kRecordSize);

// The values the record is created with when CONFIG holds none.
inline constexpr std::string_view kDefaultPageProgram = "PAGE";
inline constexpr std::string_view kDefaultHeading =
    "Enter the usual heading you want printed on your reports here.";
}  // namespace cfg

struct CfgRecord : RecordBytes<cfg::kRecordSize> {
  CfgRecord() { clear(); }
  CfgRecord(const CfgRecord& other) : RecordBytes(other) {}
  CfgRecord& operator=(const CfgRecord& other) {
    RecordBytes::operator=(other);
    return *this;
  }

  void clear() { blank_all(); }

  Str SESTFILEPATH{raw, cfg::SESTFILEPATH};
  Str SDEFPRINTLOC{raw, cfg::SDEFPRINTLOC};
  Str SDEFHEADER{raw, cfg::SDEFHEADER};
};

}  // namespace cinetrove::data
