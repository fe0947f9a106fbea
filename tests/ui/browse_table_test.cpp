// The browse-table engine driven through the scripted terminal over small
// PEOPLE and film files: bar movement and paging, equal keys, the locator
// and its timing, scroll marks, the form round trips and their refills,
// lookup mode, the empty list, key hooks, and what is drawn when.
#include "ui/browse_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "data/memory.h"
#include "host/keys.h"
#include "ui/browse_fixture.h"

namespace cinetrove::ui {
namespace {

using host::attr;
using testing::BrowseFixture;

// The three attributes differ from one another, so a test can tell from a cell's attribute whether
// it holds a plain row, the frame or the bar.
constexpr std::uint8_t kList = attr(14, 1);
constexpr std::uint8_t kFrame = attr(15, 1);
constexpr std::uint8_t kBar = attr(15, 3);
constexpr int kTop = 2;  // screen row of the test window's row 1

// Takes off trailing blanks only, so an all-blank text becomes empty while leading blanks stay.
// The tape test relies on that: it expects the bar on "  12" with its two blanks in front.
std::string trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Tests take a configuration from people() or films(), change what they need, build a table on it
// and run a script of keys. The vectors below gather what each pass saw. A test that sets its own
// each_pass replaces the recorder, and bars, bar_nos and pages then stay empty.
class BrowseTableTest : public BrowseFixture {
 protected:
  // A table over PEOPLE by name in a framed window at screen row 2,
  // column 1: list rows on screen rows 3.., names at column 3.
  BrowseConfig people(int rows) {
    auto& PEO = rt->files.PEO;
    BrowseConfig c;
    c.name = "BrowseTest";
    c.file = &rt->files.people();
    c.file_name = data::label::kPeople;
    c.key = data::PEO_KNAMES;
    c.record = PEO.record();
    // Two rows are added for the frame. With 17 list rows the window covers screen rows 2 to 20
    // and the list rows 3 to 19, which is why list_row(r) is kTop + r.
    c.open_window = [this, rows] {
      screen.open({.row = kTop, .col = 1, .rows = rows + 2, .cols = 24, .fill = kList});
      screen.box(kTop, 1, rows + 2, 24, kFrame);
    };
    // Row and column count from the window's corner, so row 2, column 2 is the first cell inside
    // the frame. The 22 columns are the 24 of the window less its two sides; the text takes
    // columns 3 to 22 and leaves one blank cell on either side of it.
    c.area = {.row = 2, .col = 2, .rows = rows, .cols = 22};
    c.text_col = 3;
    c.text_width = 20;
    c.list_attr = kList;
    c.bar_attr = kBar;
    // PEO is itself a reference, so the capture refers to the record in rt->files and stays good
    // after people() has returned. The text comes from whatever record is in that buffer when the
    // table asks.
    c.row_text = [&PEO] { return PEO.NAMES.str(); };
    c.locator.length = 20;
    c.locator.target = data::peo::NAMES;
    // The request is noted before the test's own body runs, so a body can count its calls by
    // form_calls.size(), the current one included. A body that finishes its work sets REQUEST to
    // 0. With no body, or one that leaves REQUEST alone, the table sees a form that was given up.
    c.form = [this] {
      form_calls.push_back(rt->MEM.REQUEST);
      if (form) form();
    };
    // Every pass: where the bar is, and what the page holds.
    c.each_pass = [this](BrowseTable& t) {
      // A pass without a bar entry records "" and 0 instead of being skipped, so entry i of bars,
      // bar_nos and pages belongs to the same pass.
      bars.push_back(t.bar_entry() ? trim(t.bar_entry()->text) : "");
      bar_nos.push_back(t.bar_entry() ? t.bar_entry()->recno : 0);
      std::vector<std::int64_t> nos;
      for (const auto& e : t.page()) nos.push_back(e.recno);
      pages.push_back(nos);
    };
    return c;
  }

  // A table over the film file by FLM:KTITLE, whose key allows duplicates.
  BrowseConfig films(int rows) {
    // Window, colours, form wrapper and pass recorder are kept from people(); whatever names the
    // file, its key, its record or its locator has to be replaced here, or the table would mix two
    // files.
    BrowseConfig c = people(rows);
    auto& FLM = rt->files.FLM;
    c.file = &rt->files.films();
    c.file_name = data::label::kFilms;
    c.key = data::FLM_KTITLE;
    c.record = FLM.record();
    c.row_text = [&FLM] { return FLM.MAIN_TITLE.str().substr(0, 20); };
    c.locator.length = 12;
    c.locator.target = data::flm::SMAINTITLEK;
    return c;
  }

  std::vector<std::string> shown(const BrowseTable& t) const {
    std::vector<std::string> out;
    for (const auto& e : t.page()) out.push_back(trim(e.text));
    return out;
  }
  std::string bar_name(const BrowseTable& t) const {
    return t.bar_entry() ? trim(t.bar_entry()->text) : "";
  }
  // Screen row of list row r.
  static int list_row(int r) { return kTop + r; }

  // The callers look for BROWSETEST in capitals, although the configuration spells the name
  // BrowseTest.
  bool has_activation(std::string_view name) const {
    for (const auto& p : rt->cfm.T_CFM_Proc) {
      if (p.NAME == name) return true;
    }
    return false;
  }

  std::vector<int> form_calls;        // MEM.REQUEST at each form call
  // Looked up at the moment of the call, so it may be set before or after the configuration is
  // built.
  std::function<void()> form;         // what the form does
  std::vector<std::string> bars;      // the bar's row text at each pass
  std::vector<std::int64_t> bar_nos;  // and its record number
  // Like the other recorders it goes on growing when a test runs a second table, so such a test
  // must clear it in between.
  std::vector<std::vector<std::int64_t>> pages;
};

// ---- bar movement ---------------------------------------------------------------

TEST_F(BrowseTableTest, ThreeRecordsOnALargePageWrapDownAndStopUp) {
  add_people({"Adams", "Baker", "Clark"});
  BrowseTable t(*rt, people(17));
  // Five keys give six passes: one before each key is read and one before the wait that finds the
  // script empty. The expected lists in the tests that end in such a wait are one longer than
  // their keys.
  press({key::Up, key::Down, key::Down, key::Down, key::Up});
  ASSERT_TRUE(run([&] { t.run(); }));
  // Up on row 1 of the first page does nothing; Down on the third record
  // goes to the first.
  EXPECT_EQ(bars, (std::vector<std::string>{"Adams", "Adams", "Baker", "Clark", "Adams", "Adams"}));
  EXPECT_EQ(t.bar(), 1);
  // The bar is drawn on row 1 only.
  EXPECT_EQ(attr_at(list_row(1), 2), kBar);
  EXPECT_EQ(attr_at(list_row(2), 2), kList);
  EXPECT_EQ(row_text(list_row(3), 3, 20), "Clark" + std::string(15, ' '));
}

TEST_F(BrowseTableTest, DownOnTheLastRowScrollsOneRecordIn) {
  // The names need a variable of their own, because add_people gets views into these strings;
  // views into a temporary vector would dangle.
  const auto names = numbered("N", 6);
  add_people(std::vector<std::string_view>(names.begin(), names.end()));
  BrowseTable t(*rt, people(3));
  // The first two Downs move the bar from N01 to N03 on the page, the next three scroll N04, N05
  // and N06 in, and the last two change nothing. With more records than rows there is no wrap to
  // the first record, as there is on a page that is not full.
  press({key::Down, key::Down, key::Down, key::Down, key::Down, key::Down, key::Down});
  ASSERT_TRUE(run([&] { t.run(); }));
  // Each record once, then the bar stays on the last one.
  EXPECT_EQ(bars,
            (std::vector<std::string>{"N01", "N02", "N03", "N04", "N05", "N06", "N06", "N06"}));
  EXPECT_EQ(shown(t), (std::vector<std::string>{"N04", "N05", "N06"}));
  EXPECT_TRUE(t.bottom_reached());
  EXPECT_TRUE(t.at_bottom());
  EXPECT_EQ(row_text(list_row(1), 3, 3), "N04");
  EXPECT_EQ(attr_at(list_row(3), 3), kBar);
  EXPECT_EQ(attr_at(list_row(1), 3), kList);
}

TEST_F(BrowseTableTest, UpOnRowOneScrollsBackToTheFirstRecord) {
  const auto names = numbered("N", 6);
  add_people(std::vector<std::string_view>(names.begin(), names.end()));
  BrowseTable t(*rt, people(3));
  // From N06 two Ups stay on the page N04 to N06, three more scroll N03, N02 and N01 in at the
  // top, and the sixth finds nothing above.
  press({key::CtrlPgDn, key::Up, key::Up, key::Up, key::Up, key::Up, key::Up});
  ASSERT_TRUE(run([&] { t.run(); }));
  EXPECT_EQ(bars,
            (std::vector<std::string>{"N01", "N06", "N05", "N04", "N03", "N02", "N01", "N01"}));
  EXPECT_EQ(shown(t), (std::vector<std::string>{"N01", "N02", "N03"}));
  EXPECT_TRUE(t.top_reached());
  EXPECT_TRUE(t.at_top());
}

TEST_F(BrowseTableTest, LeftAndRightMoveLikeUpAndDown) {
  add_people({"Adams", "Baker", "Clark"});
  BrowseTable t(*rt, people(17));
  press({key::Right, key::Right, key::Left});
  ASSERT_TRUE(run([&] { t.run(); }));
  EXPECT_EQ(bars, (std::vector<std::string>{"Adams", "Baker", "Clark", "Baker"}));
}

TEST_F(BrowseTableTest, ExactlyAPageOfRecordsPgDnGoesToTheLastRowWithoutMarks) {
  const auto names = numbered("N", 17);
  add_people(std::vector<std::string_view>(names.begin(), names.end()));
  BrowseTable t(*rt, people(17));
  // The last record is already on the page, so PgDn has no page to fetch and moves the bar from
  // row 1 to row 17 instead.
  press({key::PgDn});
  ASSERT_TRUE(run([&] { t.run(); }));
  EXPECT_EQ(t.bar(), 17);
  EXPECT_EQ(bar_name(t), "N17");
  // The frame characters beside the first and last rows are untouched.
  for (int row : {list_row(1), list_row(17)}) {
    EXPECT_EQ(screen.at(row, 1).ch, 0xB3) << row;
    EXPECT_EQ(screen.at(row, 24).ch, 0xB3) << row;
  }
}

// The keys start from a fresh table on N01. The page member must hold exactly the two texts
// described, since the test reads page[0] and page[1].
struct PagingCase {
  const char* name;
  std::vector<int> keys;
  std::vector<std::string> page;  // first and last row shown
  std::string bar;
};

class PagingTest : public BrowseTableTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(PagingTest, MovesThePageAndTheBar) {
  // Forty names on ten rows make the last full page N31 to N40, which the cases near the end count
  // on.
  const auto names = numbered("N", 40);
  add_people(std::vector<std::string_view>(names.begin(), names.end()));
  BrowseTable t(*rt, people(10));
  for (int k : GetParam().keys) press(k);
  ASSERT_TRUE(run([&] { t.run(); }));
  const auto page = shown(t);
  // Stops the test here if the page is short, because front() and back() need at least one entry.
  ASSERT_EQ(page.size(), 10u);
  EXPECT_EQ(page.front(), GetParam().page[0]);
  EXPECT_EQ(page.back(), GetParam().page[1]);
  EXPECT_EQ(bar_name(t), GetParam().bar);
}

// PgDnNearTheEnd, traced: nine Downs reach N10, the tenth scrolls to N02 to N11, and Home and Down
// put the bar on N03, row 2. Two PgDns show N12 to N21 and N22 to N31. Nine records are left, too
// few for a page, so the third shows N31 to N40, and row 2 is N32.
INSTANTIATE_TEST_SUITE_P(
    Keys, PagingTest,
    ::testing::Values(
        // PgDn: the bar keeps its row.
        PagingCase{"PgDnKeepsRow", {key::Down, key::Down, key::PgDn}, {"N11", "N20"}, "N13"},
        PagingCase{"PgDnTwice", {key::PgDn, key::PgDn}, {"N21", "N30"}, "N21"},
        // Fewer than a page follow: the page ends with the last record.
        PagingCase{
            "PgDnNearTheEnd",
            {key::Down, key::Down, key::Down, key::Down, key::Down, key::Down, key::Down, key::Down,
             key::Down, key::Down, key::Home, key::Down, key::PgDn, key::PgDn, key::PgDn},
            {"N31", "N40"},
            "N32"},
        // The bottom on the page: the bar goes to the last entry.
        PagingCase{"PgDnAtTheEnd", {key::CtrlPgDn, key::Home, key::PgDn}, {"N31", "N40"}, "N40"},
        PagingCase{"PgUpKeepsRow", {key::CtrlPgDn, key::Up, key::PgUp}, {"N21", "N30"}, "N29"},
        PagingCase{"PgUpAtTheTop", {key::Down, key::Down, key::PgUp}, {"N01", "N10"}, "N01"},
        PagingCase{"CtrlPgDn", {key::CtrlPgDn}, {"N31", "N40"}, "N40"},
        PagingCase{
            "CtrlPgUp", {key::PgDn, key::PgDn, key::Down, key::CtrlPgUp}, {"N01", "N10"}, "N01"},
        PagingCase{"End", {key::End}, {"N01", "N10"}, "N10"},
        PagingCase{"Home", {key::PgDn, key::End, key::Home}, {"N11", "N20"}, "N11"},
        // After the bar has gone past the bottom, Home then PgDn goes back
        // to the last entry.
        PagingCase{"HomeThenPgDnAtBottom",
                   {key::CtrlPgDn, key::Down, key::Home, key::PgDn},
                   {"N31", "N40"},
                   "N40"},
        PagingCase{"EndThenPgUpAtTop", {key::Up, key::End, key::PgUp}, {"N01", "N10"}, "N01"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowseTableTest, EqualKeysAreReachedOnceEachByDownAndByPaging) {
  // Equal titles interleaved with others by record number; in key order
  // they follow one another by record number.
  const auto no = add_films({"Same", "Alpha", "Same", "Zulu", "Same", "Beta", "Same"});
  // By title: Alpha, Beta, the four called Same in the order they were added, then Zulu. The
  // numbers in no follow the order of adding, so this table of indexes is the key order.
  const std::vector<std::int64_t> order = {no[1], no[5], no[0], no[2], no[4], no[6], no[3]};
  {
    BrowseTable t(*rt, films(3));
    // Six Downs over seven records give seven passes, so the recorded numbers must be the whole
    // key order with no equal title missed or met twice.
    for (int i = 0; i < 6; ++i) press(key::Down);
    ASSERT_TRUE(run([&] { t.run(); }));
    EXPECT_EQ(bar_nos, order);
  }
  // Drops the pages the first table recorded, as the comparison below expects the second table's
  // passes alone.
  pages.clear();
  {
    BrowseTable t(*rt, films(3));
    press({key::PgDn, key::PgDn, key::PgUp, key::PgUp});
    ASSERT_TRUE(run([&] { t.run(); }));
    using P = std::vector<std::int64_t>;
    // After the second PgDn one record is left, so the page moves by one and ends with order[6].
    // The first PgUp then goes back three full rows, to order[1]. One record lies before that, so
    // the last PgUp stops at the first page.
    EXPECT_EQ(pages, (std::vector<P>{{order[0], order[1], order[2]},
                                     {order[3], order[4], order[5]},
                                     {order[4], order[5], order[6]},
                                     {order[1], order[2], order[3]},
                                     {order[0], order[1], order[2]}}));
  }
}

// ---- scroll marks ------------------------------------------------------------------

TEST_F(BrowseTableTest, ScrollMarksFollowWhatLiesBeyondThePage) {
  // One record more than the 17 rows, so there is something beyond the page on one side at a time:
  // N18 below at the start, N01 above after one scroll.
  const auto names = numbered("N", 18);
  add_people(std::vector<std::string_view>(names.begin(), names.end()));
  struct Marks {
    std::uint8_t top_left, top_right, bottom_left, bottom_right;
    bool operator==(const Marks&) const = default;
  };
  auto marks = [&] {
    return Marks{screen.at(list_row(1), 1).ch, screen.at(list_row(1), 24).ch,
                 screen.at(list_row(17), 1).ch, screen.at(list_row(17), 24).ch};
  };
  // At the start the top cells show the frame and the bottom ones the down mark, 25. After one
  // record has scrolled in, the top cells show the up mark, 24, and the bottom ones must be frame
  // again, so a mark has to be taken away as well as drawn.
  const Marks start{0xB3, 0xB3, 25, 25}, after_one{24, 24, 0xB3, 0xB3};
  std::vector<Marks> seen;
  BrowseConfig c = people(17);
  c.each_pass = [&](BrowseTable&) { seen.push_back(marks()); };
  BrowseTable t(*rt, std::move(c));
  // End moves the bar only and leaves the marks as they were; Down scrolls N18 in and turns them
  // round; CtrlPgUp brings the first state back.
  press({key::End, key::Down, key::CtrlPgUp});
  ASSERT_TRUE(run([&] { t.run(); }));
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], start);
  EXPECT_EQ(seen[1], start);
  EXPECT_EQ(seen[2], after_one);
  EXPECT_EQ(seen[3], start);
  // The marks keep the frame's colours.
  EXPECT_EQ(attr_at(list_row(17), 1), kFrame);
}

TEST_F(BrowseTableTest, FilteredRecordsCountNeitherForThePageNorForTheMarks) {
  const auto names = numbered("N", 17);
  std::vector<std::string_view> all(names.begin(), names.end());
  all.push_back("Skip me");
  add_people(all);
  BrowseConfig c = people(17);
  auto& PEO = rt->files.PEO;
  // The filter judges the record in the buffer, so the table must have read it there first. "Skip
  // me" sorts after N17: if it counted as a record below, the bottom mark would show although no
  // Down could bring anything in.
  c.filter = [&PEO] { return PEO.NAMES.view()[0] != 'S'; };
  BrowseTable t(*rt, std::move(c));
  press({key::PgDn});
  ASSERT_TRUE(run([&] { t.run(); }));
  EXPECT_EQ(t.page().size(), 17u);
  EXPECT_EQ(bar_name(t), "N17");
  EXPECT_EQ(screen.at(list_row(17), 1).ch, 0xB3);
  EXPECT_EQ(screen.at(list_row(1), 1).ch, 0xB3);
}

// ---- the locator -----------------------------------------------------------------

// Steps of a locator script: a key, or a pause (a negative number of
// hundredths).
constexpr int pause(int hundredths) { return -hundredths; }

// One list holds both kinds of step, told apart by sign, so key codes in it must not be negative.
// The count in locates shows whether characters were gathered into one search or searched one by
// one.
struct LocatorCase {
  const char* name;
  std::vector<int> steps;
  std::string bar;
  int locates;
};

class LocatorTimingTest : public BrowseTableTest,
                          public ::testing::WithParamInterface<LocatorCase> {};

TEST_P(LocatorTimingTest, PositionsByWhatWasTyped) {
  add_people({"Adams", "Baker", "Brown", "Carter", "Cobb", "Dole"});
  BrowseTable t(*rt, people(3));
  for (int step : GetParam().steps) {
    if (step < 0) {
      term.pause(-step);
    } else {
      press(step);
    }
  }
  ASSERT_TRUE(run([&] { t.run(); }));
  EXPECT_EQ(bar_name(t), GetParam().bar);
  EXPECT_EQ(t.stats().locates, GetParam().locates);
}

// The bar goes to the first name at or after the text. In TypeAheadWithBackspace the text ends as
// "brx", which lies past Brown, so Carter is found. In PauseWithinASecond "b" first finds Baker
// and "br" then Brown, hence two searches. In BackspaceToEmpty the second key makes no search, so
// the count stays at 1 and the bar on Carter.
INSTANTIATE_TEST_SUITE_P(
    Timing, LocatorTimingTest,
    ::testing::Values(
        // Typed quickly: one positioning for the whole text; letter case
        // does not matter.
        LocatorCase{"TypeAhead", {'b', 'r'}, "Brown", 1},
        LocatorCase{"TypeAheadWithBackspace", {'b', 'r', 'o', key::Backspace, 'x'}, "Carter", 1},
        // A pause longer than the type-ahead wait but within a second: the
        // text grows, and each part positions.
        LocatorCase{"PauseWithinASecond", {'b', pause(70), 'r'}, "Brown", 2},
        // More than a second: the text starts afresh.
        LocatorCase{"PauseOverASecond", {'b', pause(120), 'c'}, "Carter", 2},
        LocatorCase{"PauseOverASecondTwoLetters", {'c', 'a', pause(150), 'd', 'o'}, "Dole", 2},
        // Backspace removing the last character leaves the list alone.
        LocatorCase{"BackspaceToEmpty", {'c', pause(70), key::Backspace}, "Carter", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowseTableTest, LocatorBeyondTheLastKeyShowsTheLastPage) {
  const auto names = numbered("N", 30);
  add_people(std::vector<std::string_view>(names.begin(), names.end()));
  BrowseTable t(*rt, people(17));
  type("zz");
  ASSERT_TRUE(run([&] { t.run(); }));
  const auto page = shown(t);
  // The last 17 of 30 records start at 30 - 17 + 1 = 14. A text beyond the last key finds no
  // record, and the bar goes to the last one instead of leaving the page empty.
  EXPECT_EQ(page.front(), "N14");
  EXPECT_EQ(page.back(), "N30");
  EXPECT_EQ(t.bar(), 17);
  EXPECT_EQ(bar_name(t), "N30");
}

// The text must be a whole name, not just its beginning, because the test also expects it back as
// the text under the bar.
struct LocateCase {
  std::string text;
  std::string first, last;
  int bar_row;
};

class LocateThirtyTest : public BrowseTableTest,
                         public ::testing::WithParamInterface<LocateCase> {};

TEST_P(LocateThirtyTest, ShowsTheRecordOnRowOneOrOnItsRowOfTheLastPage) {
  const auto names = numbered("N", 30);
  add_people(std::vector<std::string_view>(names.begin(), names.end()));
  BrowseTable t(*rt, people(17));
  // PgDn shows N14 to N30, as 13 records are left after N17, and Down puts the bar on N15, so no
  // case expects the place it starts from.
  press({key::PgDn, key::Down});  // start somewhere else
  type(GetParam().text);
  ASSERT_TRUE(run([&] { t.run(); }));
  const auto page = shown(t);
  ASSERT_EQ(page.size(), 17u);
  EXPECT_EQ(page.front(), GetParam().first);
  EXPECT_EQ(page.back(), GetParam().last);
  EXPECT_EQ(t.bar(), GetParam().bar_row);
  EXPECT_EQ(bar_name(t), GetParam().text);
  EXPECT_EQ(attr_at(list_row(GetParam().bar_row), 3), kBar);
}

// N14 is the turning point: exactly 17 records start there, so it stands on row 1 of a full page.
// N25 has too few after it, so the last page N14 to N30 is shown with the bar on row 25 - 14 + 1 =
// 12. N13 still fills a page of its own, N13 to N29.
INSTANTIATE_TEST_SUITE_P(Records, LocateThirtyTest,
                         ::testing::Values(LocateCase{"N25", "N14", "N30", 12},
                                           LocateCase{"N05", "N05", "N21", 1},
                                           LocateCase{"N14", "N14", "N30", 1},
                                           LocateCase{"N13", "N13", "N29", 1}));

TEST_F(BrowseTableTest, LocatorTextIsCutToItsLengthAndToTheKeyComponent) {
  // The film locator holds 12 characters; the title key head takes 10.
  add_films({"Abcdefghij one", "Abcdefghiz", "Abcdefghja"});
  BrowseTable t(*rt, films(5));
  type("abcdefghijXYZ");
  ASSERT_TRUE(run([&] { t.run(); }));
  EXPECT_EQ(t.locator_text(), "abcdefghijXY");
  // Thirteen characters are typed, twelve are kept and ten of them are searched for. Compared with
  // all twelve, "abcdefghijXY" would lie past "Abcdefghij one", since X sorts after the blank, and
  // the bar would land on "Abcdefghiz".
  EXPECT_EQ(bar_name(t), "Abcdefghij one");
}

TEST_F(BrowseTableTest, AnyOtherKeyEmptiesTheLocator) {
  add_people({"Adams", "Baker", "Brown", "Carter"});
  BrowseTable t(*rt, people(3));
  type("b");
  // Long enough for "b" to be searched before Down arrives, yet shorter than the second after
  // which the text starts afresh by itself. That leaves Down as the reason the locator is empty
  // when "c" comes; "bc" would have found Brown.
  term.pause(70);
  press(key::Down);
  type("c");
  ASSERT_TRUE(run([&] { t.run(); }));
  // "c" alone, not "bc".
  EXPECT_EQ(t.locator_text(), "c");
  EXPECT_EQ(bar_name(t), "Carter");
}

TEST_F(BrowseTableTest, TapeStyleLocatorFillsFromTheRight) {
  auto& f = rt->files.films();
  open_or_create(f);
  for (const char* tape : {"  12", "1234", "  13", " 120"}) {
    rt->files.FLM.clear();
    rt->files.FLM.TAPE_NUMBER = tape;
    // The title repeats the tape number because the rows show titles, which makes the bar's text
    // tell which tape was found.
    rt->files.FLM.MAIN_TITLE = tape;
    ASSERT_TRUE(f.add().good());
  }
  f.close();
  BrowseConfig c = films(3);
  c.key = data::FLM_KTAPE;
  // Filled from the right, "12" becomes "  12" and meets the first tape exactly. Filled from the
  // left it would be "12  ", which sorts after the other three and would find "1234".
  c.locator = {.length = 4, .target = data::flm::TAPE_NUMBER, .from_right = true, .prepare = {}};
  BrowseTable t(*rt, std::move(c));
  type("12");
  ASSERT_TRUE(run([&] { t.run(); }));
  EXPECT_EQ(bar_name(t), "  12");
}

// ---- forms ---------------------------------------------------------------------------

TEST_F(BrowseTableTest, AddShowsTheNewRecordUnderTheBar) {
  const auto names = numbered("N", 30);
  add_people(std::vector<std::string_view>(names.begin(), names.end()));
  auto& PEO = rt->files.PEO;
  // The body stands in for a form that saves: it fills the record, adds it, and sets REQUEST to 0
  // to tell the table the add was completed.
  form = [&] {
    PEO.NAMES = "N10a";
    ASSERT_TRUE(rt->files.people().add().good());
    rt->MEM.REQUEST = 0;
  };
  BrowseTable t(*rt, people(17));
  // Down first puts the bar on row 2, so finding it on row 1 afterwards shows that the page was
  // filled anew from N10a. Twenty records follow that one, enough for a full page.
  press({key::Down, key::Ins});
  ASSERT_TRUE(run([&] { t.run(); }));
  EXPECT_EQ(form_calls, std::vector<int>{data::request::kAdd});
  EXPECT_EQ(shown(t).front(), "N10a");
  EXPECT_EQ(t.bar(), 1);
  EXPECT_EQ(rt->MEM.REQUEST, 0);  // back to the table's own mode
}

TEST_F(BrowseTableTest, AddNearTheEndShowsTheRecordOnItsRowOfTheLastPage) {
  const auto names = numbered("N", 30);
  add_people(std::vector<std::string_view>(names.begin(), names.end()));
  form = [&] {
    rt->files.PEO.NAMES = "N28a";
    ASSERT_TRUE(rt->files.people().add().good());
    rt->MEM.REQUEST = 0;
  };
  BrowseTable t(*rt, people(17));
  press(key::Ins);
  ASSERT_TRUE(run([&] { t.run(); }));
  EXPECT_EQ(shown(t).back(), "N30");
  EXPECT_EQ(bar_name(t), "N28a");
  // There are 31 records now, so the last page starts at the fifteenth, N15. N28 is then on row 14
  // and N28a on row 15.
  EXPECT_EQ(t.bar(), 15);
}

TEST_F(BrowseTableTest, AbandonedAddPutsTheBarBackOnItsRow) {
  add_people({"Adams", "Baker", "Clark", "Dole"});
  // The form gives up, but the first time another record went meanwhile:
  // the page is read again and the bar keeps its row, limited to the last
  // entry.
  form = [&] {
    // The wrapper has already noted the present call, so a size above 1 means the second one,
    // which does nothing. Neither call sets REQUEST to 0, so both count as given up.
    if (form_calls.size() > 1) return;
    rt->files.PEO.NAMES = "Dole";
    // The delete works on the record read last, so Dole has to be read before del().
    ASSERT_TRUE(rt->files.people().get(data::PEO_KNAMES).good());
    ASSERT_TRUE(rt->files.people().del().good());
  };
  BrowseTable t(*rt, people(17));
  press({key::End, key::Ins, key::Up, key::Ins});
  ASSERT_TRUE(run([&] { t.run(); }));
  EXPECT_EQ(shown(t), (std::vector<std::string>{"Adams", "Baker", "Clark"}));
  // End put the bar on row 4; after the first add it is on the last entry
  // (row 3), Up moved it to row 2 and the second add kept it there.
  EXPECT_EQ(bars, (std::vector<std::string>{"Adams", "Dole", "Clark", "Baker", "Baker"}));
}

TEST_F(BrowseTableTest, ChangeMovesTheRecordAndTheBarFollows) {
  add_people({"Adams", "Baker", "Clark", "Dole"});
  form = [&] {
    EXPECT_EQ(rt->files.PEO.NAMES, "Baker");  // the bar's record, read again
    rt->files.PEO.NAMES = "Zeta";
    ASSERT_TRUE(rt->files.people().put().good());
    rt->MEM.REQUEST = 0;
  };
  BrowseTable t(*rt, people(17));
  press({key::Down, key::Enter});
  ASSERT_TRUE(run([&] { t.run(); }));
  EXPECT_EQ(form_calls, std::vector<int>{data::request::kChange});
  EXPECT_EQ(shown(t), (std::vector<std::string>{"Adams", "Clark", "Dole", "Zeta"}));
  EXPECT_EQ(bar_name(t), "Zeta");
  EXPECT_EQ(row_text(list_row(4), 3, 4), "Zeta");
}

// N02 becomes N20a and leaves the page N01 to N10. Ten records follow it in the new order, enough
// for the other nine rows, so it can stand on row 1.
TEST_F(BrowseTableTest, ChangeOffThePageRefillsAtTheRecord) {
  const auto names = numbered("N", 30);
  add_people(std::vector<std::string_view>(names.begin(), names.end()));
  form = [&] {
    rt->files.PEO.NAMES = "N20a";
    ASSERT_TRUE(rt->files.people().put().good());
    rt->MEM.REQUEST = 0;
  };
  BrowseConfig c = people(10);
  BrowseTable t(*rt, std::move(c));
  press({key::Down, key::CtrlEnter});
  ASSERT_TRUE(run([&] { t.run(); }));
  EXPECT_EQ(shown(t).front(), "N20a");
  EXPECT_EQ(t.bar(), 1);
}

TEST_F(BrowseTableTest, AbandonedChangeKeepsTheBarsRow) {
  add_people({"Adams", "Baker", "Clark"});
  BrowseTable t(*rt, people(17));
  press({key::Down, key::Down, key::Enter});
  ASSERT_TRUE(run([&] { t.run(); }));
  EXPECT_EQ(t.bar(), 3);
  // The form body is empty and leaves the change request standing, so the 0 here was put back by
  // the table.
  EXPECT_EQ(rt->MEM.REQUEST, 0);
}

TEST_F(BrowseTableTest, DeleteClosesTheGapAndTheBarKeepsItsRow) {
  add_people({"Adams", "Baker", "Clark", "Dole"});
  form = [&] {
    EXPECT_EQ(rt->MEM.REQUEST, data::request::kDelete);
    // No get() is needed before the delete, because the table has read the bar's record into the
    // buffer before it calls the form.
    ASSERT_TRUE(rt->files.people().del().good());
    rt->MEM.REQUEST = 0;
  };
  BrowseTable t(*rt, people(17));
  press({key::Down, key::Del, key::End, key::Del});
  ASSERT_TRUE(run([&] { t.run(); }));
  EXPECT_EQ(shown(t), (std::vector<std::string>{"Adams", "Clark"}));
  // Baker went: Clark came to row 2; Dole (the last) went: the bar is
  // limited to the new last entry.
  EXPECT_EQ(bars, (std::vector<std::string>{"Adams", "Baker", "Clark", "Dole", "Clark"}));
  // The row the last record left is blank again.
  EXPECT_EQ(row_text(list_row(3), 3, 20), std::string(20, ' '));
}

TEST_F(BrowseTableTest, ARecordGoneBeforeEnterIsIgnored) {
  add_people({"Adams", "Baker"});
  BrowseConfig c = people(17);
  c.key_hook = [&](BrowseTable&, int k) {
    if (k == key::F9) {  // someone else deletes the bar's record
      rt->files.PEO.NAMES = "Adams";
      EXPECT_TRUE(rt->files.people().get(data::PEO_KNAMES).good());
      EXPECT_TRUE(rt->files.people().del().good());
      // Handled asks for no refill, so Adams stays on the page although the record is gone. Enter
      // and Del then both meet an entry that can no longer be read, and neither may open the form.
      return Outcome::Handled;
    }
    return Outcome::NotMine;
  };
  BrowseTable t(*rt, std::move(c));
  press({key::F9, key::Enter, key::Del});
  ASSERT_TRUE(run([&] { t.run(); }));
  EXPECT_TRUE(form_calls.empty());
}

// ---- lookup mode and leaving ----------------------------------------------------------

TEST_F(BrowseTableTest, LookupStartsAtTheCallersKeyAndEnterPicks) {
  add_people({"Adams", "Baker", "Brown", "Carter"});
  rt->MEM.REQUEST = data::request::kLookup;
  rt->files.PEO.NAMES = "bro";
  BrowseTable t(*rt, people(17));
  press({key::Down, key::Enter});
  // False means the table returned by itself, not that the script ran out. A pick is told to the
  // caller by REQUEST being 0 and by the picked record standing in the buffer, where the lookup
  // key was before.
  ASSERT_FALSE(run([&] { t.run(); }));
  EXPECT_EQ(bars.front(), "Brown");
  EXPECT_EQ(rt->MEM.REQUEST, 0);
  EXPECT_EQ(rt->files.PEO.NAMES, "Carter");
  // The table's windows are closed and its activation released.
  EXPECT_EQ(screen.depth(), 0);
  EXPECT_FALSE(has_activation("BROWSETEST"));
  EXPECT_FALSE(rt->files.people().is_open());
}

TEST_F(BrowseTableTest, LookupPastTheLastKeyStartsOnTheLastRecord) {
  const auto names = numbered("N", 30);
  add_people(std::vector<std::string_view>(names.begin(), names.end()));
  rt->MEM.REQUEST = data::request::kLookup;
  rt->files.PEO.NAMES = "Zorro";
  BrowseTable t(*rt, people(17));
  ASSERT_TRUE(run([&] { t.run(); }));
  EXPECT_EQ(shown(t).front(), "N14");
  EXPECT_EQ(bar_name(t), "N30");
}

struct LeaveCase {
  const char* name;
  std::int16_t request;
  int key;
};

// The request is the caller's sign of what happened: a pick sets it to 0, so after a lookup that
// was left it must still be 4. The move before the leaving key makes sure that a bar on another
// record does not count as a pick.
class LeaveTest : public BrowseTableTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, LeavesTheRequestAsItWas) {
  add_people({"Adams", "Baker"});
  rt->MEM.REQUEST = GetParam().request;
  rt->files.PEO.NAMES = "Baker";
  BrowseTable t(*rt, people(17));
  press({key::Down, GetParam().key});
  ASSERT_FALSE(run([&] { t.run(); }));
  EXPECT_EQ(rt->MEM.REQUEST, GetParam().request);
  EXPECT_TRUE(form_calls.empty());
  EXPECT_EQ(screen.depth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, LeaveTest,
                         ::testing::Values(LeaveCase{"LookupEsc", 4, key::Esc},
                                           LeaveCase{"LookupF7", 4, key::F7},
                                           LeaveCase{"LookupCancel", 4, key::Cancel},
                                           LeaveCase{"UpdateEsc", 0, key::Esc},
                                           LeaveCase{"UpdateF7", 0, key::F7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowseTableTest, LookupStaysInLookupModeAfterAForm) {
  add_people({"Adams", "Baker"});
  rt->MEM.REQUEST = data::request::kLookup;
  // A blank name starts the lookup at the first record, so the bar is on Adams when Ctrl-Enter
  // opens the form.
  rt->files.PEO.clear();
  form = [&] {
    rt->files.PEO.NAMES = "Abel";
    ASSERT_TRUE(rt->files.people().put().good());
    // The form's 0 must not end lookup mode. If the table kept it, the following Enter would open
    // the form for a second change, and form_calls would hold two entries.
    rt->MEM.REQUEST = 0;
  };
  BrowseTable t(*rt, people(17));
  // Ctrl-Enter edits in lookup mode; Enter then picks.
  press({key::CtrlEnter, key::Enter});
  ASSERT_FALSE(run([&] { t.run(); }));
  EXPECT_EQ(form_calls, std::vector<int>{data::request::kChange});
  EXPECT_EQ(rt->MEM.REQUEST, 0);
  EXPECT_EQ(rt->files.PEO.NAMES, "Abel");
}

TEST_F(BrowseTableTest, WithoutAFormTheRequestsOnlyRefresh) {
  add_people({"Adams", "Baker"});
  rt->MEM.REQUEST = data::request::kLookup;
  rt->files.PEO.clear();
  BrowseConfig c = people(17);
  // The wrapper itself has to go. Leaving the fixture's own form empty would still give the table
  // a form to call, one that gives up.
  c.form = nullptr;
  BrowseTable t(*rt, std::move(c));
  press({key::Down, key::Ins, key::Del, key::CtrlEnter, key::Esc});
  ASSERT_FALSE(run([&] { t.run(); }));
  // Five keys and five passes, as Esc returns without another pass. The three requests each come
  // back with the bar still on Baker.
  EXPECT_EQ(bars, (std::vector<std::string>{"Adams", "Baker", "Baker", "Baker", "Baker"}));
  EXPECT_EQ(rt->MEM.REQUEST, data::request::kLookup);
}

// ---- the empty list ----------------------------------------------------------------------

TEST_F(BrowseTableTest, AnEmptyListAddsAtOnceAndGoesOn) {
  create_people();
  form = [&] {
    EXPECT_EQ(rt->files.PEO.NAMES, "");
    rt->files.PEO.NAMES = "First";
    ASSERT_TRUE(rt->files.people().add().good());
    rt->MEM.REQUEST = 0;
  };
  BrowseTable t(*rt, people(17));
  // No key was typed, so the add came from the empty list alone. The table then waits with the new
  // record shown, which is why the run ends for want of keys.
  ASSERT_TRUE(run([&] { t.run(); }));
  EXPECT_EQ(form_calls, std::vector<int>{data::request::kAdd});
  EXPECT_EQ(shown(t), std::vector<std::string>{"First"});
}

TEST_F(BrowseTableTest, AnAbandonedFirstAddClosesTheTable) {
  create_people();
  rt->MEM.REQUEST = data::request::kLookup;
  BrowseTable t(*rt, people(17));
  ASSERT_FALSE(run([&] { t.run(); }));
  EXPECT_EQ(form_calls, std::vector<int>{data::request::kAdd});
  EXPECT_EQ(rt->MEM.REQUEST, data::request::kLookup);
  EXPECT_EQ(screen.depth(), 0);
}

TEST_F(BrowseTableTest, DeletingTheLastRecordOpensTheEmptyListAdd) {
  add_people({"Only"});
  form = [&] {
    // Only the delete is carried out. The add that the empty list opens next is left as given up,
    // and that closes the table, so the run returns without any further key.
    if (rt->MEM.REQUEST == data::request::kDelete) {
      ASSERT_TRUE(rt->files.people().del().good());
      rt->MEM.REQUEST = 0;
    }
  };
  BrowseTable t(*rt, people(17));
  press(key::Del);
  ASSERT_FALSE(run([&] { t.run(); }));
  EXPECT_EQ(form_calls, (std::vector<int>{data::request::kDelete, data::request::kAdd}));
}

// Here adds says whether the form saves its record, not whether it is called: InsAbandoned calls
// it and saves nothing. The closes member says whether the table returns by itself, the opposite
// of what run() reports.
struct PromptCase {
  const char* name;
  int key;
  bool adds;
  bool closes;
};

class EmptyPromptTest : public BrowseTableTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(EmptyPromptTest, OnlyInsAddsAndTheHookKeysWork) {
  create_people();
  int hook_keys = 0;
  form = [&] {
    if (!GetParam().adds) return;
    rt->files.PEO.NAMES = "First";
    ASSERT_TRUE(rt->files.people().add().good());
    rt->MEM.REQUEST = 0;
  };
  BrowseConfig c = people(17);
  c.empty = EmptyList::Prompt;
  c.key_hook = [&](BrowseTable&, int k) {
    if (k != key::F6) return Outcome::NotMine;
    ++hook_keys;
    // The hook asks for the first page though there is still no record, so the table must come
    // back to the prompt and wait again instead of closing.
    return Outcome::FirstPage;
  };
  BrowseTable t(*rt, std::move(c));
  press(GetParam().key);
  EXPECT_EQ(run([&] { t.run(); }), !GetParam().closes);
  EXPECT_EQ(form_calls.size(), GetParam().key == key::Ins ? 1u : 0u);
  EXPECT_EQ(hook_keys, GetParam().key == key::F6 ? 1 : 0);
  EXPECT_EQ(t.page().size(), GetParam().adds ? 1u : 0u);
  // The help area names the "Empty" topic (no help pages here: the notice).
  if (!GetParam().closes && !GetParam().adds) {
    EXPECT_NE(row_text(24).find("(BrowseTest/Empty)"), std::string::npos) << row_text(24);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, EmptyPromptTest,
                         ::testing::Values(PromptCase{"InsAdds", key::Ins, true, false},
                                           PromptCase{"InsAbandoned", key::Ins, false, true},
                                           PromptCase{"HookKey", key::F6, false, false},
                                           PromptCase{"Esc", key::Esc, false, true},
                                           PromptCase{"OtherKey", 'x', false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- key hooks -----------------------------------------------------------------------------

TEST_F(BrowseTableTest, KeyHookRefillSeesRecordsAddedBehindTheTable) {
  add_people({"Baker", "Clark"});
  BrowseConfig c = people(2);
  c.key_hook = [&](BrowseTable&, int k) {
    if (k != key::F5) return Outcome::NotMine;
    open_or_create(rt->files.people());
    rt->files.PEO.NAMES = "Adams";
    EXPECT_TRUE(rt->files.people().add().good());
    // Adams sorts before both records shown. Refill keeps the first entry, Baker, on row 1, so the
    // new record does not appear but must be noticed as lying above the page.
    return Outcome::Refill;
  };
  BrowseTable t(*rt, std::move(c));
  press({key::Down, key::F5});
  ASSERT_TRUE(run([&] { t.run(); }));
  // Refilled from its first entry: Baker stays first; the bounds now start
  // at Adams, so the up mark shows and Up would reach it.
  EXPECT_EQ(shown(t), (std::vector<std::string>{"Baker", "Clark"}));
  EXPECT_EQ(t.bar(), 2);
  EXPECT_FALSE(t.top_reached());
  EXPECT_EQ(screen.at(list_row(1), 1).ch, 24);
}

TEST_F(BrowseTableTest, HandOverLeavesWithoutReleasingTheActivation) {
  add_people({"Adams"});
  BrowseConfig c = people(17);
  c.key_hook = [](BrowseTable&, int k) {
    // Right moves the bar in a table without a hook, so leaving here also shows that the hook is
    // asked before the table uses the key itself.
    return k == key::Right ? Outcome::HandOver : Outcome::NotMine;
  };
  BrowseTable t(*rt, std::move(c));
  press(key::Right);
  ASSERT_FALSE(run([&] { t.run(); }));
  EXPECT_TRUE(has_activation("BROWSETEST"));
  // A pick or Esc ends the activation, but a hand-over closes the windows alone and leaves both
  // the file and the activation open for whatever runs next.
  EXPECT_TRUE(rt->files.people().is_open());
  EXPECT_EQ(screen.depth(), 0);
}

// ---- the screen -----------------------------------------------------------------------------

TEST_F(BrowseTableTest, KeyHelpLineOfEachMode) {
  add_people({"Adams"});
  struct Mode {
    std::int16_t request;
    int col;
    std::string line;
    std::vector<std::string> keys;
  };
  const std::vector<Mode> modes = {
      {data::request::kLookup,
       1,
       "F1=Help \x12 Home End (^)PgUp (^)PgDn Enter=select Ins/Del ^Enter=edit F7,Esc=quit",
       {"F1", "Home", "(^)PgDn", "^Enter", "F7,Esc"}},
      {data::request::kBrowse,
       5,
       "F1=Help  \x12  Home  End  (^)PgUp  (^)PgDn  Enter=change  Ins/Del  Esc=exit",
       {"F1", "End", "Enter", "Ins/Del", "Esc"}},
  };
  for (const Mode& m : modes) {
    rt->MEM.REQUEST = m.request;
    BrowseTable t(*rt, people(17));
    ASSERT_TRUE(run([&] { t.run(); }));
    EXPECT_EQ(row_text(22, m.col, static_cast<int>(m.line.size())), m.line);
    const std::string row = row_text(22);
    for (const auto& k : m.keys) {
      // find() counts from 0 and screen columns from 1, hence the added one. The first character
      // of a key name stands for the whole name when its colour is checked.
      const int col = static_cast<int>(row.find(k)) + 1;
      EXPECT_EQ(attr_at(22, col), attr(15, 3)) << k;
    }
    const int eq = static_cast<int>(row.find("=Help")) + 1;
    EXPECT_EQ(attr_at(22, eq), attr(0, 3));
    // The help area shows the mode's topic of the table.
    EXPECT_NE(row_text(24).find(m.request == 4 ? "(BrowseTest/Lookup)" : "(BrowseTest/Update)"),
              std::string::npos)
        << row_text(24);
    EXPECT_EQ(rt->MEM.PROCNAME, "BrowseTest");
    EXPECT_EQ(rt->MEM.PROCKIND, "SarnoTable");
    // The run stopped in the middle of a wait, so the table's two windows are still open and must
    // be closed by hand before the next mode draws its own.
    screen.close();
    screen.close();
  }
}

TEST_F(BrowseTableTest, F1OpensTheHelpWindowOfTheTableAndEscComesBack) {
  add_people({"Adams", "Baker"});
  rt->help_file = "CINETRV.HLP";
  std::ofstream(dir / "CINETRV.HLP", std::ios::binary)
      << "@topic BrowseTest\nTHE TABLE'S OWN HELP\n";
  {
    BrowseTable t(*rt, people(17));
    press(key::F1);
    ASSERT_TRUE(run([&] { t.run(); }));  // waiting in the help window
    EXPECT_NE(screen.grid().text(5).find("THE TABLE'S OWN HELP"), std::string::npos);
  }
  while (screen.depth() > 0) screen.close();
  {
    BrowseTable t(*rt, people(17));
    press({key::Down, key::F1, key::Esc});
    ASSERT_TRUE(run([&] { t.run(); }));  // back in the list
    EXPECT_EQ(screen.grid().text(5).find("THE TABLE'S OWN HELP"), std::string::npos);
    EXPECT_EQ(bar_name(t), "Baker");
    EXPECT_EQ(attr_at(list_row(2), 3), kBar);
    EXPECT_EQ(row_text(list_row(2), 3, 5), "Baker");
  }
}

TEST_F(BrowseTableTest, KeysTypedAheadSkipTheBarAndTheHelpArea) {
  add_people({"Adams", "Baker", "Clark", "Dole"});
  {
    // All three keys are waiting before the table starts, so its first three passes find one typed
    // ahead and skip the drawing.
    BrowseTable t(*rt, people(17));
    press({key::Down, key::Down, key::Down});
    ASSERT_TRUE(run([&] { t.run(); }));
    // Only the last pass, with nothing waiting, drew the bar and the help.
    EXPECT_EQ(t.stats().bar_draws, 1);
    EXPECT_EQ(t.stats().help_shown, 1);
    EXPECT_EQ(attr_at(list_row(1), 3), kList);
    EXPECT_EQ(attr_at(list_row(4), 3), kBar);
    // The per-pass hook ran every time.
    EXPECT_EQ(bars.size(), 4u);
  }
  screen.close();
  screen.close();
  {
    BrowseTable t(*rt, people(17));
    // The pause before each key leaves nothing waiting at any pass, so all four, the first
    // included, draw the bar and the help.
    for (int i = 0; i < 3; ++i) {
      term.pause(10);
      press(key::Down);
    }
    ASSERT_TRUE(run([&] { t.run(); }));
    EXPECT_EQ(t.stats().bar_draws, 4);
    EXPECT_EQ(t.stats().help_shown, 4);
  }
}

TEST_F(BrowseTableTest, BarMovesAndOneRecordScrollsRedrawOnlyWhatChanged) {
  const auto names = numbered("N", 12);
  add_people(std::vector<std::string_view>(names.begin(), names.end()));
  BrowseConfig c = people(10);
  std::vector<BrowseStats> seen;
  // A copy of the counters is kept at every pass, so the work done by one key is the difference
  // between two neighbours.
  c.each_pass = [&](BrowseTable& t) { seen.push_back(t.stats()); };
  BrowseTable t(*rt, std::move(c));
  for (int k : {key::End, key::Home, key::End, key::Down, key::Down, key::Up, key::PgUp}) {
    term.pause(5);  // nothing typed ahead
    press(k);
  }
  ASSERT_TRUE(run([&] { t.run(); }));
  ASSERT_EQ(seen.size(), 8u);
  // Entry 0 is the state before any key, so entry i follows the i-th key and i must be at least 1.
  auto drawn = [&](std::size_t i) { return seen[i].rows_drawn - seen[i - 1].rows_drawn; };
  EXPECT_EQ(seen[0].rows_drawn, 10);  // the first page
  EXPECT_EQ(drawn(1), 0);             // End
  EXPECT_EQ(drawn(2), 0);             // Home
  EXPECT_EQ(drawn(3), 0);             // End
  EXPECT_EQ(drawn(4), 1);             // Down scrolls one record in
  EXPECT_EQ(drawn(5), 1);
  EXPECT_EQ(drawn(6), 0);  // Up within the page
  EXPECT_EQ(seen[6].scrolls, 2);
  // Entry 6 is the state before PgUp. The page then is N03 to N12 and two records lie above it, so
  // PgUp shows N01 to N10 and draws all ten rows, where scrolling by one record drew one.
  EXPECT_EQ(t.stats().rows_drawn - seen[6].rows_drawn, 10);  // paging redraws the page
  // What the scroll left on the screen is the page.
  for (int r = 1; r <= 10; ++r) {
    EXPECT_EQ(row_text(list_row(r), 3, 3), trim(t.page()[static_cast<std::size_t>(r - 1)].text));
  }
}

TEST_F(BrowseTableTest, RunsInsideTheFileSetFrame) {
  add_people({"Adams"});
  BrowseTable t(*rt, people(17));
  // With no keys the run stops at the first wait without the table's own leaving steps, so its
  // activation can still be looked at below.
  ASSERT_TRUE(run([&] { t.run(); }));
  // While it runs: its activation is in the file set, using PEOPLE.
  ASSERT_EQ(rt->cfm.T_CFM_Use.size(), 1u);
  EXPECT_EQ(rt->cfm.T_CFM_Use[0].PROCNAME, "BROWSETEST");
  EXPECT_EQ(rt->cfm.T_CFM_Use[0].FILENAME, "PEOPLE");
  EXPECT_FALSE(screen.cursor().visible);
}

}  // namespace
}  // namespace cinetrove::ui
