// The help area: finding the page of the current procedure and a label,
// drawing it on rows 23 to 25, not drawing it again while it is on the
// screen, the pages shared under %GLOBAL, labels cut to 18 characters, the
// framed notice for a missing page, and the bar of a "|" label.
#include "system/sarnohelp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/shell_fixture.h"
#include "system/dialogs.h"

namespace cinetrove::testing {
namespace {

// Gives exactly n characters: a longer text is cut, a shorter one filled with blanks.
// padded("CODETBL", 12) is the 7 letters and 5 blanks. Comparing a whole padded row also proves
// that old characters behind the text were overwritten.
std::string padded(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

class HelpAreaTest : public ShellFixture {
 protected:
  HelpAreaTest() {
    // Seven records, a number TheNoticeIsDrawnOnceAndNeverWrittenToTheFile counts on. A record
    // gives the procedure, the label, up to three lines, the foreground and background colour and
    // the character for row 25, column 79. The "Blank%" record of FilmUpd is a decoy that must not
    // be shown.
    write_help_pages({
        {"FilmUpd", "FLM:TAPE_NUMBER", "The tape number.", "Second line of the tape page.",
         "Third line.", 14, 1, '*'},
        {"FilmUpd", "FLM:MAIN_TITLE", "The main title.", "", "", 0, 7},
        {"MAINMENU", "Choice1", "Stored in upper case."},
        {"%GLOBAL", "Blank%", "Enter goes on to the next entry.", "", "", 15, 4},
        {"FilmUpd", "Blank%", "not this: labels with % belong to %GLOBAL"},
        {"CODETBL", "ABCDEFGHIJKLMNOPQR", "A label of 18 characters."},
        {"GetDevc", "Warn|", "Read this first.", "", "", 15, 1},
    });
    EXPECT_TRUE(R().files.help().open().good());
    R().MEM.PROCNAME = "FilmUpd";
    R().MEM.PROCKIND = "SarnoForm";
  }
  // Returned means the call came back by itself; OutOfKeys means it was still waiting when the
  // scripted keys had run out. The tests tell a waiting call from a finished one by this result.
  Ended ask(std::string_view label) {
    return run([&] { system::SARNOHELP(R(), label); });
  }
  // Marks a cell of the help area, so that a redraw shows.
  void scribble() { screen.set_cell(24, 40, {'@', attr(12, 5)}); }
  bool scribbled() const { return char_at(24, 40) == '@'; }
};

TEST_F(HelpAreaTest, DrawsThePageOnTheBottomRowsInItsColours) {
  // Rows 23 to 25 are filled with '#' first, so a cell the page leaves undrawn fails the
  // comparisons below.
  screen.fill(23, 1, 3, 80, '#', attr(7, 0));
  // A colour pair different from the page's 14 on 1, so the check at the end can tell a restored
  // colour from one the drawing left behind.
  screen.set_colour(3, 5);
  ASSERT_EQ(ask("FLM:TAPE_NUMBER"), Ended::Returned);
  const std::uint8_t a = attr(14, 1);
  expect_text(23, 1, padded("The tape number.", 80), a);
  expect_text(24, 1, padded("Second line of the tape page.", 80), a);
  // The third line has only 78 columns, because column 79 holds the page's own character, here
  // '*', and column 80 stays blank.
  expect_text(25, 1, padded("Third line.", 78), a);
  expect_text(25, 79, "*", a);
  expect_text(25, 80, " ", a);
  EXPECT_EQ(screen.colour(), attr(3, 5)) << "the colours set before are back";
  // The help record buffer holds the page.
  EXPECT_EQ(R().files.SRH.LABELNAME, "FLM:TAPE_NUMBER");
  EXPECT_EQ(R().files.SRH.LINE1, "The tape number.");
}

TEST_F(HelpAreaTest, APageAskedForAgainIsNotDrawnAgainButAnotherOneInBetweenIs) {
  ASSERT_EQ(ask("FLM:TAPE_NUMBER"), Ended::Returned);
  scribble();
  ASSERT_EQ(ask("FLM:TAPE_NUMBER"), Ended::Returned);
  EXPECT_TRUE(scribbled()) << "the page on the screen is not drawn again";

  // Another page takes over the rows and the record buffer, so the next request for the tape page
  // has to draw and the '@' mark disappears.
  ASSERT_EQ(ask("FLM:MAIN_TITLE"), Ended::Returned);
  expect_text(23, 1, padded("The main title.", 80), attr(0, 7));
  ASSERT_EQ(ask("FLM:TAPE_NUMBER"), Ended::Returned);
  EXPECT_FALSE(scribbled());
  expect_row(23, 1, "The tape number.");
}

TEST_F(HelpAreaTest, TheSameLabelOfAnotherProcedureIsAnotherPage) {
  ASSERT_EQ(ask("FLM:TAPE_NUMBER"), Ended::Returned);
  // Only the procedure changes. If the label alone were compared, the old page would stay; no
  // record exists for FilmTbl, so the notice must appear.
  R().MEM.PROCNAME = "FilmTbl";
  ASSERT_EQ(ask("FLM:TAPE_NUMBER"), Ended::Returned);
  expect_row(24, 1, "\xB3   SarnoHelp page not found: (FilmTbl/FLM:TAPE_NUMBER)");
}

TEST_F(HelpAreaTest, APageStoredInOtherLetterCaseIsFoundAndDrawnOnce) {
  // The record is stored under "MAINMENU". Both the search and the comparison with the page on the
  // screen must ignore letter case, or the second request would draw over the mark.
  R().MEM.PROCNAME = "MainMenu";
  ASSERT_EQ(ask("Choice1"), Ended::Returned);
  expect_row(23, 1, "Stored in upper case.");
  scribble();
  ASSERT_EQ(ask("Choice1"), Ended::Returned);
  EXPECT_TRUE(scribbled()) << "asking for the page on the screen must not redraw it";
  ASSERT_EQ(ask("CHOICE1"), Ended::Returned);
  EXPECT_TRUE(scribbled());
}

TEST_F(HelpAreaTest, ALabelWithAPercentSignTakesTheGlobalPageInEveryProcedure) {
  for (const char* proc : {"FilmUpd", "GetDevc", "PeoUpd"}) {
    SCOPED_TRACE(proc);
    R().MEM.PROCNAME = proc;
    R().files.SRH.clear();  // as if another page were on the screen
    ASSERT_EQ(ask("Blank%"), Ended::Returned);
    expect_text(23, 1, padded("Enter goes on to the next entry.", 80), attr(15, 4));
    EXPECT_EQ(R().files.SRH.PROCNAME, "%GLOBAL");
  }
  // One page for all: a procedure change does not redraw it.
  scribble();
  R().MEM.PROCNAME = "FilmUpd";
  ASSERT_EQ(ask("Blank%"), Ended::Returned);
  EXPECT_TRUE(scribbled());
  // A missing global page names %GLOBAL.
  ASSERT_EQ(ask("Other%"), Ended::Returned);
  expect_row(24, 1, "\xB3   SarnoHelp page not found: (%GLOBAL/Other%)");
}

TEST_F(HelpAreaTest, LabelsAreCutTo18CharactersSoLongerOnesShareAPage) {
  R().MEM.PROCNAME = "CODETBL";
  ASSERT_EQ(ask("ABCDEFGHIJKLMNOPQRxyz"), Ended::Returned);
  expect_row(23, 1, "A label of 18 characters.");
  scribble();
  ASSERT_EQ(ask("ABCDEFGHIJKLMNOPQR-something-else"), Ended::Returned);
  EXPECT_TRUE(scribbled()) << "the two labels name the same page";
  // The key is the procedure filled to 12 characters followed by 18 of the label, 30 in all.
  EXPECT_EQ(R().files.SRH.HELPNAME, padded("CODETBL", 12) + "ABCDEFGHIJKLMNOPQR");
}

// The notice's three lines, for a procedure part and a label.
struct Notice {
  std::string line1, line2, line3;
};
Notice notice(std::string_view proc, std::string_view label) {
  std::string name = std::string(proc) + "/" + std::string(label) + ")";
  return {"\xDA" + std::string(75, '\xC4') + "\xBF",
          "\xB3   SarnoHelp page not found: (" + padded(name, 32) + std::string(13, ' ') + "\xB3",
          "\xC0" + std::string(75, '\xC4') + "\xD9"};
}

TEST_F(HelpAreaTest, AMissingPageShowsTheFramedNoticeInYellowOnBlack) {
  struct Case {
    const char* proc;
    const char* label;
    const char* shown_label;
  };
  const std::vector<Case> cases = {
      {"CODETBL", "Update", "Update"},
      {"FilmUpd", "FLM:CATAGORY", "FLM:CATAGORY"},
      {"PeoLU", "Lookup", "Lookup"},
      {"RptStp", "MEM:HEADING_AND_MORE_TEXT", "MEM:HEADING_AND_MO"},  // cut to 18
      {"LONGPROCNAME", "ABCDEFGHIJKLMNOPQS", "ABCDEFGHIJKLMNOPQS"},   // 12 + 18: just fits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    R().MEM.PROCNAME = c.proc;
    ASSERT_EQ(ask(c.label), Ended::Returned);
    const Notice n = notice(c.proc, c.shown_label);
    ASSERT_EQ(n.line2.size(), 77u);
    // Three blanks fill the 77 characters up to the 80 columns, so nothing of an earlier page
    // remains at the right.
    expect_text(23, 1, n.line1 + "   ", attr(14, 0));
    expect_text(24, 1, n.line2 + "   ", attr(14, 0));
    expect_text(25, 1, n.line3 + "   ", attr(14, 0));
    // The notice is built in the record buffer, named as the page asked for.
    EXPECT_EQ(R().files.SRH.HELPNAME, padded(c.proc, 12) + padded(c.shown_label, 18));
    EXPECT_EQ(R().files.SRH.LINE2, n.line2);
  }
}

TEST_F(HelpAreaTest, TheNoticeIsDrawnOnceAndNeverWrittenToTheFile) {
  R().MEM.PROCNAME = "CODETBL";
  ASSERT_EQ(ask("Update"), Ended::Returned);
  scribble();
  ASSERT_EQ(ask("Update"), Ended::Returned);
  EXPECT_TRUE(scribbled()) << "the same missing page again draws nothing new";
  EXPECT_EQ(R().files.help().records(), 7);
}

TEST_F(HelpAreaTest, AnEmptyHelpFileNamesEveryPageAsked) {
  // The file is closed before it is written anew without records, then opened again for the
  // search.
  R().files.help().close();
  write_help_pages({});
  ASSERT_TRUE(R().files.help().open().good());
  R().MEM.PROCNAME = "CODETBL";
  ASSERT_EQ(ask("Update"), Ended::Returned);
  expect_row(24, 1, notice("CODETBL", "Update").line2);
}

TEST_F(HelpAreaTest, ABarLabelShowsTheBarOnRow22AndWaitsForAKey) {
  screen.fill(22, 1, 1, 80, '-', attr(7, 0));
  const std::string row22 = text_at(22, 1, 80);
  R().MEM.PROCNAME = "GetDevc";
  // No key is scripted, so the call ends in its wait with the bar still up, and the checks below
  // can look at it.
  ASSERT_EQ(ask("Warn|"), Ended::OutOfKeys) << "it waits for a key";
  expect_row(23, 1, "Read this first.");
  // Yellow (14) on green (2): 2 * 16 + 14 = 0x2E. The 49-character message covers columns 17 to
  // 65, the blinking colon is at 66, and 14 blanks end the row.
  const std::uint8_t bar = 0x2E;
  expect_attr(22, 1, 65, bar);
  expect_text(22, 17, "Press any key after reading the following message", bar);
  expect_text(22, 66, ":", bar | host::kBlink);
  expect_row(22, 1, std::string(16, ' '));
  expect_attr(22, 67, 14, bar);

  while (screen.depth() > 0) screen.close();
  // Emptying the buffer makes the next call treat the page as not yet shown, after the window left
  // by the interrupted call is closed.
  R().files.SRH.clear();
  keys({'x'});
  ASSERT_EQ(ask("Warn|"), Ended::Returned);
  EXPECT_TRUE(term.script_empty());
  // The one key was used up by the wait, and closing the bar brought back the dashes that were
  // under it.
  expect_row(22, 1, row22);
  EXPECT_EQ(screen.depth(), 0);
}

TEST_F(HelpAreaTest, AMissingBarPageShowsTheNoticeWithoutWaiting) {
  R().MEM.PROCNAME = "FilmUpd";
  // With no key scripted, a wait would end as OutOfKeys, so Returned proves that there was none.
  ASSERT_EQ(ask("Missing|"), Ended::Returned);
  expect_row(24, 1, notice("FilmUpd", "Missing|").line2);
}

TEST_F(HelpAreaTest, TheIdleProcedureIsStoppedWhileItRunsAndRunsAgainAfterwards) {
  int idle_calls = 0;
  // The idle procedure only counts its calls, so a single call during the wait would show.
  screen.set_idle([&] { ++idle_calls; }, 0);
  R().MEM.PROCNAME = "GetDevc";
  keys({'x'});
  ASSERT_EQ(ask("Warn|"), Ended::Returned);
  EXPECT_EQ(idle_calls, 0) << "not called during the bar's key wait";
  EXPECT_TRUE(screen.idle_installed());
}

TEST_F(HelpAreaTest, TheCursorStaysWhereTheCallerPutIt) {
  // Windows without a fixed position open at the cursor, so drawing the
  // help area must not move it.
  screen.put(3, 29, "");
  // A hidden cursor must stay hidden as well as in place; the visible case follows below.
  screen.hide_cursor();
  ASSERT_EQ(ask("FLM:TAPE_NUMBER"), Ended::Returned);
  EXPECT_EQ(screen.cursor().row, 3);
  EXPECT_EQ(screen.cursor().col, 29);
  EXPECT_FALSE(screen.cursor().visible);
  // The missing page takes the notice's path, which must leave the cursor alone too.
  ASSERT_EQ(ask("Nowhere"), Ended::Returned);
  EXPECT_EQ(screen.cursor().row, 3);
  EXPECT_EQ(screen.cursor().col, 29);

  screen.set_cursor(7, 12);
  ASSERT_EQ(ask("FLM:MAIN_TITLE"), Ended::Returned);
  EXPECT_EQ(screen.cursor().row, 7);
  EXPECT_EQ(screen.cursor().col, 12);
  EXPECT_TRUE(screen.cursor().visible);
}

}  // namespace
}  // namespace cinetrove::testing
