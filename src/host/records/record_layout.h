// The shape of a record file: its record and memo sizes and its keys, each
// key a list of byte ranges of the record with its properties.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/records/side_index.h"

namespace cinetrove::host {

struct KeyPart {
  std::size_t offset;  // in the record
  std::size_t length;
};

struct KeyDef {
  std::string name;  // for example "KTITLE"
  std::vector<KeyPart> parts;
  bool unique = false;
  bool exclude_blank = false;
  bool on_demand = false;
};

struct FileLayout {
  std::string label;      // the file's name in the system, for example "CINETRV"
  std::string disk_name;  // for example "CINETRV.DAT"; ".DAT" is added to a name without extension
  std::size_t record_size = 0;
  std::size_t memo_size = 0;  // 0: no memo
  std::vector<KeyDef> keys;
  std::vector<SideIndexDef> side_indexes = {};  // kept with the keys (side_index.h)
};

}  // namespace cinetrove::host
