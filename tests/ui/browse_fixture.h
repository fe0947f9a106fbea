// Helpers for scenario tests of browse tables: the runtime fixture with the
// file set registered and the start-up key map, records put straight into
// the data files, and a run that stops where the script runs out of keys.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "data/layouts.h"
#include "helpers/runtime_fixture.h"
#include "host/keys.h"
#include "host/scripted_terminal.h"
#include "system/file_set.h"

namespace cinetrove::testing {

class BrowseFixture : public RuntimeFixture {
 protected:
  BrowseFixture() {
    system::C_FILMGR(*rt, 0, 0);
    // The key map start-up installs.
    screen.key_map(key::F7, key::Cancel);
    screen.key_map(key::F2, key::CtrlEnter);
    screen.key_map(key::F1, key::Help);
  }

  // Adds names to PEOPLE (created when missing) and closes it again, so the
  // table opens it itself. Returns their record numbers.
  std::vector<std::int64_t> add_people(std::initializer_list<std::string_view> names) {
    return add_people(std::vector<std::string_view>(names));
  }
  std::vector<std::int64_t> add_people(const std::vector<std::string_view>& names) {
    auto& f = rt->files.people();
    open_or_create(f);
    std::vector<std::int64_t> nos;
    for (auto n : names) {
      rt->files.PEO.clear();
      rt->files.PEO.NAMES = n;
      EXPECT_TRUE(f.add().good()) << n << ": " << f.last().text;
      nos.push_back(f.pointer());
    }
    f.close();
    return nos;
  }

  // An empty PEOPLE file.
  void create_people() { add_people(std::vector<std::string_view>{}); }

  // Adds codes of one type to CODES.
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

  // Adds films with these main titles; returns their record numbers.
  std::vector<std::int64_t> add_films(std::initializer_list<std::string_view> titles) {
    auto& f = rt->files.films();
    open_or_create(f);
    std::vector<std::int64_t> nos;
    for (auto t : titles) {
      rt->files.FLM.clear();
      rt->files.FLM.MAIN_TITLE = t;
      EXPECT_TRUE(f.add().good()) << t << ": " << f.last().text;
      nos.push_back(f.pointer());
    }
    f.close();
    return nos;
  }

  static void open_or_create(host::RecordFile& f) {
    if (f.is_open()) return;
    host::Status s = f.open();
    if (s.code == host::err::kMissing) s = f.create();
    ASSERT_TRUE(s.good() || s.code == host::err::kAlreadyOpen) << s.text;
  }

  // Names 01..n with a prefix, as the 30-record cases need them.
  static std::vector<std::string> numbered(std::string_view prefix, int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) {
      out.push_back(std::string(prefix) + (i < 10 ? "0" : "") + std::to_string(i));
    }
    return out;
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

  void press(std::initializer_list<int> keys) {
    for (int k : keys) term.key(k);
  }
  using RuntimeFixture::press;
};

}  // namespace cinetrove::testing
