// A runtime for the sorter's scenario tests: a temporary data directory
// with the file set registered, a settable free-memory figure, and a
// terminal that remembers what the sorter showed — every message box text
// it waited on, and the progress window's phase, percentage and bar each
// time the grid was shown with the window on it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "helpers/film_catalogue.h"
#include "helpers/menu_choice.h"
#include "helpers/runtime_fixture.h"
#include "host/clock.h"
#include "host/free_memory.h"
#include "host/keys.h"
#include "host/records/record_file.h"
#include "host/screen.h"
#include "host/scripted_terminal.h"
#include "host/terminal.h"
#include "maintenance/sorter.h"
#include "system/file_set.h"
#include "system/runtime.h"

namespace cinetrove::testing {

// The Utilities menu's items that call the sorter.
inline constexpr int kFilms = 5, kPeople = 6, kCodes = 7;

struct ProgressFrame {
  std::string phase;    // 25 characters
  std::string percent;  // 6 characters
  std::string bar;      // 35 characters
  bool operator==(const ProgressFrame&) const = default;
};

inline std::string trim_both(std::string s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Records every progress frame it is given. Each frame takes it the
// screen's pace interval on the test clock to draw, as a slow terminal
// would, so every change of the figures is due when it comes.
class RecordingTerminal final : public host::Terminal {
 public:
  RecordingTerminal(host::ScriptedTerminal& inner, host::ManualClock& clock)
      : inner_(inner), clock_(clock) {}

  void present(const host::Grid& grid, const host::Cursor& cursor) override {
    inner_.present(grid, cursor);
    clock_.advance(host::Screen::kPaceHundredths);
    if (grid.at(10, 20).ch == 0xDA && grid.text(13, 27, 21) == "Percentage Complete: ") {
      ProgressFrame f{grid.text(11, 28, 25), grid.text(13, 48, 6), grid.text(12, 24, 35)};
      if (progress.empty() || !(progress.back() == f)) progress.push_back(f);
    }
  }
  std::optional<int> read_key(int timeout_ms) override {
    const host::Grid& g = inner_.grid();
    const bool box = g.at(12, 7).ch == 0xDB && g.at(16, 74).ch == 0xDB;
    const std::string text = box ? trim_both(g.text(13, 9, 64)) : "";
    try {
      auto k = inner_.read_key(timeout_ms);
      if (k && box) messages.push_back(text);
      return k;
    } catch (const host::ScriptExhausted&) {
      if (box) messages.push_back(text);
      throw;
    }
  }
  void beep() override { inner_.beep(); }
  bool monochrome() const override { return inner_.monochrome(); }
  void suspend() override { inner_.suspend(); }
  void resume() override { inner_.resume(); }

  std::vector<std::string> messages;
  std::vector<ProgressFrame> progress;

 private:
  host::ScriptedTerminal& inner_;
  host::ManualClock& clock_;
};

// One record of a names or codes file, as bytes.
template <typename Record>
std::string bytes_of(const Record& r) {
  return std::string(r.raw.begin(), r.raw.end());
}

class SorterFixture : public ::testing::Test {
 protected:
  SorterFixture()
      : dir(fresh_temp_dir("sorter")),
        script(&clock),
        term(script, clock),
        store(dir.string(), kTestOwner),
        screen(term, clock),
        rt(std::make_unique<Runtime>(screen, store, services_with(memory))) {
    memory.set(std::uint64_t{1} << 32);
    system::C_FILMGR(*rt, 0, 0);  // register the data files, as start-up does
  }
  // The test's doubles with this free-memory figure.
  Services services_with(host::FreeMemory& free_memory) {
    return Services{doubles.printer, doubles.programs, free_memory, doubles.settings};
  }
  // A fresh runtime whose sorter reads this free-memory figure.
  void use_free_memory(host::FreeMemory& free_memory) {
    rt.reset();
    rt = std::make_unique<Runtime>(screen, store, services_with(free_memory));
    system::C_FILMGR(*rt, 0, 0);
  }

  ~SorterFixture() override {
    rt.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // Runs the sorter as the Utilities menu calls it for `item`, with
  // `answers` keys (Enter) for the messages it may show. True when it
  // waited for more keys than that.
  bool sort(int item, int answers = 0) {
    MenuChoice chosen(screen, script, item);
    for (int i = 0; i < answers; ++i) script.key(key::Enter);
    try {
      maintenance::Sorter(*rt, item);
    } catch (const host::ScriptExhausted&) {
      return true;
    }
    EXPECT_TRUE(script.script_empty()) << "the sorter left keys unread";
    return false;
  }

  bool on_disk(std::string_view name) const { return std::filesystem::exists(dir / name); }
  // The bytes of a disk file of the directory.
  std::string bytes_on_disk(std::string_view name) const {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Every disk file of the directory, sorted.
  std::vector<std::string> disk_files() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }
  bool sorter_active() const {
    return std::any_of(rt->cfm.T_CFM_Proc.begin(), rt->cfm.T_CFM_Proc.end(),
                       [](const system::CfmProc& p) { return p.NAME == "SORTER"; });
  }

  // ---- films -------------------------------------------------------------
  // Films numbered 0, 1, ... in this physical order, with these titles
  // (every other field and the description made from the number).
  struct Titles {
    std::string main, episode;
  };
  void write_films(const std::vector<Titles>& films,
                   const host::FileLayout& layout = data::films_layout()) {
    data::FlmRecord f;
    host::RecordFile file(store, layout, f.record(), f.memo_bytes());
    ASSERT_TRUE(file.create().good());
    for (std::size_t i = 0; i < films.size(); ++i) {
      f = film(static_cast<std::uint32_t>(i), films[i]);
      ASSERT_TRUE(file.add().good()) << file.last().text;
    }
    ASSERT_TRUE(file.close().good());
    written_films = films;
  }
  // Film number `id` as write_films made it.
  data::FlmRecord film(std::uint32_t id, const Titles& t) const {
    data::FlmRecord f;
    make_film(f, id);
    f.MAIN_TITLE = t.main;
    f.EPISODE_TITL = t.episode;
    return f;
  }
  std::vector<data::FlmRecord> read_film_file(
      const host::FileLayout& layout = data::films_layout()) {
    std::string why;
    auto films = read_films(store, layout, &why);
    EXPECT_TRUE(films.has_value()) << layout.disk_name << ": " << why;
    return films.value_or(std::vector<data::FlmRecord>{});
  }
  // The numbers of the films in a file, in physical order; each record is
  // checked to be whole.
  std::vector<std::uint32_t> film_ids(const host::FileLayout& layout = data::films_layout()) {
    std::vector<std::uint32_t> ids;
    for (const data::FlmRecord& f : read_film_file(layout)) {
      auto id = film_id(f);
      EXPECT_TRUE(id.has_value());
      if (!id) continue;
      EXPECT_LT(*id, written_films.size());
      if (*id < written_films.size()) {
        const data::FlmRecord want = film(*id, written_films[*id]);
        EXPECT_TRUE(f.raw == want.raw && f.memo == want.memo) << "film " << *id << " is not whole";
      }
      ids.push_back(*id);
    }
    return ids;
  }
  std::vector<std::uint32_t> written_order() const {
    std::vector<std::uint32_t> ids(written_films.size());
    for (std::uint32_t i = 0; i < ids.size(); ++i) ids[i] = i;
    return ids;
  }

  // ---- names and codes ---------------------------------------------------
  template <typename Record, typename Fill>
  void write_records(const host::FileLayout& layout, std::size_t count, Fill fill) {
    Record r;
    host::RecordFile file(store, layout, r.record());
    ASSERT_TRUE(file.create().good());
    for (std::size_t i = 0; i < count; ++i) {
      r.clear();
      fill(r, i);
      ASSERT_TRUE(file.add().good()) << file.last().text;
    }
    ASSERT_TRUE(file.close().good());
  }
  // The records of a file in physical order, as bytes.
  template <typename Record>
  std::vector<std::string> read_records(const host::FileLayout& layout) {
    Record r;
    host::RecordFile file(store, layout, r.record());
    std::vector<std::string> out;
    host::Status s = file.open();
    EXPECT_TRUE(s.good() || s.code == host::err::kRebuildKeys)
        << layout.disk_name << ": " << s.text;
    if (!s.good() && s.code != host::err::kRebuildKeys) return out;
    file.set(host::RecordFile::kRecordOrder);
    while (!file.eof()) {
      EXPECT_TRUE(file.next().good());
      out.push_back(bytes_of(r));
    }
    file.close();
    return out;
  }

  std::filesystem::path dir;
  host::ManualClock clock;
  host::ScriptedTerminal script;
  RecordingTerminal term;
  host::RecordStore store;
  host::Screen screen;
  host::FixedFreeMemory memory;
  TestServices doubles;
  std::unique_ptr<Runtime> rt;
  std::vector<Titles> written_films;
};

}  // namespace cinetrove::testing
