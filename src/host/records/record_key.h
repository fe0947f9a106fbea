// Key values as the record files store them.
//
// A key's value is its components folded (text::fold_key: every letter to
// its capital without accent, so "Éden" is "EDEN" and sorts before "élan
// vital") and concatenated at their widths; bytes then compare in code
// order. The stored record keeps its own letters. A key that
// allows duplicates stores the value with the record number appended as 8
// big-endian bytes, so that byte order is value order and then record
// order; a unique key stores the value alone. A blank-excluding key stores
// nothing (NULL) for a record whose leading component is blank (all blanks
// or zero bytes): a film without a category is in no index that begins
// with the category, a film without a rating in none that begins with the
// rating, whatever the other components hold.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "host/records/record_layout.h"

namespace cinetrove::host {

// Width of the key value (sum of the component widths).
std::size_t key_width(const KeyDef& key);

// The key value of a record (without record number). Components that
// reach past the end of the record read as blanks.
std::string key_value_of(const KeyDef& key, std::span<const char> record);

// True when every byte of the key's leading component is a blank or a zero
// byte: such a record is left out of a blank-excluding key.
bool key_is_blank(const KeyDef& key, std::span<const char> record);

// The 8 big-endian bytes of a record number.
std::string record_no_bytes(std::int64_t record_no);

// What the key's column holds for this record: nothing for a blank record
// of a blank-excluding key, else the value (with the record number for a
// key that allows duplicates).
std::optional<std::string> stored_key(const KeyDef& key, std::span<const char> record,
                                      std::int64_t record_no);

}  // namespace cinetrove::host
