// The free-memory figure: MemAvailable read from /proc/meminfo texts, the
// room a cgroup limit leaves, and the system figure itself.
#include "host/free_memory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cinetrove::host {
namespace {

TEST(FreeMemory, MemAvailableFromMeminfo) {
  struct Case {
    std::string text;
    std::optional<std::uint64_t> bytes;
  };
  const Case cases[] = {
      {"MemTotal:       32780112 kB\nMemFree:         1234567 kB\nMemAvailable:   21958500 kB\n"
       "Buffers:          123456 kB\n",
       std::uint64_t{21958500} * 1024},
      {"MemAvailable: 7 kB", std::uint64_t{7} * 1024},  // last line without a newline
      {"MemAvailable:\t42\n", std::uint64_t{42}},       // no unit: bytes
      {"MemTotal: 100 kB\nMemFree: 50 kB\n", std::nullopt},
      {"MemAvailable: lots kB\n", std::nullopt},
      {"XMemAvailable: 5 kB\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(mem_available_from_meminfo(c.text), c.bytes);
  }
}

TEST(FreeMemory, RoomUnderACgroupLimit) {
  EXPECT_EQ(cgroup_room("1073741824\n", "73741824\n"), std::uint64_t{1000000000});
  EXPECT_EQ(cgroup_room("100\n", "150\n"), std::uint64_t{0});  // over the limit
  EXPECT_EQ(cgroup_room("max\n", "150\n"), std::nullopt);      // no limit
  EXPECT_EQ(cgroup_room("", "150"), std::nullopt);
}

TEST(FreeMemory, SystemFigureIsReadFromTheSystem) {
  SystemFreeMemory system;
  const std::uint64_t bytes = system.bytes();
  EXPECT_GT(bytes, 0u);
  EXPECT_LT(bytes, SystemFreeMemory::kUnknown);  // a real figure, not the stand-in
}

TEST(FreeMemory, FixedFigureIsWhatTheTestSets) {
  FixedFreeMemory fixed(10);
  EXPECT_EQ(fixed.bytes(), 10u);
  fixed.set(3);
  EXPECT_EQ(fixed.bytes(), 3u);
  EXPECT_EQ(fixed.reads(), 2);
}

}  // namespace
}  // namespace cinetrove::host
