// Scenario tests of the report set-up, the output device and the report
// progress window: the runtime fixture with the file set registered, the
// start-up key map, a pattern on the screen beneath (so that shadows and
// transparent cells show), sort orders and films put straight into their
// files, and readers for the grid.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/layouts.h"
#include "helpers/runtime_fixture.h"
#include "helpers/screen_driver.h"
#include "host/keys.h"
#include "host/scripted_terminal.h"
#include "system/file_set.h"

namespace cinetrove::testing {

struct FilmRow {
  std::string_view title;
  std::string_view category = "";
  std::string_view rating = "";
  std::string_view tape = "";
  std::string_view counter = "";
};

class ReportFixture : public RuntimeFixture {
 protected:
  static constexpr std::uint8_t kUnder = host::attr(7, 1);

  ReportFixture() {
    system::C_FILMGR(*rt, 0, 0);
    screen.key_map(key::F7, key::Cancel);
    screen.key_map(key::F2, key::CtrlEnter);
    screen.key_map(key::F1, key::Help);
    for (int r = 1; r <= host::kRows; ++r) screen.put(r, 1, std::string(80, under(r)), kUnder);
    MEM().PROCNAME = "TTL_LST";
  }

  data::Mem& MEM() { return rt->MEM; }
  data::Files& files() { return rt->files; }

  // The character of the pattern beneath on a row.
  static char under(int row) { return static_cast<char>('a' + row - 1); }

  static void open_or_create(host::RecordFile& f) {
    if (f.is_open()) return;
    host::Status s = f.open();
    if (s.code == host::err::kMissing) s = f.create();
    ASSERT_TRUE(s.good() || s.code == host::err::kAlreadyOpen) << s.text;
  }

  // SORTS with these (order, description) records; closed again.
  void add_sorts(const std::vector<std::pair<std::string_view, std::string_view>>& sorts) {
    auto& f = files().sorts();
    open_or_create(f);
    for (auto [order, description] : sorts) {
      files().SOR.clear();
      files().SOR.SORT_ORDER = order;
      files().SOR.DESCRIPTION = description;
      EXPECT_TRUE(f.add().good()) << description << ": " << f.last().text;
    }
    f.close();
    files().SOR.clear();
  }
  void add_delivered_sorts() {
    add_sorts({{"1", "Tape Number, Counter"},
               {"2", "Title, Episode"},
               {"3", "Category, Title"},
               {"4", "Rating, Title"},
               {"5", "Rating, Category"},
               {"6", "Category, Rating"}});
  }
  // The SORTS records as "order:description", in key order.
  std::vector<std::string> stored_sorts() {
    std::vector<std::string> out;
    auto& f = files().sorts();
    const bool was_open = f.is_open();
    open_or_create(f);
    const data::SorRecord saved = files().SOR;
    f.set(data::SOR_SORTS);
    while (!f.eof() && f.next().good()) {
      out.push_back(std::string(files().SOR.SORT_ORDER.trimmed()) + ":" +
                    std::string(files().SOR.DESCRIPTION.trimmed()));
    }
    files().SOR = saved;
    if (!was_open) f.close();
    return out;
  }

  // Films into the film file; left closed. Returns their record numbers.
  std::vector<std::int64_t> add_films(const std::vector<FilmRow>& films) {
    auto& f = files().films();
    open_or_create(f);
    std::vector<std::int64_t> nos;
    for (const FilmRow& r : films) {
      auto& FLM = files().FLM;
      FLM.clear();
      FLM.MAIN_TITLE = r.title;
      FLM.CATAGORY = r.category;
      FLM.MPB_RATING = r.rating;
      FLM.TAPE_NUMBER = r.tape;
      FLM.COUNTER_NUM = r.counter;
      EXPECT_TRUE(f.add().good()) << r.title << ": " << f.last().text;
      nos.push_back(f.pointer());
    }
    f.close();
    return nos;
  }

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

  // Closes the windows a run that ran out of keys left open, down to
  // `depth`.
  void unwind(int depth = 0) {
    while (screen.depth() > depth) screen.close();
  }

  void press(std::initializer_list<int> keys) {
    for (int k : keys) term.key(k);
  }
  using RuntimeFixture::press;

  std::string text(int row, int col, int width) const {
    return screen.grid().text(row, col, width);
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

  // The row reads `want` from `col` on, in colours `a` when given.
  void expect_at(int row, int col, std::string_view want, int a = -1,
                 std::source_location where = std::source_location::current()) const {
    const std::string got = text(row, col, static_cast<int>(want.size()));
    if (got != want) {
      ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
          << "row " << row << " column " << col << " reads \"" << got << "\", expected \"" << want
          << "\"\n"
          << dump();
      return;
    }
    if (a < 0) return;
    for (int c = col; c < col + static_cast<int>(want.size()); ++c) {
      if (attr_at(row, c) != a) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "row " << row << " column " << c << " has colours 0x" << std::hex
            << int(attr_at(row, c)) << ", expected 0x" << a;
        return;
      }
    }
  }
  // The cell shows the pattern beneath, untouched or darkened.
  void expect_beneath(int row, int col, std::uint8_t a,
                      std::source_location where = std::source_location::current()) const {
    expect_at(row, col, std::string(1, under(row)), a, where);
  }
};

}  // namespace cinetrove::testing
