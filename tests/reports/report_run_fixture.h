// Scenario tests of the reports: a whole runtime with the file set
// registered, the start-up key map, the delivered sort orders, a
// capturing printer and a recording page program; films put straight into
// the film file; the keys of the set-up form and the destination dialog
// as readable steps; the report's bytes read back from the data folder or
// the printer; and independent builders of the expected lines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <source_location>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/layouts.h"
#include "helpers/runtime_fixture.h"
#include "helpers/screen_driver.h"
#include "host/keys.h"
#include "host/printer.h"
#include "host/program_runner.h"
#include "host/scripted_terminal.h"
#include "system/file_set.h"

namespace cinetrove::testing {

// A printer that keeps every job and lets the test look at the screen at
// each write (the progress window is still open when the last page of a
// report is written).
class WatchingPrinter final : public host::Printer {
 public:
  std::unique_ptr<host::PrintJob> start(std::string_view port) override {
    return std::make_unique<Job>(*this, inner.start(port));
  }
  host::CapturingPrinter inner;
  std::function<void()> on_write;

 private:
  class Job final : public host::PrintJob {
   public:
    Job(WatchingPrinter& p, std::unique_ptr<host::PrintJob> j) : p_(p), j_(std::move(j)) {}
    void write(std::string_view bytes) override {
      j_->write(bytes);
      if (p_.on_write) p_.on_write();
    }
    host::PrintOutcome finish() override { return j_->finish(); }

   private:
    WatchingPrinter& p_;
    std::unique_ptr<host::PrintJob> j_;
  };
};

// ---- expected bytes, built from the layout tables ---------------------------
// A line of width w with texts at 1-based columns.
inline std::string line(int w, std::initializer_list<std::pair<int, std::string>> parts) {
  std::string s(static_cast<std::size_t>(w), ' ');
  for (const auto& [col, text] : parts) {
    EXPECT_LE(col - 1 + static_cast<int>(text.size()), w) << text;
    s.replace(static_cast<std::size_t>(col - 1), text.size(), text);
  }
  return s;
}
inline std::string rep(int n, char c) { return std::string(static_cast<std::size_t>(n), c); }
// A text cut or blank-padded to a width.
inline std::string pad(std::string_view text, int w) {
  std::string s(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(w))));
  s.resize(static_cast<std::size_t>(w), ' ');
  return s;
}
inline constexpr char TL = '\xC9', H = '\xCD', TR = '\xBB', V = '\xBA', BL = '\xC8', BR = '\xBC',
                      RULE = '\xC4';
inline const std::string CR = "\r", LF = "\n";

// What each delivered order is called, and where it stands in the pick
// list (alphabetical).
struct Order {
  std::string_view order;
  std::string_view description;
  int position;  // 0-based in the pick list
};
inline constexpr Order kOrders[] = {
    {"1", "Tape Number, Counter", 4}, {"2", "Title, Episode", 5},   {"3", "Category, Title", 1},
    {"4", "Rating, Title", 3},        {"5", "Rating, Category", 2}, {"6", "Category, Rating", 0},
};
inline const Order& order(std::string_view o) {
  for (const Order& x : kOrders) {
    if (x.order == o) return x;
  }
  return kOrders[1];
}

struct Film {
  std::string title, episode = "", tape = "", counter = "", category = "", rating = "";
  std::string playtime = "", record_date = "", source = "", copyright = "", stars = "";
  std::vector<std::string> names = {};  // the fifteen name fields in the name filter's order
  std::string critique = "", awards = "", description = "";
};

// The Title list's blocks, from its layout tables, with the heading
// "Tapes of 1995" (26 blanks on each side when centred in 65).
namespace title_list {
inline std::string title_block() {
  return line(52, {{29, "Cinetrove    version 2.5"}}) + CR + LF + CR;
}
inline std::string heading(std::string_view sorted_on) {
  const std::string v(1, V);
  const std::string h = rep(26, ' ') + "Tapes of 1995" + rep(26, ' ');
  return line(76, {{6, TL + rep(69, H) + TR}}) + LF + CR + line(76, {{6, v}, {9, h}, {76, v}}) +
         LF + CR + line(76, {{6, v}, {20, "Sorted on:"}, {31, pad(sorted_on, 25)}, {76, v}}) + LF +
         CR + line(76, {{6, BL + rep(69, H) + BR}}) + LF + CR +
         line(77, {{6, TL + rep(70, H) + TR}}) + LF + CR +
         line(77, {{6, v}, {16, "Main / Episode Title"}, {61, "Tape"}, {68, "Counter"}, {77, v}}) +
         LF + CR + line(77, {{6, BL + rep(70, H) + BR}}) + CR + LF + CR;
}
inline std::string page_end(int pad_lines, std::string_view page) {
  return CR + rep(pad_lines, '\n') + line(42, {{40, std::string(page)}}) + CR + LF + CR;
}
inline std::string detail(const Film& f) {
  return line(73, {{6, pad(f.title, 50)}, {61, pad(f.tape, 4)}, {69, pad(f.counter, 5)}}) + LF +
         CR + line(55, {{6, pad(f.episode, 50)}}) + LF + CR + line(76, {{6, rep(71, RULE)}}) + CR +
         LF + LF + CR;
}
}  // namespace title_list

class ReportRunFixture : public RuntimeFixture {
 public:
  ReportRunFixture() {
    rebuild_runtime(Services{printer, programs, doubles.free_memory, doubles.settings});
    system::C_FILMGR(*rt, 0, 0);
    screen.key_map(key::F7, key::Cancel);
    screen.key_map(key::F2, key::CtrlEnter);
    screen.key_map(key::F1, key::Help);
    rt->files.CFG.SESTFILEPATH = "PAGE";
    add_delivered_sorts();
  }

  data::Mem& MEM() { return rt->MEM; }
  data::FlmRecord& FLM() { return rt->files.FLM; }

  static void open_or_create(host::RecordFile& f) {
    if (f.is_open()) return;
    host::Status s = f.open();
    if (s.code == host::err::kMissing) s = f.create();
    ASSERT_TRUE(s.good() || s.code == host::err::kAlreadyOpen) << s.text;
  }

  void add_delivered_sorts() {
    auto& f = rt->files.sorts();
    open_or_create(f);
    for (const Order& o : kOrders) {
      rt->files.SOR.clear();
      rt->files.SOR.SORT_ORDER = o.order;
      rt->files.SOR.DESCRIPTION = o.description;
      EXPECT_TRUE(f.add().good()) << f.last().text;
    }
    f.close();
    rt->files.SOR.clear();
  }

  // Films into the film file (created when missing), which is left closed.
  void add_films(const std::vector<Film>& films) {
    auto& f = rt->files.films();
    open_or_create(f);
    for (const Film& x : films) {
      auto& F = FLM();
      F.clear();
      F.MAIN_TITLE = x.title;
      F.EPISODE_TITL = x.episode;
      F.TAPE_NUMBER = x.tape;
      F.COUNTER_NUM = x.counter;
      F.CATAGORY = x.category;
      F.MPB_RATING = x.rating;
      F.PLAYTIME = x.playtime;
      F.RECORD_DATE = x.record_date;
      F.RECORD_SOURC = x.source;
      F.COPYRIGHT_YR = x.copyright;
      F.STARS = x.stars;
      data::Str* names[] = {&F.LEAD_ACTOR_1, &F.LEAD_ACTOR_2, &F.SUPP_ACTOR_1, &F.SUPP_ACTOR_2,
                            &F.SUPP_ACTOR_3, &F.LEAD_ACTRS_1, &F.LEAD_ACTRS_2, &F.SUPP_ACTRS_1,
                            &F.SUPP_ACTRS_2, &F.SUPP_ACTRS_3, &F.WRITER_1,     &F.WRITER_2,
                            &F.DIRECTOR,     &F.PRODUCER,     &F.PROD_COMPANY};
      for (std::size_t i = 0; i < x.names.size() && i < 15; ++i) *names[i] = x.names[i];
      F.CRITIQUES = x.critique;
      F.AWARDS = x.awards;
      F.DESCRIPTION = x.description;
      EXPECT_TRUE(f.add().good()) << x.title << ": " << f.last().text;
    }
    f.close();
    FLM().clear();
  }

  // Films "Film 01" ... numbered from 1, on tape 0001... at counter 00010...
  static std::vector<Film> numbered_films(int n) {
    std::vector<Film> out;
    for (int i = 1; i <= n; ++i) {
      char title[24], tape[24], counter[24];
      std::snprintf(title, sizeof title, "Film %02d", i);
      std::snprintf(tape, sizeof tape, "%04d", i);
      std::snprintf(counter, sizeof counter, "%05d", i * 10);
      out.push_back({.title = title,
                     .episode = "Episode " + std::to_string(i),
                     .tape = tape,
                     .counter = counter});
    }
    return out;
  }

  // ---- the keys of a report run ---------------------------------------------
  ReportRunFixture& keys(std::initializer_list<int> ks) {
    for (int k : ks) term.key(k);
    return *this;
  }
  ReportRunFixture& text(std::string_view t) {
    term.type(t);
    return *this;
  }
  // The set-up form: the heading as it stands, then the order picked from
  // the list.
  ReportRunFixture& set_up(std::string_view sort_order) {
    keys({key::Enter, key::CtrlPgUp});
    for (int i = 0; i < order(sort_order).position; ++i) keys({key::Down});
    return keys({key::Enter});
  }
  // The set-up form left with the cancel key: no order chosen.
  ReportRunFixture& set_up_cancelled() { return keys({key::F7}); }
  // The destination dialog (first or redirect).
  ReportRunFixture& to_file(std::string_view name) {
    keys({key::End, key::Enter});
    text(name);
    return keys({key::Enter, key::Enter});
  }
  ReportRunFixture& to_screen() { return keys({key::Home, key::Right, key::Enter, key::Enter}); }
  ReportRunFixture& to_printer(int port) {
    keys({key::Home, key::Enter, key::Home});
    for (int i = 1; i < port; ++i) keys({key::Right});
    return keys({key::Enter, key::Enter});
  }
  ReportRunFixture& cancel_destination() { return keys({key::F7}); }
  // Keys typed while a report is produced are read by it (a pause, Esc)
  // or dropped: what the user presses after the production (the redirect
  // dialog, the menu) comes after a moment of doing nothing.
  ReportRunFixture& later() {
    term.pause(1);
    return *this;
  }

  // The screen as it stood at the last wait for a key (the run's windows
  // close as it unwinds when the script runs out). The help area puts
  // its own idle procedure back: call this once the dialogs are done.
  void watch_waits() {
    screen.set_idle([this] { waiting = screen.grid(); }, 0);
  }
  std::string waiting_text(int row, int col, int width) const {
    return waiting.text(row, col, width);
  }
  // The text of the message box, if one is up (it stays up when the
  // script runs out while it waits).
  std::string message() const {
    std::string s = screen.grid().text(13, 9, 64);
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
  }
  host::Grid waiting;

  // Runs the body until it returns or the script runs out of keys; true in
  // the second case.
  bool run(const std::function<void()>& body) {
    try {
      body();
    } catch (const host::ScriptExhausted&) {
      return true;
    }
    return false;
  }
  // Runs a report that is expected to use every key scripted and return.
  void run_all(const std::function<void()>& body,
               std::source_location where = std::source_location::current()) {
    const bool out_of_keys = run(body);
    if (out_of_keys) {
      ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
          << "the report waited for a key the script did not hold\n"
          << dump();
      while (screen.depth() > 0) screen.close();
    } else if (!term.script_empty()) {
      ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
          << term.pending() << " scripted keys were left over\n"
          << dump();
    }
  }

  // ---- what the report wrote ------------------------------------------------
  std::string file(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
  void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  std::vector<std::string> files_in_dir() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      const std::string n = e.path().filename().string();
      if (n.ends_with(".DAT")) continue;
      out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  std::string dump() const {
    std::string out;
    for (int r = 1; r <= host::kRows; ++r) {
      out += (r < 10 ? " " : "") + std::to_string(r) + " |";
      for (char c : screen.grid().text(r))
        out.push_back(test::printable(static_cast<unsigned char>(c)));
      out += "|\n";
    }
    return out;
  }
  // Where the bytes differ, readably.
  static std::string first_difference(const std::string& got, const std::string& want) {
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    if (i == got.size() && i == want.size()) return "equal";
    auto show = [](const std::string& s, std::size_t at) {
      std::string out;
      for (std::size_t k = at; k < s.size() && k < at + 60; ++k) {
        const unsigned char c = static_cast<unsigned char>(s[k]);
        if (c == '\r')
          out += "<CR>";
        else if (c == '\n')
          out += "<LF>";
        else
          out.push_back(test::printable(c));
      }
      return out;
    };
    const std::size_t from = i > 20 ? i - 20 : 0;
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size()) +
           ", first difference at byte " + std::to_string(i) + "\n got: ..." + show(got, from) +
           "\nwant: ..." + show(want, from);
  }

  WatchingPrinter printer;
  host::RecordingProgramRunner programs;
};

// Byte-exact comparison with a readable failure.
#define EXPECT_BYTES(got, want)                                                    \
  do {                                                                             \
    const std::string got_ = (got), want_ = (want);                                \
    EXPECT_TRUE(got_ == want_) << ReportRunFixture::first_difference(got_, want_); \
  } while (0)

}  // namespace cinetrove::testing
