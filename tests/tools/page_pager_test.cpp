// The page program's keys over a report of three 66-line pages: paging by
// the 24 lines on view (so every line is seen on the way down and up),
// the status line counting the report's own pages, and the ends.
#include <gtest/gtest.h>

#include <string>

#include "../../tools/page/pager.h"
#include "helpers/screen_driver.h"

namespace cinetrove::page {
namespace {

// Lines "line 1" ... "line n", each ended as the report writer ends them.
Document numbered_lines(int n) {
  std::string bytes;
  for (int i = 1; i <= n; ++i) bytes += "line " + std::to_string(i) + "\n\r";
  return lay_out(bytes);
}

struct PagerTest : ::testing::Test, test::ScreenFixture {
  Pager pager{screen, numbered_lines(3 * kPageLines), "#CON#.$$$"};

  void keys_then_draw(std::initializer_list<int> ks) {
    for (int k : ks) ASSERT_TRUE(pager.key(k));
    pager.draw();
  }
};

TEST_F(PagerTest, PageKeysMoveByTheLinesOnView) {
  struct Step {
    int key;
    int top;            // first line on view, from 0
    const char* first;  // what row 1 then shows
    const char* page;   // the status line's report page
  };
  const Step steps[] = {
      {key::PgDn, 24, "line 25", "Page 1 of 3"}, {' ', 48, "line 49", "Page 1 of 3"},
      {key::PgDn, 72, "line 73", "Page 2 of 3"}, {key::PgUp, 48, "line 49", "Page 1 of 3"},
      {key::PgUp, 24, "line 25", "Page 1 of 3"}, {key::PgUp, 0, "line 1", "Page 1 of 3"},
      {key::PgUp, 0, "line 1", "Page 1 of 3"},  // at the top it stays
  };
  for (const Step& s : steps) {
    keys_then_draw({s.key});
    EXPECT_EQ(pager.top(), s.top) << "after key " << s.key;
    expect_row(1, 1, std::string(s.first) + " ");
    EXPECT_NE(row_text(25).find(s.page), std::string::npos) << row_text(25);
  }
}

TEST_F(PagerTest, PagingDownShowsEveryLineAndStopsAtTheLastView) {
  int expected_top = 0;
  for (int i = 0; i < 20; ++i) {
    keys_then_draw({key::PgDn});
    expected_top = std::min(expected_top + Pager::kTextRows, 3 * kPageLines - Pager::kTextRows);
    EXPECT_EQ(pager.top(), expected_top);
  }
  // The last view ends with the last line of the report on row 24.
  expect_row(24, 1, "line 198");
  EXPECT_NE(row_text(25).find("Page 3 of 3"), std::string::npos) << row_text(25);
  EXPECT_NE(row_text(25).find("Line 175 of 198"), std::string::npos) << row_text(25);
}

}  // namespace
}  // namespace cinetrove::page
