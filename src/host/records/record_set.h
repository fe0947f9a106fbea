// A set of record numbers, one bit each: what an index can tell about the
// records a filter may pass when they are too many to read one by one,
// but few beside the file. Asking whether a number is in it costs a shift,
// so a read through a key can pass over the records outside it without
// reading them (RecordFile::step_among).
//
// Numbers below 1 are never in a set; a set grows to the highest number
// put in it.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

namespace cinetrove::host {

class RecordSet {
 public:
  RecordSet() = default;
  // Room for the numbers up to `last` at once.
  explicit RecordSet(std::int64_t last) { bits_.reserve(words_for(last)); }

  void add(std::int64_t no) {
    if (no < 1) return;
    const std::size_t w = word(no);
    if (w >= bits_.size()) bits_.resize(w + 1, 0);
    const std::uint64_t b = bit(no);
    if (!(bits_[w] & b)) ++count_;
    bits_[w] |= b;
  }
  bool contains(std::int64_t no) const {
    if (no < 1) return false;
    const std::size_t w = word(no);
    return w < bits_.size() && (bits_[w] & bit(no)) != 0;
  }
  std::size_t count() const { return count_; }

  // Keeps only the numbers also in `other`.
  void intersect(const RecordSet& other) {
    if (bits_.size() > other.bits_.size()) bits_.resize(other.bits_.size());
    count_ = 0;
    for (std::size_t i = 0; i < bits_.size(); ++i) {
      bits_[i] &= other.bits_[i];
      count_ += static_cast<std::size_t>(std::popcount(bits_[i]));
    }
  }

  // The numbers, ascending.
  std::vector<std::int64_t> numbers() const {
    std::vector<std::int64_t> out;
    out.reserve(count_);
    for (std::size_t i = 0; i < bits_.size(); ++i) {
      for (std::uint64_t w = bits_[i]; w != 0; w &= w - 1) {
        out.push_back(static_cast<std::int64_t>(i * 64 + std::countr_zero(w)) + 1);
      }
    }
    return out;
  }

 private:
  static std::size_t words_for(std::int64_t last) {
    return last < 1 ? 0 : static_cast<std::size_t>((last - 1) / 64 + 1);
  }
  static std::size_t word(std::int64_t no) { return static_cast<std::size_t>((no - 1) / 64); }
  static std::uint64_t bit(std::int64_t no) { return std::uint64_t{1} << ((no - 1) % 64); }

  std::vector<std::uint64_t> bits_;
  std::size_t count_ = 0;
};

// What a filter's indexes can tell at once about the records that may
// pass it (each still to be tested): their numbers when they are few
// enough to read each one, else when known the set of them, else nothing
// (every record is read and tested).
struct Candidates {
  std::optional<std::vector<std::int64_t>> few;  // ascending
  std::optional<RecordSet> among;
};

}  // namespace cinetrove::host
