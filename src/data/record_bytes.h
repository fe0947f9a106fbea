// The storage of a record buffer: the record's bytes and, for a file that
// has one, its memo. Each buffer class derives from it and declares its
// fields as views into these bytes.
//
// Copying a buffer copies the bytes only: the derived class's copy
// constructor and assignment call these and leave its own field views
// pointing into its own storage (never at the object it was copied from).
#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace cinetrove::data {

template <std::size_t RecordSize, std::size_t MemoSize = 0>
struct RecordBytes {
  static constexpr std::size_t kRecordSize = RecordSize;
  static constexpr std::size_t kMemoSize = MemoSize;

  std::array<char, RecordSize> raw{};
  std::array<char, MemoSize> memo{};

  // The spans a record file reads into and writes from.
  std::span<char> record() { return raw; }
  std::span<char> memo_bytes() { return memo; }
  std::span<const char> record() const { return raw; }
  std::span<const char> memo_bytes() const { return memo; }

 protected:
  RecordBytes() = default;
  RecordBytes(const RecordBytes&) = default;
  RecordBytes& operator=(const RecordBytes&) = default;
  ~RecordBytes() = default;

  // Every text field blank (numbers are zeroed by the buffer afterwards).
  void blank_all() {
    raw.fill(' ');
    memo.fill(' ');
  }
};

}  // namespace cinetrove::data
