// PeoLU over a small PEOPLE file: its window at the cursor, the lookup
// start at the next name, picking, the empty file, and a name added from
// inside the list and then chosen.
#include "reference/people_table.h"

#include <gtest/gtest.h>

#include <string>

#include "data/memory.h"
#include "helpers/child_process.h"
#include "host/keys.h"
#include "ui/browse_fixture.h"

namespace cinetrove::reference {
namespace {

using host::attr;
using testing::BrowseFixture;

class PeopleTableTest : public BrowseFixture {
 protected:
  PeopleTableTest() { screen.fill(1, 1, 25, 80, '.', attr(7, 0)); }
};

// From the Utilities menu the cursor is at row 3, column 29: the window's
// row 1 is screen row 4, names at column 31 from row 5.
TEST_F(PeopleTableTest, WindowAtTheCursorWithItsTitleAndBar) {
  add_people({"John Wayne", "Doris Day", "Cary Grant"});
  screen.put(3, 29, "");
  press(key::Down);
  ASSERT_TRUE(run([&] { PeoLU(*rt); }));
  EXPECT_EQ(row_text(4, 29, 24), "\xDA\xC4\xD9People Maintenance\xC0\xC4\xBF");
  EXPECT_EQ(attr_at(4, 32), 0x3F);
  EXPECT_EQ(row_text(5, 31, 20), "Cary Grant          ");
  EXPECT_EQ(row_text(6, 31, 20), "Doris Day           ");
  EXPECT_EQ(row_text(7, 31, 20), "John Wayne          ");
  // The bar (bright white on black) across the list area, columns 30-51.
  EXPECT_EQ(attr_at(6, 30), attr(15, 0));
  EXPECT_EQ(attr_at(6, 51), attr(15, 0));
  EXPECT_EQ(attr_at(5, 30), 0x3E);
  EXPECT_EQ(attr_at(19, 51), 0x3E);
  // The frame's bottom line, the shadow and the see-through corners.
  EXPECT_EQ(screen.at(20, 29).ch, 0xC0);
  EXPECT_EQ(attr_at(5, 53), 0x08);
  EXPECT_EQ(attr_at(21, 30), 0x08);
  EXPECT_EQ(attr_at(4, 53), attr(7, 0));
  EXPECT_EQ(attr_at(21, 29), attr(7, 0));
  EXPECT_NE(row_text(24).find("(PeoLU/Update)"), std::string::npos) << row_text(24);
}

// Another program holds the names file: the list says so on its key line
// before anything is typed, and Ins, Del and Enter (change) beep with a
// message naming why; nothing is written.
TEST_F(PeopleTableTest, AFileAnotherProgramHoldsIsMarkedReadOnlyAndRefusesChanges) {
  add_people({"Cary Grant", "Doris Day"});
  rt->files.people().close();
  test::Child holder(test::helper_program("record_holder_main"), {dir.string()});
  ASSERT_TRUE(holder.started());
  ASSERT_EQ(holder.line().value_or("ended"), "open 0 0");

  screen.put(3, 29, "");
  press(key::Ins);
  press(key::Enter);  // closes the message
  press(key::Del);
  press(key::Enter);
  press(key::Enter);  // change: refused, the message stays up
  ASSERT_TRUE(run([&] { PeoLU(*rt); }));
  EXPECT_TRUE(rt->files.people().read_only());
  EXPECT_EQ(term.beeps(), 3);
  EXPECT_NE(row_text(13).find("PEOPLE.DAT is read-only: another program has it open"),
            std::string::npos)
      << row_text(13);
  EXPECT_EQ(rt->files.people().records(), 2);
}

TEST_F(PeopleTableTest, TheKeyLineSaysReadOnlyBeforeAnythingIsTyped) {
  add_people({"Cary Grant"});
  rt->files.people().close();
  test::Child holder(test::helper_program("record_holder_main"), {dir.string()});
  ASSERT_EQ(holder.line().value_or("ended"), "open 0 0");
  screen.put(3, 29, "");
  ASSERT_TRUE(run([&] { PeoLU(*rt); }));
  EXPECT_NE(row_text(22).find("READ-ONLY=in use"), std::string::npos) << row_text(22);
  EXPECT_EQ(row_text(22).find("Ins/Del"), std::string::npos) << row_text(22);
}

struct LookupCase {
  const char* name;
  std::string field;  // the film's field, put into PEO.NAMES
  std::vector<int> keys;
  std::int16_t request;
  std::string picked;
};

class PeopleLookupTest : public PeopleTableTest,
                         public ::testing::WithParamInterface<LookupCase> {};

TEST_P(PeopleLookupTest, StartsAtTheNextNameAndPicks) {
  add_people({"Adams", "Baker", "Carter", "Dole"});
  rt->files.PEO.NAMES = GetParam().field;
  rt->MEM.REQUEST = data::request::kLookup;
  for (int k : GetParam().keys) press(k);
  ASSERT_FALSE(run([&] { PeoLU(*rt); }));
  EXPECT_EQ(rt->MEM.REQUEST, GetParam().request);
  if (GetParam().request == 0) {
    EXPECT_EQ(rt->files.PEO.NAMES, GetParam().picked);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, PeopleLookupTest,
    ::testing::Values(LookupCase{"EmptyFieldStartsAtTheFirstName", "", {key::Enter}, 0, "Adams"},
                      LookupCase{"UnknownNameStartsAtTheNext", "Bz", {key::Enter}, 0, "Carter"},
                      LookupCase{"KnownNameCaseFolded", "dole", {key::Up, key::Enter}, 0, "Carter"},
                      LookupCase{"EscKeepsTheField", "Baker", {key::Down, key::Esc}, 4, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PeopleTableTest, AnEmptyFileOpensTheFormAndClosesWhenAbandoned) {
  create_people();
  screen.put(3, 29, "");
  rt->MEM.REQUEST = data::request::kLookup;
  press(key::F7);
  ASSERT_FALSE(run([&] { PeoLU(*rt); }));
  EXPECT_EQ(rt->MEM.REQUEST, data::request::kLookup);
  EXPECT_EQ(screen.depth(), 0);
}

TEST_F(PeopleTableTest, ANameAddedInsideTheLookupIsChosenProperCased) {
  add_people({"Adams", "Baker"});
  screen.put(3, 29, "");
  rt->files.PEO.clear();
  rt->MEM.REQUEST = data::request::kLookup;
  press(key::Ins);
  type("john wayne");
  press({key::Enter, key::Enter});
  ASSERT_FALSE(run([&] { PeoLU(*rt); }));
  EXPECT_EQ(rt->MEM.REQUEST, 0);
  EXPECT_EQ(rt->files.PEO.NAMES, "John Wayne");
}

}  // namespace
}  // namespace cinetrove::reference
