// Status: the outcome of a host service call, as the system's error code
// and error text. 0 with an empty text is success. Codes the application
// tests by number are named below; every other failure carries a readable
// text (the application tests only whether it is empty).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace cinetrove::host {

namespace err {
inline constexpr int kNone = 0;
inline constexpr int kMissing = 2;       // file not found
inline constexpr int kNoRecord = 33;     // no record with that key or number
inline constexpr int kDuplicate = 40;    // a unique key would hold a value twice
inline constexpr int kRebuildKeys = 46;  // keys missing or damaged: build them
inline constexpr int kAlreadyOpen = 51;  // file already open
inline constexpr int kOther = 90;        // any other failure, see the text
}  // namespace err

// Error texts of the host services stay within kTextMax characters: the
// stop box shows 46 on a line, after a disk name of up to 12 and ": ".
inline constexpr std::size_t kTextMax = 32;

// `head`, followed by ": " and `detail` when the whole still fits.
inline std::string fitting(std::string head, std::string_view detail) {
  if (!detail.empty() && head.size() + 2 + detail.size() <= kTextMax) {
    head += ": ";
    head += detail;
  }
  return head;
}

struct Status {
  int code = err::kNone;
  std::string text;

  Status() = default;
  Status(int c, std::string t) : code(c), text(std::move(t)) {}
  static Status ok() { return {}; }
  bool good() const { return code == err::kNone; }
  explicit operator bool() const { return good(); }
};

}  // namespace cinetrove::host
