// Scenario tests of the two film pages: the form fixture with the film,
// codes and names files open as the film table has them, helpers to put
// films, codes and names in place, and readers for what a film holds.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/film_record.h"
#include "data/memory.h"
#include "films/film_form.h"
#include "films/notes_form.h"
#include "host/keys.h"
#include "ui/form_fixture.h"

namespace cinetrove::testing {

class FilmFormFixture : public FormFixture {
 protected:
  FilmFormFixture() { open_files(); }

  // A new run on the same data files for the next case of a table: a
  // case that ran out of keys leaves its windows open and its files
  // registered as in use.
  void next_case() {
    restart();
    screen.key_map(key::F9, key::CtrlHome);
    screen.key_map(key::F10, key::CtrlEnd);
    screen.key_map(key::F7, key::Cancel);
    screen.key_map(key::F2, key::CtrlEnter);
    screen.key_map(key::F1, key::Help);
    system::C_FILMGR(R(), 0, 0);
    open_files();
  }
  void open_files() {
    open_file(R().files.films());
    open_file(R().files.codes());
    open_file(R().files.people());
  }

  data::FlmRecord& FLM() { return R().files.FLM; }
  // A field of the film buffer named by its member, for tables of cases
  // that outlive one run.
  using FilmField = data::Str data::FlmRecord::*;
  data::Str field(FilmField f) { return FLM().*f; }
  host::RecordFile& films() { return R().files.films(); }

  // A new film in the buffer, as the film table's Ins leaves it.
  void new_film() {
    FLM().clear();
    R().MEM.REQUEST = data::request::kAdd;
  }

  // Adds the film in the buffer to the file and leaves it as the record
  // read, as the film table has it before a change or delete.
  void store_film() {
    ASSERT_TRUE(films().add().good()) << films().last().text;
    ASSERT_TRUE(films().get_no(films().pointer()).good());
  }

  // Reads record n back into a copy; the buffer is left as it was.
  data::FlmRecord film_no(std::int64_t n) {
    const data::FlmRecord saved = FLM();
    data::FlmRecord out;
    EXPECT_TRUE(films().get_no(n).good()) << films().last().text;
    out = FLM();
    FLM() = saved;
    return out;
  }

  void add_codes(std::string_view type, const std::vector<std::string>& list) {
    for (const auto& c : list) add_code(type, c);
  }

  Ended run_film_form() {
    return run([&] { films::FilmUpd(R()); });
  }
  Ended run_notes_form() {
    return run([&] { films::FilmUpd2(R()); });
  }

  // The hint the name fields show on the key-help line.
  bool hint_shown() const { return text_at(22, 50, 19) == "F5=Performer Lookup"; }
};

}  // namespace cinetrove::testing
