// Srch_For: the search box and its key-help line, the ways out and what
// each leaves in MEM.VALUE and MEM.REQUEST, and F5 to the list of people.
#include "films/search.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "films/film_table_fixture.h"

namespace cinetrove::testing {
namespace {

class SearchTest : public FilmTableFixture {
 protected:
  SearchTest() {
    screen.fill(1, 1, 25, 80, '.', attr(7, 0));
    add_people({"Adams", "Baker", "Carter"});
  }
  bool run_search() {
    return run([&] { films::Srch_For(*rt); });
  }
};

TEST_F(SearchTest, TheBoxItsFieldAndItsKeyLine) {
  MEM().VALUE = "Earlier";
  ASSERT_TRUE(run_search());
  EXPECT_TRUE(MEM().VALUE.blank()) << "blanked on entry";
  EXPECT_EQ(MEM().PROCNAME, "Srch_For");
  EXPECT_EQ(MEM().PROCKIND, "MemForm");
  // A box of 4 rows by 51 columns at row 10, column 16, blue on grey.
  EXPECT_EQ(screen.at(10, 16).ch, 0xDA);
  EXPECT_EQ(screen.at(10, 66).ch, 0xBF);
  EXPECT_EQ(screen.at(13, 16).ch, 0xC0);
  EXPECT_EQ(screen.at(13, 66).ch, 0xD9);
  EXPECT_EQ(attr_at(10, 16), attr(1, 7));
  EXPECT_EQ(attr_at(12, 40), attr(1, 7));
  EXPECT_EQ(row_text(10, 27, 28), "Press <F5> for List of Names");
  EXPECT_EQ(attr_at(10, 27), attr(15, 7));
  EXPECT_EQ(row_text(11, 18, 25), "Enter Name to Search For:");
  // The name field: 20 columns from window column 29, bright white on blue.
  for (int c = 44; c < 64; ++c) EXPECT_EQ(attr_at(11, c), attr(15, 1)) << "column " << c;
  EXPECT_EQ(attr_at(11, 64), attr(1, 7));
  // The shadow keeps the characters beneath, in dark grey; the corners
  // beside it are the screen beneath.
  EXPECT_EQ(attr_at(11, 67), attr(8, 0));
  EXPECT_EQ(attr_at(14, 17), attr(8, 0));
  EXPECT_EQ(screen.at(14, 17).ch, '.');
  EXPECT_EQ(attr_at(10, 67), attr(7, 0));
  EXPECT_EQ(attr_at(14, 16), attr(7, 0));
  // The key-help line.
  EXPECT_EQ(row_text(22, 1, 36), " F1=Help \x12=select F2=done F7=cancel ");
  EXPECT_EQ(attr_at(22, 2), attr(15, 3));
  EXPECT_EQ(attr_at(22, 4), attr(0, 3));
  EXPECT_TRUE(help_shows("Srch_For/MEM:VALUE")) << row_text(24);
}

struct WayOut {
  const char* name;
  friend std::ostream& operator<<(std::ostream& os, const WayOut& c) { return os << c.name; }
  std::string before;     // MEM.VALUE before the search
  std::vector<int> keys;  // after the typing
  std::string typed;
  std::string value;     // MEM.VALUE after
  std::int16_t request;  // MEM.REQUEST after (it is 2 before)
};

class SearchWayOut : public SearchTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(SearchWayOut, LeavesTheNameAndTheRequestCode) {
  const WayOut& w = GetParam();
  MEM().VALUE = w.before;
  MEM().REQUEST = data::request::kChange;
  text(w.typed);
  for (int k : w.keys) keys({k});
  ASSERT_FALSE(run_search());
  EXPECT_EQ(MEM().VALUE, w.value);
  EXPECT_EQ(MEM().REQUEST, w.request);
  // The box and the key line are gone, the activation released.
  EXPECT_EQ(screen.at(10, 16).ch, '.');
  EXPECT_EQ(screen.at(22, 2).ch, '.');
  for (const auto& p : rt->cfm.T_CFM_Proc) EXPECT_NE(p.NAME, "SRCH_FOR");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SearchWayOut,
    ::testing::Values(WayOut{"Enter", "", {key::Enter}, "Ann Sheridan", "Ann Sheridan", 0},
                      WayOut{"F2", "", {key::F2}, "Ann Sheridan", "Ann Sheridan", 0},
                      WayOut{
                          "EscTakesTheTyping", "", {key::Esc}, "Ann Sheridan", "Ann Sheridan", 2},
                      WayOut{"UpTakesTheTyping", "", {key::Up}, "Ann Sheridan", "Ann Sheridan", 2},
                      WayOut{"F7LeavesItBlank", "Earlier", {key::F7}, "Ann Sheridan", "", 2},
                      WayOut{"F7WithNothingTyped", "", {key::F7}, "", "", 2},
                      WayOut{"EnterWithNothingTyped", "Earlier", {key::Enter}, "", "", 0},
                      WayOut{"F1ThenEnter", "", {key::F1, key::Esc, key::Enter}, "Ann", "Ann", 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct LookUpCase {
  const char* name;
  friend std::ostream& operator<<(std::ostream& os, const LookUpCase& c) { return os << c.name; }
  std::string typed;
  std::vector<int> keys;  // from F5 on
  std::string value;
  std::int16_t request;
};

class SearchLookUp : public SearchTest, public ::testing::WithParamInterface<LookUpCase> {};

TEST_P(SearchLookUp, F5OpensTheListOfPeopleAtTheTypedName) {
  const LookUpCase& c = GetParam();
  MEM().REQUEST = data::request::kChange;
  text(c.typed);
  keys({key::F5});
  for (int k : c.keys) keys({k});
  ASSERT_FALSE(run_search());
  EXPECT_EQ(MEM().VALUE, c.value);
  EXPECT_EQ(MEM().REQUEST, c.request);
}

INSTANTIATE_TEST_SUITE_P(
    Picks, SearchLookUp,
    ::testing::Values(
        LookUpCase{"PickCompletesAtOnce", "Ba", {key::Enter}, "Baker", 0},
        LookUpCase{"UnknownNameOpensAtTheNext", "Bz", {key::Enter}, "Carter", 0},
        LookUpCase{"EmptyNameOpensAtTheFirst", "", {key::Enter}, "Adams", 0},
        LookUpCase{"MovingInTheList", "", {key::Down, key::Down, key::Enter}, "Carter", 0},
        LookUpCase{"NoPickKeepsTheTyping", "Ba", {key::Esc, key::Enter}, "Ba", 0},
        LookUpCase{"F7AfterNoPickKeepsWhatF5Took", "Ba", {key::Esc, key::F7}, "Ba", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchTest, TheListOfPeopleOpensAtTheTypedName) {
  text("Ba").keys({key::F5});
  ASSERT_TRUE(run_search());
  EXPECT_EQ(MEM().PROCNAME, "PeoLU");
  EXPECT_EQ(MEM().REQUEST, data::request::kLookup);
  // The bar (bright white on black) is on Baker.
  int row = 0, col = 0;
  for (int r = 1; r <= 21 && !row; ++r) {
    const auto at = screen.grid().text(r).find("Baker");
    if (at != std::string::npos) row = r, col = static_cast<int>(at) + 1;
  }
  ASSERT_NE(row, 0) << "the list shows the names";
  EXPECT_EQ(attr_at(row, col), attr(15, 0));
}

}  // namespace
}  // namespace cinetrove::testing
