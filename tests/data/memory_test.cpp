// The memory variables: the width and starting value of each, and copies
// that keep their own storage.
#include "data/memory.h"

#include <gtest/gtest.h>

#include <string>

namespace cinetrove::data {
namespace {

// Reads and writes the variables of Mem through a table of member pointers, so one row can be
// applied to several Mem objects. A first pass checks sizes and starting text, a second fills one
// variable at a time and rereads the others, and the last test changes originals and copies in
// turn to show they are separate.
TEST(MemVariablesTest, WidthsAndStartingValues) {
  Mem m;
  struct Case {
    const char* name;
    Str Mem::*member;
    std::size_t width;
    std::string_view starts;
  } cases[] = {
      {"PROCNAME", &Mem::PROCNAME, 12, ""},     {"PROCKIND", &Mem::PROCKIND, 12, ""},
      {"DEVICE", &Mem::DEVICE, 30, ""},         {"HEADING", &Mem::HEADING, 65, ""},
      {"SORTNAME", &Mem::SORTNAME, 20, ""},     {"VALUE", &Mem::VALUE, 20, ""},
      {"HELPFILE", &Mem::HELPFILE, 30, "HELP"}, {"CODETITLE", &Mem::CODETITLE, 10, ""},
      {"SAVETITLEK", &Mem::SAVETITLEK, 10, ""}, {"SAVEEPISODEK", &Mem::SAVEEPISODEK, 10, ""},
      {"SAVETAPE", &Mem::SAVETAPE, 4, ""},      {"SAVECOUNTER", &Mem::SAVECOUNTER, 5, ""},
  };
  for (const auto& c : cases) {
    const Str& s = m.*c.member;
    EXPECT_EQ(s.size(), c.width) << c.name;
    EXPECT_EQ(s.trimmed(), c.starts) << c.name;
    // Padding counts in view(): HELPFILE shows "HELP" followed by 26 blanks, while trimmed() gives
    // just the four letters.
    EXPECT_EQ(s.view().size(), c.width) << c.name << " is blank-padded, not empty";
  }
  EXPECT_EQ(m.REQUEST, 0);
  EXPECT_EQ(m.PAGE, 0);
  EXPECT_EQ(m.LINE, 0);

  // The variables do not overlap: filling each one leaves the others as they were.
  for (const auto& c : cases) {
    // A new Mem for each row, since asterisks left by the previous row would look like a spill.
    Mem fresh;
    (fresh.*c.member) = std::string(c.width, '*');
    for (const auto& other : cases) {
      if (other.member == c.member) continue;
      EXPECT_EQ((fresh.*other.member).trimmed(), other.starts)
          << c.name << " spills into " << other.name;
    }
  }
}

TEST(MemVariablesTest, CopiesKeepTheirOwnVariables) {
  Mem a;
  a.PROCNAME = "FilmTbl";
  a.REQUEST = 4;
  Mem b(a);
  b.PROCNAME = "FilmUpd";
  b.REQUEST = 0;
  EXPECT_EQ(a.PROCNAME.trimmed(), "FilmTbl");
  EXPECT_EQ(a.REQUEST, 4);
  Mem c;
  // Assignment to an existing object is tried apart from the copy constructor above. HEADING is
  // changed in a only afterwards, so a view in c still tied to a would read "Tapes".
  c = a;
  a.HEADING = "Tapes";
  EXPECT_EQ(c.PROCNAME.trimmed(), "FilmTbl");
  EXPECT_TRUE(c.HEADING.blank());
  EXPECT_EQ(c.HELPFILE.trimmed(), "HELP");
}

}  // namespace
}  // namespace cinetrove::data
