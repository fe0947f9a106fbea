// Scenario tests of the two film lists and the performer search: a whole
// runtime with the file set registered and the start-up key map, films and
// names put straight into their files, and readers for the list rows, the
// bar and the detail panel of either table.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "data/film_record.h"
#include "data/layouts.h"
#include "films/name_filter.h"
#include "helpers/runtime_fixture.h"
#include "host/keys.h"
#include "host/scripted_terminal.h"
#include "system/file_set.h"

namespace cinetrove::testing {

using host::attr;
using host::kBlink;

// A film to put into the file: title and tape at least, the rest by hand.
struct FilmDef {
  std::string title;
  std::string tape = "";
  std::string counter = "";
  std::string episode = "";
  // Every name field filled (with "<names> 1" .. "<names> 15") when not empty.
  std::string names = "";
  std::function<void(data::FlmRecord&)> more = {};
};

// Where a film list stands on the screen.
struct ListPlace {
  int top, left;  // the window's screen row and column
  int text_col;   // window column of the row text
  int width;      // characters of the row text
  int bar_col, bar_width;
};
inline constexpr ListPlace kFilmList{2, 1, 2, 36, 2, 37};
inline constexpr ListPlace kTapeList{2, 4, 3, 10, 2, 12};

inline constexpr std::uint8_t kBarAttr = attr(15, 3);

class FilmTableFixture : public RuntimeFixture {
 protected:
  FilmTableFixture() {
    system::C_FILMGR(*rt, 0, 0);
    screen.key_map(key::F7, key::Cancel);
    screen.key_map(key::F2, key::CtrlEnter);
    screen.key_map(key::F1, key::Help);
  }

  data::FlmRecord& FLM() { return rt->files.FLM; }
  data::Mem& MEM() { return rt->MEM; }

  // The name "<prefix> n" of name field n (1 to 15).
  static std::string nth_name(std::string_view prefix, int n) {
    return std::string(prefix) + " " + std::to_string(n);
  }

  // Adds films (creating the file when missing) and closes the file again,
  // so that the table opens it itself. Returns their record numbers.
  std::vector<std::int64_t> add_films(const std::vector<FilmDef>& films) {
    auto& f = rt->files.films();
    open_or_create(f);
    std::vector<std::int64_t> nos;
    for (const FilmDef& def : films) {
      auto& FLM = rt->files.FLM;
      FLM.clear();
      FLM.MAIN_TITLE = def.title;
      FLM.EPISODE_TITL = def.episode;
      FLM.TAPE_NUMBER = def.tape;
      FLM.COUNTER_NUM = def.counter;
      if (!def.names.empty()) {
        for (std::size_t i = 0; i < films::kNameFields.size(); ++i) {
          data::Str(FLM.raw, films::kNameFields[i]) = nth_name(def.names, static_cast<int>(i) + 1);
        }
      }
      if (def.more) def.more(FLM);
      EXPECT_TRUE(f.add().good()) << def.title << ": " << f.last().text;
      nos.push_back(f.pointer());
    }
    f.close();
    FLM().clear();
    return nos;
  }
  std::int64_t add_film(const FilmDef& film) { return add_films({film}).front(); }

  // Names put into PEOPLE (the file closed again).
  void add_people(std::initializer_list<std::string_view> names) {
    auto& f = rt->files.people();
    open_or_create(f);
    for (auto n : names) {
      rt->files.PEO.clear();
      rt->files.PEO.NAMES = n;
      EXPECT_TRUE(f.add().good()) << n << ": " << f.last().text;
    }
    f.close();
  }

  // Codes of one type ("C" categories, "S" sources) put into CODES.
  void add_codes(std::string_view type, std::initializer_list<std::string_view> codes) {
    auto& f = rt->files.codes();
    open_or_create(f);
    for (auto c : codes) {
      rt->files.COD.clear();
      rt->files.COD.SCODETYPE = type;
      rt->files.COD.SCODE = c;
      EXPECT_TRUE(f.add().good()) << c << ": " << f.last().text;
    }
    f.close();
  }

  // Every film in the file, in record order (read through the run's own
  // film file, which a table that ran out of keys still holds open).
  std::vector<data::FlmRecord> stored_films() {
    auto& f = rt->files.films();
    const bool was_open = f.is_open();
    open_or_create(f);
    std::vector<data::FlmRecord> out;
    f.set(host::RecordFile::kRecordOrder);
    while (!f.eof() && f.next().good()) out.push_back(rt->files.FLM);
    if (!was_open) f.close();
    return out;
  }

  static void open_or_create(host::RecordFile& f) {
    if (f.is_open()) return;
    host::Status s = f.open();
    if (s.code == host::err::kMissing) s = f.create();
    ASSERT_TRUE(s.good() || s.code == host::err::kAlreadyOpen) << s.text;
  }

  // ---- the script ---------------------------------------------------------
 public:
  FilmTableFixture& keys(std::initializer_list<int> ks) {
    for (int k : ks) term.key(k);
    return *this;
  }
  FilmTableFixture& text(std::string_view t) {
    term.type(t);
    return *this;
  }
  FilmTableFixture& wait(int hundredths = 1) {
    term.pause(hundredths);
    return *this;
  }

 protected:
  // Runs the body until it returns or the script runs out of keys; true in
  // the second case (the screen is then as it was at that wait).
  bool run(const std::function<void()>& body) {
    try {
      body();
    } catch (const host::ScriptExhausted&) {
      return true;
    }
    return false;
  }

  // ---- reading a list ---------------------------------------------------------
  // Row n (1 to 17) of a list, its text without trailing blanks.
  std::string list_row(const ListPlace& p, int n) const {
    std::string t = row_text(p.top + 2 + n - 1, p.left + p.text_col - 1, p.width);
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }
  // The non-empty rows of a list, top to bottom.
  std::vector<std::string> list_rows(const ListPlace& p) const {
    std::vector<std::string> out;
    for (int n = 1; n <= 17; ++n) {
      std::string r = list_row(p, n);
      if (!r.empty()) out.push_back(r);
    }
    return out;
  }
  // The list row the bar is on (0: none).
  int bar_row(const ListPlace& p) const {
    for (int n = 1; n <= 17; ++n) {
      const int r = p.top + 2 + n - 1;
      bool all = true;
      for (int c = 0; c < p.bar_width; ++c) {
        if (attr_at(r, p.left + p.bar_col - 1 + c) != kBarAttr) all = false;
      }
      if (all) return n;
    }
    return 0;
  }
  // What a window position of a list's window shows.
  std::string panel(const ListPlace& p, int row, int col, int width) const {
    return row_text(p.top + row - 1, p.left + col - 1, width);
  }
  std::uint8_t panel_attr(const ListPlace& p, int row, int col) const {
    return attr_at(p.top + row - 1, p.left + col - 1);
  }
  std::uint8_t panel_char(const ListPlace& p, int row, int col) const {
    return screen.at(p.top + row - 1, p.left + col - 1).ch;
  }
  // The help area names the page asked for when the help file has none.
  bool help_shows(std::string_view proc_and_label) const {
    return row_text(24).find("(" + std::string(proc_and_label) + ")") != std::string::npos;
  }
  int beeps() const { return term.beeps(); }
};

}  // namespace cinetrove::testing
