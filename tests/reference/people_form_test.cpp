// The performer form: a name edited in place, proper-cased when typed in
// lower case, refused when another record has it in any letter case.
#include "reference/people_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/memory.h"
#include "ui/form_fixture.h"

namespace cinetrove::testing {
namespace {

using Names = std::vector<std::string>;

// Runs the performer form on keys queued beforehand, then checks the screen, REQUEST and the
// stored names. A test fills the file, sets the PEO buffer and REQUEST, places the cursor and
// queues its keys before run_form(). Ended::Returned means the form closed by itself;
// Ended::OutOfKeys means it was still open when the keys ran out.
class PeopleFormTest : public FormFixture {
 protected:
  // Removing the closed file and opening it anew keeps names added by one loop case from reaching
  // the next.
  void fresh_names(const Names& entries) {
    auto& people = R().files.people();
    people.close();
    people.remove();
    open_file(people);
    for (const auto& n : entries) add_name(n);
  }
  Ended run_form() {
    return run([&] { reference::PeoUpd(R()); });
  }
};

TEST_F(PeopleFormTest, OpensAtTheCursorTwentyTwoColumnsWide) {
  fresh_names({});
  R().files.PEO.clear();
  R().MEM.REQUEST = data::request::kAdd;
  cursor_at(4, 30);
  EXPECT_EQ(run_form(), Ended::OutOfKeys);
  expect_text(5, 30, "\x10", attr(14, 0));
  expect_text(5, 51, "\x11", attr(14, 0));
  expect_attr(5, 31, 20, attr(1, 7));
  EXPECT_EQ(help_proc(), "PeoUpd");
  EXPECT_EQ(help_label(), "PEO:NAMES");
}

TEST_F(PeopleFormTest, AddsNamesProperCasedAndRefusesTheSameNameInAnyCase) {
  struct Case {
    const char* typed;
    Names after;
  };
  const Names start = {"John Ford"};
  // Lower-case typing is recased, but "JOHN WAYNE" is stored as typed, and the letter after an
  // apostrophe stays small.
  const std::vector<Case> cases = {
      {"john wayne", {"John Ford", "John Wayne"}},
      {"JOHN WAYNE", {"John Ford", "JOHN WAYNE"}},
      {"maureen o'hara", {"John Ford", "Maureen O'hara"}},
      {"john ford", start},
      {"JOHN FORD", start},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    fresh_names(start);
    R().files.PEO.clear();
    R().MEM.REQUEST = data::request::kAdd;
    cursor_at(4, 30);
    const int beeps_before = beeps();
    type(c.typed);
    press(key::Enter);
    // An unchanged list stands for refusal: one beep, the form still open, and REQUEST still kAdd.
    const bool refused = c.after == start;
    EXPECT_EQ(run_form(), refused ? Ended::OutOfKeys : Ended::Returned);
    EXPECT_EQ(beeps() - beeps_before, refused ? 1 : 0);
    EXPECT_EQ(R().MEM.REQUEST, refused ? data::request::kAdd : 0);
    EXPECT_EQ(names(), c.after);
  }
}

TEST_F(PeopleFormTest, ChangeRewritesTheRecordInPlace) {
  fresh_names({"John Ford", "Maureen O'Hara"});
  auto& PEO = R().files.PEO;
  PEO.clear();
  PEO.NAMES = "John Ford";
  // Loads John Ford's record first, as that is the one the form must rewrite.
  ASSERT_TRUE(R().files.people().get(data::PEO_KNAMES).good());
  R().MEM.REQUEST = data::request::kChange;
  cursor_at(4, 30);
  press(key::F9);
  type("john wayne");
  press(key::F2);
  EXPECT_EQ(run_form(), Ended::Returned);
  EXPECT_EQ(R().MEM.REQUEST, 0);
  EXPECT_EQ(names(), (Names{"John Wayne", "Maureen O'Hara"}));
}

}  // namespace
}  // namespace cinetrove::testing
