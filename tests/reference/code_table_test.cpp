// The code lists over a small CODES file: only the list's type, in key
// order, the pick list's window beside the film form's field with its echo
// field, CodeLU's fixed window and title from the menu choice, the
// empty-list add, Ins making room, and picking through CatTbl / SrcTbl.
#include "reference/code_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/layouts.h"
#include "data/memory.h"
#include "helpers/screen_driver.h"
#include "host/keys.h"
#include "ui/browse_fixture.h"

namespace cinetrove::reference {
namespace {

using host::attr;
using testing::BrowseFixture;

constexpr std::uint8_t kBackground = attr(7, 0);
constexpr std::uint8_t kWindow = 0x31;
constexpr std::uint8_t kList = 0x3E;
constexpr std::uint8_t kBar = 0x7F;

class CodeTableTest : public BrowseFixture {
 protected:
  CodeTableTest() {
    // Something beneath to see through the transparent cells.
    screen.fill(1, 1, 25, 80, '.', kBackground);
  }

  // Codes of the file as (type, code) pairs, in record order.
  std::vector<std::pair<std::string, std::string>> stored_codes() {
    std::vector<std::pair<std::string, std::string>> out;
    auto& f = rt->files.codes();
    open_or_create(f);
    f.set(host::RecordFile::kRecordOrder);
    while (f.next().good()) {
      out.emplace_back(std::string(rt->files.COD.SCODETYPE.trimmed()),
                       std::string(rt->files.COD.SCODE.trimmed()));
    }
    f.close();
    return out;
  }

  // Makes the next CodeLU see menu item `item` as the one chosen: a menu
  // of the two code lists, accepted with Enter on that item.
  void choose_menu_item(int item) {
    screen.open({.row = 1, .col = 1, .rows = 2, .cols = 20});
    screen.add_field({.kind = host::FieldKind::Menu,
                      .var = std::span<char>(menu_var),
                      .items = {{"Film Categories", 1, 1}, {"Recording Sources", 2, 1}}});
    for (int i = 1; i < item; ++i) press(key::Down);
    press(key::Enter);
    screen.accept();
    // The menu stays open beneath the list, as the Utilities menu does.
    ASSERT_EQ(screen.choice(), item);
  }

  std::string text(int row, int col, int width) const { return row_text(row, col, width); }

  std::string menu_var = std::string(32, ' ');
};

// CODETBL at the cursor (row 5, column 18): window row 1 on screen row 6,
// list rows on 7.., codes at column 32, the list area at columns 31-42.
TEST_F(CodeTableTest, PickListShowsOnlyItsTypeInKeyOrderWithTheEchoField) {
  add_codes("C", {"Drama", "action", "Comedy"});
  add_codes("S", {"Cable", "Antenna"});
  rt->files.COD.SCODETYPE = "S";
  screen.put(5, 18, "");
  press(key::Down);
  ASSERT_TRUE(run([&] { CODETBL(*rt); }));
  EXPECT_EQ(text(7, 32, 10), "Antenna   ");
  EXPECT_EQ(text(8, 32, 10), "Cable     ");
  EXPECT_EQ(text(9, 32, 10), std::string(10, ' '));
  // The echo field shows the highlighted code, over the film form's field.
  EXPECT_EQ(text(7, 18, 10), "Cable     ");
  EXPECT_EQ(attr_at(7, 18), kWindow);
  // Bar, list area and frame.
  EXPECT_EQ(attr_at(8, 31), kBar);
  EXPECT_EQ(attr_at(8, 42), kBar);
  EXPECT_EQ(attr_at(7, 31), kList);
  EXPECT_EQ(screen.at(6, 30).ch, 0xDA);
  EXPECT_EQ(screen.at(17, 43).ch, 0xD9);
  EXPECT_EQ(attr_at(17, 35), kWindow);
  // Transparent cells and the shadow over what lies beneath.
  for (auto [r, c] : {std::pair{6, 18}, {6, 29}, {7, 28}, {9, 18}, {6, 44}, {18, 30}}) {
    EXPECT_EQ(screen.at(r, c).ch, '.') << r << "," << c;
    EXPECT_EQ(attr_at(r, c), kBackground) << r << "," << c;
  }
  EXPECT_EQ(screen.at(7, 44).ch, '.');
  EXPECT_EQ(attr_at(7, 44), 0x08);
  EXPECT_EQ(attr_at(18, 31), 0x08);
  EXPECT_EQ(attr_at(18, 43), 0x08);
  // Maintain mode: the help area asks for CODETBL's "Update" page.
  EXPECT_NE(row_text(24).find("(CODETBL/Update)"), std::string::npos) << row_text(24);
}

TEST_F(CodeTableTest, CategoriesAreOrderedWithoutRegardToLetterCase) {
  add_codes("C", {"Drama", "action", "Comedy", "BIOGRAPHY"});
  rt->files.COD.SCODETYPE = "C";
  screen.put(5, 18, "");
  ASSERT_TRUE(run([&] { CODETBL(*rt); }));
  EXPECT_EQ(text(7, 32, 9), "action   ");
  EXPECT_EQ(text(8, 32, 9), "BIOGRAPHY");
  EXPECT_EQ(text(9, 32, 9), "Comedy   ");
  EXPECT_EQ(text(10, 32, 9), "Drama    ");
}

struct PickCase {
  const char* name;
  void (*proc)(Runtime&);
  std::string field;      // what the film's field holds
  std::vector<int> keys;  // pressed in the list
  int echo_row;           // where the echo field lies (the film form's field)
  std::string echo;       // what it shows before the keys
  std::int16_t request;   // on return
  std::string picked;     // COD.SCODE on return, when picked
};

class PickTest : public CodeTableTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickTest, FilmFormEntryPoints) {
  add_codes("C", {"Action", "Comedy", "Drama"});
  add_codes("S", {"Antenna", "Cable", "Satellite"});
  const PickCase& p = GetParam();
  // The film form: the field's value into COD.SCODE, lookup mode.
  rt->files.COD.SCODE = p.field;
  rt->MEM.REQUEST = data::request::kLookup;
  for (int k : p.keys) press(k);
  ASSERT_FALSE(run([&] { p.proc(*rt); }));
  EXPECT_EQ(rt->MEM.REQUEST, p.request);
  if (p.request == 0) {
    EXPECT_EQ(rt->files.COD.SCODE, p.picked);
  }
  EXPECT_EQ(screen.depth(), 0);
  // Once more, stopping in the list to see where it starts.
  rt->files.COD.SCODE = p.field;
  rt->MEM.REQUEST = data::request::kLookup;
  ASSERT_TRUE(run([&] { p.proc(*rt); }));
  EXPECT_EQ(text(p.echo_row, 18, 10), p.echo);
  EXPECT_NE(row_text(24).find("(CODETBL/Lookup)"), std::string::npos) << row_text(24);
  EXPECT_EQ(rt->MEM.PROCNAME, "CODETBL");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, PickTest,
    ::testing::Values(
        PickCase{
            "CategoryPicked", CatTbl, "com", {key::Down, key::Enter}, 7, "Comedy    ", 0, "Drama"},
        PickCase{"CategoryEsc", CatTbl, "Drama", {key::Up, key::Esc}, 7, "Drama     ", 4, ""},
        PickCase{"CategoryF7", CatTbl, "Drama", {key::F7}, 7, "Drama     ", 4, ""},
        // Nothing follows the text within the type: its last code.
        PickCase{"CategoryPastTheEnd", CatTbl, "Zzz", {key::Enter}, 7, "Drama     ", 0, "Drama"},
        PickCase{"SourcePicked", SrcTbl, "", {key::Enter}, 10, "Antenna   ", 0, "Antenna"},
        PickCase{"SourceLocated", SrcTbl, "", {'s', key::Enter}, 10, "Antenna   ", 0, "Satellite"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TitleCase {
  int item;
  std::string title;
  std::vector<std::string> codes;
};

class CodeLUTest : public CodeTableTest, public ::testing::WithParamInterface<TitleCase> {};

// CodeLU: fixed at row 5, column 35; the title in the frame's top line,
// codes at column 37 from row 6.
TEST_P(CodeLUTest, TypeAndTitleComeFromTheMenuChoice) {
  add_codes("C", {"Drama", "Comedy"});
  add_codes("S", {"Cable"});
  choose_menu_item(GetParam().item);
  ASSERT_TRUE(run([&] { CodeLU(*rt, GetParam().item); }));
  EXPECT_EQ(text(5, 35, 14), "\xDA\xD9" + GetParam().title + "\xC0\xBF");
  EXPECT_EQ(attr_at(5, 37), 0x0F);
  EXPECT_EQ(rt->MEM.CODETITLE, GetParam().title);
  for (std::size_t i = 0; i < 3; ++i) {
    std::string want = i < GetParam().codes.size() ? GetParam().codes[i] : "";
    want.resize(10, ' ');
    EXPECT_EQ(text(6 + static_cast<int>(i), 37, 10), want) << i;
  }
  EXPECT_EQ(attr_at(6, 36), kBar);
  EXPECT_EQ(attr_at(7, 36), kList);
  // No echo field; the shadow beside the frame, the corner cells see-through.
  EXPECT_EQ(attr_at(6, 49), 0x08);
  EXPECT_EQ(screen.at(5, 49).ch, '.');
  EXPECT_EQ(attr_at(5, 49), kBackground);
  EXPECT_EQ(attr_at(17, 35), kBackground);
  EXPECT_NE(row_text(24).find("(CodeLU/Update)"), std::string::npos) << row_text(24);
}

INSTANTIATE_TEST_SUITE_P(Items, CodeLUTest,
                         ::testing::Values(TitleCase{1, "Categories", {"Comedy", "Drama"}},
                                           TitleCase{2, "  Source  ", {"Cable"}}));

TEST_F(CodeTableTest, AnEmptyTypeOpensTheFormOnTheFirstRowAndClosesWhenAbandoned) {
  add_codes("S", {"Cable"});
  rt->MEM.REQUEST = data::request::kLookup;
  rt->files.COD.SCODE = "Drama";
  // Stopped inside the form: it lies on the first list row.
  ASSERT_TRUE(run([&] { CatTbl(*rt); }));
  EXPECT_EQ(screen.at(7, 31).ch, 0x10);
  EXPECT_EQ(screen.at(7, 42).ch, 0x11);
  EXPECT_EQ(rt->files.COD.SCODETYPE, "C");
  EXPECT_EQ(rt->MEM.REQUEST, data::request::kAdd);
  while (screen.depth() > 0) screen.close();
  rt->cfm.T_CFM_Proc.clear();
  rt->cfm.T_CFM_Use.clear();
  rt->files.codes().close();

  // Abandoned: the list closes and the caller sees that nothing was chosen.
  rt->MEM.REQUEST = data::request::kLookup;
  press(key::F7);
  ASSERT_FALSE(run([&] { CatTbl(*rt); }));
  EXPECT_EQ(rt->MEM.REQUEST, data::request::kLookup);
  EXPECT_EQ(screen.depth(), 0);
  EXPECT_EQ(stored_codes().size(), 1u);
}

TEST_F(CodeTableTest, TheTitleIsShownWhileTheFirstCodeIsAdded) {
  choose_menu_item(1);
  ASSERT_TRUE(run([&] { CodeLU(*rt, 1); }));  // stopped in the form
  EXPECT_EQ(text(6, 36, 1), "\x10");
  EXPECT_EQ(text(5, 37, 10), "Categories");
}

TEST_F(CodeTableTest, AnEmptyTypeAddsItsFirstCodeAndGoesOn) {
  add_codes("C", {"Drama"});
  choose_menu_item(2);
  type("satellite");
  press(key::Enter);
  ASSERT_TRUE(run([&] { CodeLU(*rt, 2); }));
  EXPECT_EQ(text(6, 37, 10), "Satellite ");
  EXPECT_EQ(stored_codes(),
            (std::vector<std::pair<std::string, std::string>>{{"C", "Drama"}, {"S", "Satellite"}}));
}

TEST_F(CodeTableTest, InsMakesRoomAtTheBarAndAddsWithTheListsType) {
  add_codes("C", {"Action", "Comedy", "Drama"});
  rt->files.COD.SCODETYPE = "C";
  screen.put(5, 18, "");
  press({key::Down, key::Ins});
  // Stopped in the form: it opens on the bar's row, the rows from there
  // moved down one.
  ASSERT_TRUE(run([&] { CODETBL(*rt); }));
  EXPECT_EQ(screen.at(8, 31).ch, 0x10);
  EXPECT_EQ(text(7, 32, 6), "Action");
  EXPECT_EQ(text(9, 32, 6), "Comedy");
  EXPECT_EQ(text(10, 32, 5), "Drama");
  while (screen.depth() > 0) screen.close();
  rt->cfm.T_CFM_Proc.clear();
  rt->cfm.T_CFM_Use.clear();
  rt->files.codes().close();

  // From the film form with a source in the buffer: the new code is
  // still a category, and the list goes on with the bar on it.
  rt->files.COD.SCODETYPE = "S";
  rt->files.COD.SCODE = "Cable";
  rt->MEM.REQUEST = data::request::kLookup;
  press({key::Down, key::Ins});
  type("western");
  press(key::Enter);
  ASSERT_TRUE(run([&] { CatTbl(*rt); }));
  EXPECT_EQ(text(10, 32, 7), "Western");
  EXPECT_EQ(attr_at(10, 31), kBar);
  EXPECT_EQ(text(7, 18, 10), "Western   ");
  const auto codes = stored_codes();
  EXPECT_NE(
      std::find(codes.begin(), codes.end(), std::pair<std::string, std::string>{"C", "Western"}),
      codes.end());
}

}  // namespace
}  // namespace cinetrove::reference
