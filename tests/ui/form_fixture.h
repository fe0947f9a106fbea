// Scenario tests of the update forms: the shell's fixture with the start-up
// key map (F2 is Ctrl-Enter, F7 the cancel code, F1 the help code), the
// file set registered, and helpers for the data files and the help area.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/layouts.h"
#include "helpers/shell_fixture.h"
#include "host/keys.h"
#include "host/records/record_file.h"
#include "system/file_set.h"
#include "system/runtime.h"

namespace cinetrove::testing {

class FormFixture : public ShellFixture {
 protected:
  FormFixture() {
    screen.key_map(key::F9, key::CtrlHome);
    screen.key_map(key::F10, key::CtrlEnd);
    screen.key_map(key::F7, key::Cancel);
    screen.key_map(key::F2, key::CtrlEnter);
    screen.key_map(key::F1, key::Help);
    system::C_FILMGR(R(), 0, 0);
  }

  // Opens a data file (creating it when missing), as the table that calls
  // a form has it open; the form then finds it open and leaves it so.
  host::RecordFile& open_file(host::RecordFile& file) {
    if (file.is_open()) return file;
    if (const host::Status st = file.open(); st.code == host::err::kMissing) {
      EXPECT_TRUE(file.create().good()) << file.last().text;
    } else {
      EXPECT_TRUE(st.good()) << st.text;
    }
    return file;
  }

  void add_code(std::string_view type, std::string_view code) {
    auto& COD = R().files.COD;
    COD.clear();
    COD.SCODETYPE = type;
    COD.SCODE = code;
    ASSERT_TRUE(open_file(R().files.codes()).add().good()) << R().files.codes().last().text;
  }
  void add_name(std::string_view name) {
    auto& PEO = R().files.PEO;
    PEO.clear();
    PEO.NAMES = name;
    ASSERT_TRUE(open_file(R().files.people()).add().good()) << R().files.people().last().text;
  }

  // Every record of the codes file in key order, as "type:code".
  std::vector<std::string> codes() {
    std::vector<std::string> out;
    auto& f = open_file(R().files.codes());
    auto& COD = R().files.COD;
    f.set(data::COD_KCODES);
    while (!f.eof()) {
      if (!f.next().good()) break;
      out.push_back(std::string(COD.SCODETYPE.trimmed()) + ":" + std::string(COD.SCODE.trimmed()));
    }
    return out;
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    auto& f = open_file(R().files.people());
    f.set(data::PEO_KNAMES);
    while (!f.eof()) {
      if (!f.next().good()) break;
      out.push_back(std::string(R().files.PEO.NAMES.trimmed()));
    }
    return out;
  }

  // The label of the help page asked for last (the page on the screen).
  std::string help_label() const { return std::string(rt->files.SRH.LABELNAME.trimmed()); }
  std::string help_proc() const { return std::string(rt->files.SRH.PROCNAME.trimmed()); }

  // Places the cursor as a list does before it calls a form that opens at
  // the cursor.
  void cursor_at(int row, int col) { screen.put(row, col, ""); }
};

}  // namespace cinetrove::testing
