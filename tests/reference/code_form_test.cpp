// The code form: edited in place in a one-line window at the cursor,
// duplicate codes refused within their own type (letter case ignored),
// lower-case codes proper-cased.
#include "reference/code_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/memory.h"
#include "ui/form_fixture.h"

namespace cinetrove::testing {
namespace {

using Codes = std::vector<std::string>;

// Plays the part of the list that calls the form. A test seeds the codes file with fresh_codes,
// sets up the record buffer, REQUEST and the cursor with prepare_add or prepare, queues its keys
// and only then calls run_form. The seeding has to come first, because prepare reads its record
// from the file.
class CodeFormTest : public FormFixture {
 protected:
  CodeFormTest() { open_file(R().files.codes()); }

  // Each entry is a one-character type, a separator and the code: "C:Drama" is split into "C" and
  // "Drama". The file is closed and removed first, so nothing from an earlier case survives; an
  // empty list leaves a new file without records. An entry shorter than two characters would make
  // substr throw.
  void fresh_codes(const Codes& entries) {
    auto& codes = R().files.codes();
    codes.close();
    codes.remove();
    open_file(codes);
    for (const auto& e : entries) add_code(e.substr(0, 1), e.substr(2));
  }
  // The list has put a new record of its type in the buffer and the cursor
  // on the row above the freed one.
  void prepare_add(std::string_view type) {
    // Cleared first, so that no code text from an earlier case in the same loop stays in the
    // buffer.
    R().files.COD.clear();
    R().files.COD.SCODETYPE = type;
    R().MEM.REQUEST = data::request::kAdd;
    cursor_at(7, 20);
  }
  // The list has read the bar's record again.
  void prepare(std::int16_t request, std::string_view type, std::string_view code) {
    auto& COD = R().files.COD;
    COD.clear();
    COD.SCODETYPE = type;
    COD.SCODE = code;
    // A failed ASSERT in a helper leaves only the helper, not the test: the test would go on with
    // REQUEST and the cursor not set here.
    ASSERT_TRUE(R().files.codes().get(data::COD_KCODES).good()) << type << ":" << code;
    R().MEM.REQUEST = request;
    cursor_at(7, 20);
  }
  Ended run_form() {
    return run([&] { reference::CodeUpd(R()); });
  }
};

TEST_F(CodeFormTest, OpensAtTheCursorBetweenTwoTriangles) {
  fresh_codes({});
  prepare_add("C");
  // No keys are queued, so the run ends while the form waits for input and its window is still
  // there to be checked.
  EXPECT_EQ(run_form(), Ended::OutOfKeys);
  // The window's row 1 is one row below the cursor, column 1 at it.
  expect_text(8, 20, "\x10", attr(14, 0));
  expect_text(8, 31, "\x11", attr(14, 0));
  // With the cursor at column 20 the triangles stand at 20 and 31, which leaves the ten columns 21
  // to 30 for the field.
  expect_attr(8, 21, 10, attr(1, 7));
  EXPECT_EQ(help_proc(), "CodeUpd");
  EXPECT_EQ(help_label(), "COD:sCode");
  expect_row(22, 2, "F1=Help");
}

TEST_F(CodeFormTest, AddsProperCasedOrAsTypedAndRefusesDuplicatesOfItsType) {
  struct Case {
    const char* what;
    const char* type;
    const char* typed;
    int end_key;
    Codes after;  // the codes file afterwards; unchanged: refused
  };
  // Listed by type and then by code, the order the expected lists use, because a refused case
  // compares the file with this very list.
  const Codes start = {"C:Drama", "S:Cable"};
  const std::vector<Case> cases = {
      {"lower case is proper-cased", "C", "comedy", key::Enter, {"C:Comedy", "C:Drama", "S:Cable"}},
      {"two words", "C", "tv movie", key::Enter, {"C:Drama", "C:Tv Movie", "S:Cable"}},
      {"capitals are kept", "C", "COMEDY", key::Enter, {"C:COMEDY", "C:Drama", "S:Cable"}},
      {"a digit first is kept", "C", "3d film", key::Enter, {"C:3d film", "C:Drama", "S:Cable"}},
      {"F2 runs the same checks", "C", "western", key::F2, {"C:Drama", "C:Western", "S:Cable"}},
      {"the same text in the other type",
       "S",
       "drama",
       key::Enter,
       {"C:Drama", "S:Cable", "S:Drama"}},
      {"duplicate in its type", "C", "Drama", key::Enter, start},
      {"duplicate differing in case", "C", "drama", key::Enter, start},
      {"duplicate in capitals", "C", "DRAMA", key::Enter, start},
      {"duplicate through F2", "S", "CABLE", key::F2, start},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_codes(start);
    prepare_add(c.type);
    // The count runs on through the loop, so each case looks only at the difference.
    const int beeps_before = beeps();
    type(c.typed);
    press(c.end_key);
    const Ended e = run_form();
    // An accepted add always lengthens the list, so an unchanged list can only mean a refusal.
    const bool refused = c.after == start;
    if (refused) {
      // Beep, nothing written, the cursor back on the code field.
      EXPECT_EQ(e, Ended::OutOfKeys);
      EXPECT_EQ(beeps() - beeps_before, 1);
      EXPECT_EQ(R().MEM.REQUEST, data::request::kAdd);
      EXPECT_EQ(help_label(), "COD:sCode");
      // The refused text is still in the field just as it was typed, "drama" and not "Drama".
      expect_row(8, 21, std::string(c.typed));
    } else {
      EXPECT_EQ(e, Ended::Returned);
      EXPECT_EQ(beeps() - beeps_before, 0);
      EXPECT_EQ(R().MEM.REQUEST, 0);
    }
    EXPECT_EQ(codes(), c.after);
  }
}

TEST_F(CodeFormTest, ChangingToAnotherCodeOfTheTypeIsRefused) {
  struct Case {
    const char* what;
    const char* from;
    const char* typed;
    // Has to be stated here, unlike for adds: retyping "Drama" as "drama" is accepted, yet
    // proper-casing leaves the file equal to start.
    bool refused;
    Codes after;
  };
  // "Comedy" is there under both types, so a change that reached the wrong type would show in the
  // list.
  const Codes start = {"C:Comedy", "C:Drama", "S:Comedy"};
  const std::vector<Case> cases = {
      {"to another code of the type", "Comedy", "drama", true, start},
      {"to its own text in capitals", "Drama", "DRAMA", false, {"C:Comedy", "C:DRAMA", "S:Comedy"}},
      {"to its own text in lower case",
       "Drama",
       "drama",
       false,
       {"C:Comedy", "C:Drama", "S:Comedy"}},
      {"to a new text", "Comedy", "farce", false, {"C:Drama", "C:Farce", "S:Comedy"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_codes(start);
    prepare(data::request::kChange, "C", c.from);
    const int beeps_before = beeps();
    press(key::F9);  // blanks the field
    type(c.typed);
    press(key::Enter);
    EXPECT_EQ(run_form(), c.refused ? Ended::OutOfKeys : Ended::Returned);
    EXPECT_EQ(beeps() - beeps_before, c.refused ? 1 : 0);
    EXPECT_EQ(R().MEM.REQUEST, c.refused ? data::request::kChange : 0);
    EXPECT_EQ(codes(), c.after);
  }
}

TEST_F(CodeFormTest, EscAfterEditingWritesNothing) {
  struct Case {
    const char* what;
    std::int16_t request;
    std::vector<int> keys;
  };
  const std::vector<Case> cases = {
      {"add, typing discarded then back out", data::request::kAdd, {'x', key::Esc, key::Esc}},
      {"add, Up then Esc", data::request::kAdd, {'x', key::Up}},
      {"add, F7", data::request::kAdd, {'x', key::F7}},
      {"change, typing discarded then back out",
       data::request::kChange,
       {key::F9, 'x', key::Esc, key::Esc}},
      {"change, F7", data::request::kChange, {key::F9, 'x', key::F7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_codes({"C:Drama"});
    if (c.request == data::request::kAdd) {
      prepare_add("C");
    } else {
      prepare(c.request, "C", "Drama");
    }
    for (int k : c.keys) press(k);
    EXPECT_EQ(run_form(), Ended::Returned);
    // The form returns normally here as well as after a save; a REQUEST that is still set, not 0,
    // is what tells the two apart.
    EXPECT_EQ(R().MEM.REQUEST, c.request);
    EXPECT_EQ(codes(), Codes{"C:Drama"});
  }
}

TEST_F(CodeFormTest, DeleteAsksForEnter) {
  // Two codes of one type, to show that only the prepared one is deleted.
  fresh_codes({"C:Drama", "C:Comedy"});
  prepare(data::request::kDelete, "C", "Drama");
  const int beeps_before = beeps();
  // A letter does not confirm: it accounts for the one beep expected below, and the Enter after it
  // deletes.
  press('y');
  press(key::Enter);
  EXPECT_EQ(run_form(), Ended::Returned);
  EXPECT_EQ(beeps() - beeps_before, 1);
  EXPECT_EQ(R().MEM.REQUEST, 0);
  EXPECT_EQ(help_label(), "Delete");
  EXPECT_EQ(codes(), Codes{"C:Comedy"});
}

}  // namespace
}  // namespace cinetrove::testing
