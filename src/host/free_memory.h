// Free memory: the number of bytes of memory still available to the
// program, as the host can tell it. The sorter tests it before it starts,
// because the film sort holds a table of every film in memory.
//
// SystemFreeMemory reads the system's figure each time it is asked: the
// MemAvailable line of /proc/meminfo, lowered to what a memory limit of the
// process's control group (cgroup v2 memory.max) or its address-space limit
// still leaves. FixedFreeMemory is the test double: it returns whatever
// figure the test sets.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace cinetrove::host {

class FreeMemory {
 public:
  virtual ~FreeMemory() = default;
  // Bytes of memory still available to the program, read anew each call.
  virtual std::uint64_t bytes() = 0;
};

class SystemFreeMemory final : public FreeMemory {
 public:
  // Used when the system gives no figure at all: large enough for any
  // catalogue, so that the check stays in place without refusing a sort.
  static constexpr std::uint64_t kUnknown = std::uint64_t{1} << 40;

  std::uint64_t bytes() override;
};

class FixedFreeMemory final : public FreeMemory {
 public:
  explicit FixedFreeMemory(std::uint64_t bytes = 0) : bytes_(bytes) {}
  void set(std::uint64_t bytes) { bytes_ = bytes; }
  std::uint64_t bytes() override {
    ++reads_;
    return bytes_;
  }
  int reads() const { return reads_; }  // how often the figure was asked for

 private:
  std::uint64_t bytes_;
  int reads_ = 0;
};

// The pieces of the system figure, kept apart so that they can be tested
// on sample texts.
// MemAvailable of a /proc/meminfo text, in bytes; nullopt without the line.
std::optional<std::uint64_t> mem_available_from_meminfo(std::string_view meminfo);
// What a cgroup v2 limit leaves: memory.max minus memory.current, both as
// their files hold them; nullopt when there is no limit ("max") or a text
// is not a number.
std::optional<std::uint64_t> cgroup_room(std::string_view max, std::string_view current);

}  // namespace cinetrove::host
