/*
 * Works out how much memory the program may still take, as the lowest of up to three figures: the
 * system's, the control group's and the address-space limit's. A source that has nothing to say
 * yields nullopt; SystemFreeMemory::bytes() skips those and combines the rest.
 */
#include "host/free_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

#include "host/text.h"

namespace cinetrove::host {
namespace {

using text::trim_space;

std::optional<std::uint64_t> number(std::string_view s) {
  s = trim_space(s);
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be one number that fits 64 bits: 12x, max and an empty text all give
  // nullopt.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

std::optional<std::string> slurp(const char* path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The cgroup of this process under the v2 hierarchy ("0::/path").
std::optional<std::string> cgroup_dir() {
  auto text = slurp("/proc/self/cgroup");
  if (!text) return std::nullopt;
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    // The path keeps its slash after the prefix is cut: 0::/user.slice gives
    // /sys/fs/cgroup/user.slice.
    if (line.rfind("0::", 0) == 0) return "/sys/fs/cgroup" + line.substr(3);
  }
  return std::nullopt;
}

// Room left under the address-space limit, when there is one.
std::optional<std::uint64_t> address_space_room() {
  rlimit lim{};
  if (getrlimit(RLIMIT_AS, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) return std::nullopt;
  auto statm = slurp("/proc/self/statm");
  if (!statm) return std::nullopt;
  // The first field of statm is the whole address space in pages; 1000 pages of 4096 bytes make
  // 4096000 bytes used.
  auto size_pages = number(std::string_view(*statm).substr(0, statm->find(' ')));
  if (!size_pages) return std::nullopt;
  const std::uint64_t used = *size_pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  const std::uint64_t limit = lim.rlim_cur;
  return limit > used ? limit - used : 0;
}

}  // namespace

std::optional<std::uint64_t> mem_available_from_meminfo(std::string_view meminfo) {
  constexpr std::string_view kName = "MemAvailable:";
  std::size_t at = 0;
  while (at < meminfo.size()) {
    std::size_t end = meminfo.find('\n', at);
    if (end == std::string_view::npos) end = meminfo.size();
    std::string_view line = meminfo.substr(at, end - at);
    // Moved on before the continue below, which would otherwise test the same line for ever.
    at = end + 1;
    if (!line.starts_with(kName)) continue;
    line = trim_space(line.substr(kName.size()));
    std::uint64_t factor = 1;
    // A line of 2048 kB gives 2048 * 1024 = 2097152 bytes.
    if (line.ends_with("kB")) {
      factor = 1024;
      line.remove_suffix(2);
    }
    auto v = number(line);
    if (!v) return std::nullopt;
    return *v * factor;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> cgroup_room(std::string_view max, std::string_view current) {
  auto limit = number(max);
  auto used = number(current);
  if (!limit || !used) return std::nullopt;
  // Use can stand above the limit, and the unsigned difference would then wrap to a huge figure.
  return *limit > *used ? *limit - *used : 0;
}

std::uint64_t SystemFreeMemory::bytes() {
  std::optional<std::uint64_t> figure;
  auto lower = [&](std::optional<std::uint64_t> v) {
    // With 8 GiB and then 2 GiB the figure ends at 2 GiB; a figure of 0 counts too, and kUnknown
    // is used only when none came.
    if (v) figure = figure ? std::min(*figure, *v) : *v;
  };
  if (auto meminfo = slurp("/proc/meminfo")) lower(mem_available_from_meminfo(*meminfo));
  if (auto dir = cgroup_dir()) {
    auto max = slurp((*dir + "/memory.max").c_str());
    auto current = slurp((*dir + "/memory.current").c_str());
    if (max && current) lower(cgroup_room(*max, *current));
  }
  lower(address_space_room());
  return figure.value_or(kUnknown);
}

}  // namespace cinetrove::host
