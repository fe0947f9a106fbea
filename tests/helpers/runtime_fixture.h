// A whole runtime for scenario tests: a fresh temporary data directory, a
// record store on it, a manual clock, a scripted terminal and the screen,
// and the Runtime the procedures run on. Keys go in through `term`, the
// grid comes out of it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "helpers/test_services.h"
#include "host/clock.h"
#include "host/records/record_file.h"
#include "host/screen.h"
#include "host/scripted_terminal.h"
#include "host/terminal.h"
#include "system/runtime.h"

namespace cinetrove::testing {

inline std::filesystem::path fresh_temp_dir(std::string_view tag) {
  static std::atomic<int> n{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("cinetrove-" + std::string(tag) + "-" + std::to_string(::getpid()) + "-" +
              std::to_string(n++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline constexpr std::string_view kTestOwner = "TESTOWN";

class RuntimeFixture : public ::testing::Test {
 protected:
  explicit RuntimeFixture(bool monochrome = false)
      : dir(fresh_temp_dir("rt")),
        term(&clock, monochrome),
        store(dir.string(), kTestOwner),
        screen(term, clock),
        rt(std::make_unique<Runtime>(screen, store, doubles.services())) {}
  ~RuntimeFixture() override {
    rt.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // A fresh runtime on the same store and screen, with these services
  // (doubles of the test's own, or a real one).
  void rebuild_runtime(const Services& services) {
    rt.reset();
    rt = std::make_unique<Runtime>(screen, store, services);
  }

  // Keys.
  void press(int key) { term.key(key); }
  void type(std::string_view text) { term.type(text); }

  // What a row shows, from a column on (as code page 437 bytes).
  std::string row_text(int row, int col = 1, int width = host::kCols) const {
    return screen.grid().text(row, col, width);
  }
  std::uint8_t attr_at(int row, int col) const { return screen.grid().at(row, col).attr; }

  std::filesystem::path dir;
  host::ManualClock clock;
  host::ScriptedTerminal term;
  host::RecordStore store;
  host::Screen screen;
  TestServices doubles;
  std::unique_ptr<Runtime> rt;
};

}  // namespace cinetrove::testing
