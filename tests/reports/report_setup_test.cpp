// The report set-up form and its pick list of sort orders: the T-shaped
// window, the heading refilled from the default only when blank, the six
// orders in alphabetical order, choosing, leaving without a choice, F2,
// Ins and Del on the list, an empty SORTS file; then the record-order
// preparation: the key or index each order reads by, the indexes built
// before every production with "Building Index" shown, blank films left
// out of them, and title order when no order was ever chosen.
#include "reports/report_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/report_fixture.h"
#include "reports/report_progress.h"
#include "system/file_set.h"

namespace cinetrove::testing {
namespace {

using host::attr;

constexpr std::uint8_t kWindow = 0x31, kTitle = 0x3F, kHeading = 0x71, kShadow = 0x08,
                       kBar = attr(15, 1);
constexpr std::string_view kDefault =
    "Enter the usual heading you want printed on your reports here.";

// Screen places: the window stands at row 9, column 7; the pick list's
// rows are screen rows 13 to 18, its text from column 29.
constexpr int kHeadingRow = 10, kHeadingCol = 9, kListRow = 13, kListCol = 29;

class ReportSetupTest : public ReportFixture {
 protected:
  ReportSetupTest() {
    files().CFG.SDEFHEADER = kDefault;
    MEM().HEADING.clear();
    MEM().SORTNAME.clear();
  }
  bool set_up() {
    unwind();
    return !run([&] { reports::RptStp(*rt); });
  }
  std::string heading() const { return std::string(rt->MEM.HEADING.trimmed()); }
  std::string sortname() const { return std::string(rt->MEM.SORTNAME.trimmed()); }
  std::string list_row(int n) const { return text(kListRow + n - 1, kListCol, 25); }
  // The pick-list row the bar is on (0: none).
  int bar_row() const {
    for (int n = 1; n <= 6; ++n) {
      if (attr_at(kListRow + n - 1, kListCol) == kBar) return n;
    }
    return 0;
  }
};

TEST_F(ReportSetupTest, WindowIsShapedLikeAT) {
  add_delivered_sorts();
  ASSERT_FALSE(set_up());  // waiting in the heading field
  auto h = [](int n) { return std::string(static_cast<std::size_t>(n), '\xC4'); };
  // Row 1: the top line opens for the title.
  expect_at(9, 7, "\xDA" + h(26) + "\xD9", kWindow);
  expect_at(9, 35, "Report Heading", kTitle);
  expect_at(9, 49, "\xC0" + h(25) + "\xBF", kWindow);
  for (int r = 10; r <= 11; ++r) {
    expect_at(r, 7, "\xB3", kWindow);
    expect_at(r, 75, "\xB3", kWindow);
  }
  // Row 4: the upper box closes and the lower one opens beneath it.
  expect_at(12, 7, "\xC0" + h(19) + "\xBF", kWindow);
  expect_at(12, 32, "Choose Sort Order:", kTitle);
  expect_at(12, 55, "\xDA" + h(19) + "\xD9", kWindow);
  for (int r = 13; r <= 18; ++r) {
    expect_at(r, 27, "\xB3", kWindow);
    expect_at(r, 55, "\xB3", kWindow);
  }
  expect_at(19, 27, "\xC0" + h(27) + "\xD9", kWindow);
  // The heading field.
  expect_at(kHeadingRow, kHeadingCol, std::string(kDefault) + "   ", kHeading);
  // Shadow cells darken what is beneath; the transparent ones leave it.
  for (int c = 8; c <= 26; ++c) expect_beneath(13, c, kShadow);
  for (int c = 56; c <= 75; ++c) expect_beneath(13, c, kShadow);
  for (int r = 10; r <= 13; ++r) expect_beneath(r, 76, kShadow);
  for (int r = 14; r <= 20; ++r) expect_beneath(r, 56, kShadow);
  for (int c = 28; c <= 55; ++c) expect_beneath(20, c, kShadow);
  expect_beneath(9, 76, kUnder);
  expect_beneath(13, 7, kUnder);
  expect_beneath(20, 27, kUnder);
  for (int r = 14; r <= 20; ++r) {
    expect_beneath(r, 7, kUnder);
    expect_beneath(r, 26, kUnder);
    expect_beneath(r, 57, kUnder);
    expect_beneath(r, 76, kUnder);
  }
  // The forms' key line, with "=done" for F2.
  expect_at(22, 2, "F1=Help \x12=select F2=done F7=cancel");
}

TEST_F(ReportSetupTest, HeadingIsRefilledFromTheDefaultOnlyWhenBlank) {
  add_delivered_sorts();
  struct Case {
    const char* heading;
    std::string_view shown;
  };
  const std::vector<Case> cases = {
      {"", kDefault},
      {"   ", kDefault},
      {"Tapes in the attic", "Tapes in the attic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    MEM().HEADING = c.heading;
    ASSERT_FALSE(set_up());
    expect_at(kHeadingRow, kHeadingCol, c.shown);
    press(key::F7);
    ASSERT_TRUE(set_up());
    EXPECT_EQ(heading(), c.shown);
    EXPECT_EQ(files().CFG.SDEFHEADER.trimmed(), kDefault);
  }
}

TEST_F(ReportSetupTest, TypedHeadingChangesOnlyTheMemoryVariable) {
  add_delivered_sorts();
  MEM().REQUEST = 2;
  press(key::CtrlHome);
  type("My films");
  press({key::Enter, key::Enter});  // the heading, then the first order in the list
  ASSERT_TRUE(set_up()) << dump();
  EXPECT_EQ(heading(), "My films");
  EXPECT_EQ(files().CFG.SDEFHEADER.trimmed(), kDefault);
  EXPECT_EQ(MEM().REQUEST, 0);

  // A heading cleared to blanks stays blank for this report; the next
  // set-up offers the default again.
  press(key::CtrlHome);
  press({key::Enter, key::Enter});
  ASSERT_TRUE(set_up()) << dump();
  EXPECT_EQ(heading(), "");
  ASSERT_FALSE(set_up());
  expect_at(kHeadingRow, kHeadingCol, kDefault);
}

TEST_F(ReportSetupTest, PickListShowsTheSixOrdersInAlphabeticalOrder) {
  add_delivered_sorts();
  press(key::Enter);
  ASSERT_FALSE(set_up());  // waiting in the pick list
  const std::vector<std::string> want = {"Category, Rating",     "Category, Title",
                                         "Rating, Category",     "Rating, Title",
                                         "Tape Number, Counter", "Title, Episode"};
  for (int n = 1; n <= 6; ++n) {
    std::string w = want[n - 1];
    w.resize(25, ' ');
    EXPECT_EQ(list_row(n), w) << "row " << n << "\n" << dump();
  }
  EXPECT_EQ(bar_row(), 1);
  // The list covers the inside of the lower box, in the window colours.
  expect_at(kListRow + 1, 28, " ", kWindow);
  expect_at(kListRow + 1, 54, " ", kWindow);
  EXPECT_EQ(std::string(MEM().PROCNAME.trimmed()), "Sorts");
  EXPECT_EQ(std::string(MEM().PROCKIND.trimmed()), "SarnoTable");
}

TEST_F(ReportSetupTest, ChoosingAnOrderFillsTheBufferAndTheSortName) {
  add_delivered_sorts();
  MEM().REQUEST = 2;
  struct Case {
    int downs;
    const char* order;
    const char* description;
  };
  const std::vector<Case> cases = {
      {0, "6", "Category, Rating"},
      {2, "5", "Rating, Category"},
      {4, "1", "Tape Number, Counter"},
      {5, "2", "Title, Episode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    MEM().SORTNAME.clear();
    files().SOR.clear();
    MEM().REQUEST = 2;
    press(key::Enter);
    for (int i = 0; i < c.downs; ++i) press(key::Down);
    press(key::Enter);
    ASSERT_TRUE(set_up()) << dump();
    EXPECT_EQ(sortname(), c.order);
    EXPECT_EQ(files().SOR.SORT_ORDER.trimmed(), c.order);
    EXPECT_EQ(files().SOR.DESCRIPTION.trimmed(), c.description);
    EXPECT_EQ(MEM().REQUEST, 0);
  }
  // The set-up opened SORTS itself and closes it on leaving.
  EXPECT_FALSE(files().sorts().is_open());
  EXPECT_TRUE(rt->cfm.T_CFM_Proc.empty() || rt->cfm.T_CFM_Proc.back().NAME != "RPTSTP");
}

TEST_F(ReportSetupTest, NextSetUpStartsTheListOnTheLastChoice) {
  add_delivered_sorts();
  press({key::Enter, key::Down, key::Down, key::Down, key::Enter});  // "Rating, Title"
  ASSERT_TRUE(set_up());
  EXPECT_EQ(sortname(), "4");
  press(key::Enter);
  ASSERT_FALSE(set_up());
  EXPECT_EQ(bar_row(), 4) << dump();
  EXPECT_EQ(list_row(4).substr(0, 13), "Rating, Title");
}

TEST_F(ReportSetupTest, EscOnThePickListGoesBackToTheHeading) {
  add_delivered_sorts();
  MEM().SORTNAME = "3";
  MEM().REQUEST = 2;
  // Esc on the list: back in the heading field, where typing goes on.
  press({key::Enter, key::Esc});
  type("X");
  ASSERT_FALSE(set_up());
  EXPECT_EQ(screen.current(), 2);
  EXPECT_EQ(text(kHeadingRow, kHeadingCol, 3), "Xnt");
  EXPECT_EQ(sortname(), "3");
  EXPECT_EQ(MEM().REQUEST, 2);

  // F7 on the list does the same; Esc on the heading then leaves the form
  // with the heading as typed and nothing else changed.
  MEM().REQUEST = 2;
  press({key::Enter, key::F7, key::CtrlHome});
  type("Typed");
  press(key::Esc);
  ASSERT_TRUE(set_up()) << dump();
  EXPECT_EQ(heading(), "Typed");
  EXPECT_EQ(sortname(), "3");
  EXPECT_EQ(MEM().REQUEST, 2);
}

TEST_F(ReportSetupTest, LeavingTheListKeepsTheOrderChosenEarlier) {
  add_delivered_sorts();
  press({key::Enter, key::Down, key::Down, key::Enter});  // "Rating, Category"
  ASSERT_TRUE(set_up());
  ASSERT_EQ(files().SOR.SORT_ORDER.trimmed(), "5");
  // The list opens on it; moving through the list reads other orders, but
  // Esc there and on the heading leaves the earlier choice for the report.
  press({key::Enter, key::CtrlPgDn, key::Up, key::Home, key::Esc, key::Esc});
  ASSERT_TRUE(set_up()) << dump();
  EXPECT_EQ(files().SOR.SORT_ORDER.trimmed(), "5");
  EXPECT_EQ(files().SOR.DESCRIPTION.trimmed(), "Rating, Category");
  EXPECT_EQ(sortname(), "5");
}

TEST_F(ReportSetupTest, LeavingWithoutAChoice) {
  add_delivered_sorts();
  struct Case {
    const char* what;
    std::vector<int> keys;
  };
  const std::vector<Case> cases = {
      {"F7 on the heading", {key::F7}},
      {"Esc on the heading", {key::Esc}},
      {"Up stays on the heading, Esc leaves", {key::Up, key::Up, key::Esc}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MEM().REQUEST = 2;
    for (int k : c.keys) press(k);
    ASSERT_TRUE(set_up()) << dump();
    EXPECT_TRUE(term.script_empty());
    EXPECT_EQ(MEM().REQUEST, 2);
    EXPECT_EQ(sortname(), "");
  }
}

TEST_F(ReportSetupTest, F2OnTheHeadingStillOpensThePickList) {
  add_delivered_sorts();
  MEM().REQUEST = 2;
  type("Quick");
  press(key::F2);
  ASSERT_FALSE(set_up());
  EXPECT_EQ(std::string(MEM().PROCNAME.trimmed()), "Sorts");  // the list is open
  files().SOR.clear();  // as the run that stopped in the list left it
  MEM().REQUEST = 2;
  type("Quick");
  press({key::F2, key::Down, key::Enter});
  ASSERT_TRUE(set_up()) << dump();
  EXPECT_EQ(heading().substr(0, 5), "Quick");
  EXPECT_EQ(sortname(), "3");
  EXPECT_EQ(MEM().REQUEST, 0);
}

TEST_F(ReportSetupTest, InsAndDelOnThePickListChangeNothing) {
  add_delivered_sorts();
  const std::vector<std::string> before = stored_sorts();
  ASSERT_EQ(before.size(), 6u);
  press({key::Enter, key::Down, key::Ins, key::Del, key::CtrlEnter, key::Enter});
  ASSERT_TRUE(set_up()) << dump();
  EXPECT_EQ(stored_sorts(), before);
  EXPECT_EQ(sortname(), "3");  // the bar stayed on the second row
}

TEST_F(ReportSetupTest, EmptySortsFileClosesTheListAtOnce) {
  add_sorts({});
  MEM().REQUEST = 2;
  press(key::Enter);
  type("Z");
  ASSERT_FALSE(set_up());
  // Back in the heading field, typing there.
  EXPECT_EQ(screen.current(), 2);
  EXPECT_EQ(text(kHeadingRow, kHeadingCol, 1), "Z");
  // Enter again finds the list empty again; only Esc or F7 leave.
  press({key::Enter, key::Enter, key::Esc});
  ASSERT_TRUE(set_up()) << dump();
  EXPECT_EQ(MEM().REQUEST, 2);
  EXPECT_EQ(sortname(), "");
  EXPECT_TRUE(stored_sorts().empty());
}

TEST_F(ReportSetupTest, ClosesEverythingItOpened) {
  add_delivered_sorts();
  const host::Grid before = screen.grid();
  press({key::Enter, key::Enter});
  ASSERT_TRUE(set_up());
  EXPECT_EQ(screen.depth(), 0);
  for (int r = 1; r <= 22; ++r) {
    for (int c = 1; c <= host::kCols; ++c) {
      ASSERT_EQ(screen.at(r, c), before.at(r, c)) << "row " << r << " column " << c;
    }
  }
  EXPECT_TRUE(rt->cfm.T_CFM_Use.empty());
  EXPECT_FALSE(files().sorts().is_open());
}

// ---- record order ------------------------------------------------------

TEST(SortOrderKey, TheSixOrdersAndNothingElse) {
  struct Case {
    std::string_view order;
    int key;
    bool build;
  };
  const std::vector<Case> cases = {
      {"1", data::FLM_KTAPE, false},
      {"2", data::FLM_KTITLE, false},
      {"3", data::FLM_CAT_MAIN, true},
      {"4", data::FLM_RAT_MAIN, true},
      {"5", data::FLM_RAT_CAT, true},
      {"6", data::FLM_CAT_RAT, true},
      {"3              ", data::FLM_CAT_MAIN, true},
      {"", host::RecordFile::kRecordOrder, false},
      {"7", host::RecordFile::kRecordOrder, false},
      {"0", host::RecordFile::kRecordOrder, false},
      {"12", host::RecordFile::kRecordOrder, false},
      {" 1", host::RecordFile::kRecordOrder, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reports::sort_order_key(c.order), c.key) << "\"" << c.order << "\"";
    EXPECT_EQ(reports::sort_order_needs_build(c.order), c.build) << "\"" << c.order << "\"";
  }
}

class RecordOrderTest : public ReportFixture {
 protected:
  RecordOrderTest() {
    add_films({
        {"Zorro", "Western", "PG", "0002", "00100"},
        {"Alien", "", "R", "0003", "00050"},
        {"Brazil", "Comedy", "", "0001", "00200"},
        {"Casablanca", "", "", "0001", "00010"},
        {"Diva", "Western", "R", "0002", "00001"},
        {"Amadeus", "Comedy", "PG", "0004", "00000"},
        {"", "", "", "0005", "00001"},  // nothing but its place on a tape
    });
    open_or_create(files().films());
  }
  // The titles a report reads in the chosen order, through the
  // preparation as a report runs it.
  std::vector<std::string> read_in_order(std::string_view order) {
    files().SOR.clear();
    files().SOR.SORT_ORDER = order;
    files().FLM.MAIN_TITLE = "left over";
    reports::ReportProgressWindow progress(screen);
    const int key = reports::prepare_record_order(*rt, progress);
    EXPECT_TRUE(files().FLM.MAIN_TITLE.blank());  // cleared to its lowest values
    reports::start_record_order(*rt, key);
    std::vector<std::string> titles;
    auto& f = files().films();
    while (!f.eof()) {
      if (!f.next().good()) break;
      titles.emplace_back(files().FLM.MAIN_TITLE.trimmed());
    }
    return titles;
  }
};

// The indexes leave out a film whose leading component is blank: a report
// by category lists only the films that have a category, one by rating only
// the films that have a rating.
TEST_F(RecordOrderTest, EachOrderReadsByItsKeyOrIndex) {
  using V = std::vector<std::string>;
  struct Case {
    const char* order;
    V titles;
  };
  const std::vector<Case> cases = {
      // tape, counter
      {"1", {"Casablanca", "Brazil", "Diva", "Zorro", "Alien", "Amadeus", ""}},
      // title, episode
      {"2", {"", "Alien", "Amadeus", "Brazil", "Casablanca", "Diva", "Zorro"}},
      // category, title: films without a category are left out
      {"3", {"Amadeus", "Brazil", "Diva", "Zorro"}},
      // rating, title: films without a rating are left out
      {"4", {"Amadeus", "Zorro", "Alien", "Diva"}},
      // rating, category: Alien has a rating but no category
      {"5", {"Amadeus", "Zorro", "Alien", "Diva"}},
      // category, rating: Brazil has a category but no rating
      {"6", {"Brazil", "Amadeus", "Zorro", "Diva"}},
      // no order ever chosen: title order
      {"", {"", "Alien", "Amadeus", "Brazil", "Casablanca", "Diva", "Zorro"}},
      {"9", {"", "Alien", "Amadeus", "Brazil", "Casablanca", "Diva", "Zorro"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("order \"") + c.order + "\"");
    EXPECT_EQ(read_in_order(c.order), c.titles);
  }
}

TEST_F(RecordOrderTest, IndexesAreBuiltBeforeEveryProductionWithBuildingIndexShown) {
  std::vector<std::string> during;  // the message line whenever the film file is built
  std::vector<int> colours;
  store.set_fault_hook([&](std::string_view op, std::string_view disk_name) {
    if (op == "build" && disk_name == "CINETRV.DAT") {
      during.push_back(screen.grid().text(15, 26, 30));
      colours.push_back(screen.grid().at(15, 26).attr);
    }
    return host::Status{};
  });
  struct Case {
    const char* order;
    bool builds;
  };
  const std::vector<Case> cases = {{"1", false}, {"2", false}, {"3", true}, {"4", true},
                                   {"5", true},  {"6", true},  {"", false}, {"7", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    during.clear();
    colours.clear();
    files().SOR.SORT_ORDER = c.order;
    reports::ReportProgressWindow progress(screen);
    reports::prepare_record_order(*rt, progress);
    if (c.builds) {
      ASSERT_EQ(during.size(), 1u);
      EXPECT_EQ(during[0], "        Building Index        ");
      EXPECT_EQ(colours[0], 0xCF);
    } else {
      EXPECT_TRUE(during.empty());
    }
    // Afterwards the message is gone and the bar is empty.
    expect_at(15, 26, std::string(30, '\xB0'), 0x17);
  }
}

TEST_F(RecordOrderTest, AnIndexFollowsChangesMadeSinceTheLastReport) {
  using V = std::vector<std::string>;
  EXPECT_EQ(read_in_order("3"), (V{"Amadeus", "Brazil", "Diva", "Zorro"}));
  // Two films change: the index is not kept, but the next report builds
  // it again. The film with no title joins it with its new category.
  auto& f = files().films();
  f.set(data::FLM_KTITLE);
  for (const char* title : {"", "Alien"}) {
    ASSERT_TRUE(f.next().good());
    ASSERT_EQ(files().FLM.MAIN_TITLE.trimmed(), title);
    files().FLM.CATAGORY = "Horror";
    ASSERT_TRUE(f.put().good());
  }
  EXPECT_EQ(read_in_order("3"), (V{"Amadeus", "Brazil", "", "Alien", "Diva", "Zorro"}));
}

}  // namespace
}  // namespace cinetrove::testing
