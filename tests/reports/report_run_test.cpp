// The report run, told on the Title list: record order and selection,
// the progress window's counts, destinations (a file replaced or
// appended to, the standard printer for a name that cannot be created,
// printer ports), screen viewing and redirection, the pause and Esc keys,
// what the user is told when the report was not written, printed or
// saved, and the file set around it all.
#include "reports/report_run.h"

#include "reports/description_list.h"
#include "reports/report_run_fixture.h"
#include "reports/tape_list.h"
#include "reports/title_list.h"
#include "shell/menus.h"

namespace cinetrove::testing {
namespace {

using host::Command;

class ReportRunTest : public ReportRunFixture {
 public:
  ReportRunTest() { MEM().HEADING = "Tapes of 1995"; }

  // The Title list of these films in this order, as a file report holds it.
  static std::string title_list_of(const std::vector<Film>& films, std::string_view sorted_on) {
    std::string want = title_list::title_block() + title_list::heading(sorted_on);
    for (const Film& f : films) want += title_list::detail(f);
    return want + CR + title_list::page_end(58 - 4 * static_cast<int>(films.size()), "  1");
  }

  // The progress window's counts, as they stood when the printer last
  // got bytes (the last page is written while the window is up).
  struct Counts {
    std::string number, processed, printed;
  };
  void watch_counts(Counts& c) {
    printer.on_write = [this, &c] {
      c.number = text_at(9, 45, 10);
      c.processed = text_at(11, 45, 10);
      c.printed = text_at(12, 45, 10);
    };
  }
  std::string text_at(int row, int col, int width) const {
    return screen.grid().text(row, col, width);
  }

  // The page program stand-in: remembers what the screen file held.
  std::string shown;
  void page_program_reads_the_screen_file() {
    programs.set_action([this](const Command&) {
      shown = file("#CON#.$$$");
      return host::RunResult{true, 0, {}};
    });
  }
};

const std::vector<Film> kThree = {{.title = "Alpha", .tape = "0003", .counter = "00100"},
                                  {.title = "Bravo", .tape = "0001", .counter = "00200"},
                                  {.title = "Charlie", .tape = "0002", .counter = "00300"}};

TEST_F(ReportRunTest, OrderThreeLeavesOutBlankCategoriesYetCountsEveryFilm) {
  add_films({{.title = "Western one", .category = "Western"},
             {.title = "No category"},
             {.title = "Comedy one", .category = "Comedy"},
             {.title = "Also none", .rating = "PG"}});
  Counts c;
  watch_counts(c);
  set_up("3").to_printer(1);
  run_all([&] { reports::TTL_LST(*rt); });
  EXPECT_BYTES(
      printer.inner.bytes_on("LPT1"),
      title_list_of({{.title = "Comedy one"}, {.title = "Western one"}}, "Category, Title"));
  EXPECT_EQ(c.number, "         4") << c.processed << "/" << c.printed;
  EXPECT_EQ(c.processed, "         2");
  EXPECT_EQ(c.printed, "         2");
}

TEST_F(ReportRunTest, OrderOneReadsByTapeAndTwoByTitle) {
  add_films(kThree);
  set_up("1").to_file("tape.txt");
  run_all([&] { reports::TTL_LST(*rt); });
  EXPECT_BYTES(file("tape.txt"),
               title_list_of({kThree[1], kThree[2], kThree[0]}, "Tape Number, Counter"));
  set_up("2").to_file("title.txt");
  run_all([&] { reports::TTL_LST(*rt); });
  EXPECT_BYTES(file("title.txt"), title_list_of(kThree, "Title, Episode"));
}

TEST_F(ReportRunTest, WithNoOrderEverChosenTheReportReadsInTitleOrder) {
  add_films({kThree[2], kThree[0], kThree[1]});
  set_up_cancelled().to_file("plain.txt");
  run_all([&] { reports::TTL_LST(*rt); });
  EXPECT_BYTES(file("plain.txt"), title_list_of(kThree, ""));
}

TEST_F(ReportRunTest, ANameSelectsTheFilmsThatNameThatPerson) {
  std::vector<std::string> director(15, "");
  director[12] = "Ann Lee";
  std::vector<std::string> lower = director;
  lower[12] = "ann lee";  // letter case counts
  add_films({{.title = "Hers", .names = director},
             {.title = "Not hers", .names = lower},
             {.title = "Nobody's"}});
  MEM().VALUE = "Ann Lee";
  Counts c;
  watch_counts(c);
  set_up("2").to_printer(3);
  run_all([&] { reports::TTL_LST(*rt); });
  EXPECT_BYTES(printer.inner.bytes_on("LPT3"),
               title_list_of({{.title = "Hers"}}, "Title, Episode"));
  EXPECT_EQ(c.processed, "         3");
  EXPECT_EQ(c.printed, "         1");
}

TEST_F(ReportRunTest, AFilmWithAllFifteenNamesIsReportedFromTheReportsMenu) {
  std::vector<std::string> names;
  for (int i = 1; i <= 15; ++i) names.push_back("Person " + std::to_string(i));
  add_films({{.title = "Everyone", .names = names}, {.title = "Some", .names = {"Person 1"}}});
  MEM().VALUE = "";    // no person searched for: every film
  keys({key::Enter});  // "Title List" on the Reports pull-down
  set_up("2").to_file("menu.txt");
  later().keys({key::Esc});  // leaves the pull-down
  run_all([&] { shell::PrntMenu(*rt); });
  EXPECT_BYTES(file("menu.txt"),
               title_list_of({{.title = "Everyone"}, {.title = "Some"}}, "Title, Episode"));
  // Started with the film file closed, the report closes it again.
  EXPECT_FALSE(rt->files.films().is_open());
}

TEST_F(ReportRunTest, AnExistingFileIsReplacedAndAPlusAppendsToIt) {
  add_films(kThree);
  write_file("films.txt", "an older report that was longer than this one will be, by far ...");
  set_up("2").to_file("films.txt");
  run_all([&] { reports::TTL_LST(*rt); });
  const std::string report = title_list_of(kThree, "Title, Episode");
  EXPECT_BYTES(file("films.txt"), report);
  EXPECT_EQ(std::string(MEM().DEVICE.trimmed()), "films.txt");

  set_up("2").to_file("+films.txt");
  run_all([&] { reports::TTL_LST(*rt); });
  EXPECT_BYTES(file("films.txt"), report + report);
  EXPECT_EQ(std::string(MEM().DEVICE.trimmed()), "+films.txt");
}

TEST_F(ReportRunTest, ABlankFileNameGoesToTheStandardPrinter) {
  add_films(kThree);
  set_up("2").to_file("");
  run_all([&] { reports::TTL_LST(*rt); });
  ASSERT_EQ(printer.inner.jobs().size(), 1u);
  EXPECT_EQ(printer.inner.jobs()[0].port, "PRN");
  EXPECT_TRUE(printer.inner.jobs()[0].finished);
  EXPECT_BYTES(printer.inner.jobs()[0].bytes, title_list_of(kThree, "Title, Episode"));
  EXPECT_TRUE(programs.commands().empty());  // no viewing, no redirection
  EXPECT_TRUE(files_in_dir().empty());
}

TEST_F(ReportRunTest, CancellingTheDestinationWritesNothing) {
  add_films(kThree);
  MEM().REQUEST = 3;
  set_up_cancelled().cancel_destination();
  run_all([&] { reports::TTL_LST(*rt); });
  EXPECT_EQ(MEM().REQUEST, 3);
  EXPECT_TRUE(files_in_dir().empty());
  EXPECT_TRUE(printer.inner.jobs().empty());
  EXPECT_EQ(screen.depth(), 0);
}

TEST_F(ReportRunTest, AScreenReportIsShownThroughThePageProgramThenSaved) {
  add_films(kThree);
  page_program_reads_the_screen_file();
  set_up("2").to_screen().later().to_file("saved.txt");
  run_all([&] { reports::TTL_LST(*rt); });
  ASSERT_EQ(programs.commands(), (std::vector<Command>{{"PAGE", {"#CON#.$$$"}}}));
  const std::string report = title_list_of(kThree, "Title, Episode");
  EXPECT_BYTES(shown, report);
  EXPECT_BYTES(file("saved.txt"), report);
  EXPECT_EQ(files_in_dir(), std::vector<std::string>{"saved.txt"});
  EXPECT_EQ(std::string(MEM().DEVICE.trimmed()), "#CON#.$$$");
  // The page program ran while the film file was open: it stays open.
  EXPECT_TRUE(rt->files.films().is_open());
}

TEST_F(ReportRunTest, ThePageProgramSettingIsSplitIntoWordsAndTheFileIsOneMore) {
  struct Case {
    const char* setting;
    Command want;
  };
  const Case cases[] = {
      {"less -S", {"less", {"-S", "#CON#.$$$"}}},
      {"  less   -S  -R ", {"less", {"-S", "-R", "#CON#.$$$"}}},
      {"\"/opt/my viewer/view\" --wide", {"/opt/my viewer/view", {"--wide", "#CON#.$$$"}}},
  };
  add_films(kThree);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    rt->files.CFG.SESTFILEPATH = c.setting;
    const std::size_t before = programs.commands().size();
    set_up("2").to_screen().later().cancel_destination();
    run_all([&] { reports::TTL_LST(*rt); });
    ASSERT_EQ(programs.commands().size(), before + 1);
    EXPECT_EQ(programs.commands().back(), c.want);
  }
}

TEST_F(ReportRunTest, BlanksAroundADiskFileNameAreDroppedForTheWholeReport) {
  add_films(kThree);
  set_up("2").to_file("  lead.txt  ");
  run_all([&] { reports::TTL_LST(*rt); });
  // The title line and the body went to the one file.
  EXPECT_EQ(files_in_dir(), std::vector<std::string>{"lead.txt"});
  EXPECT_BYTES(file("lead.txt"), title_list_of(kThree, "Title, Episode"));
  EXPECT_EQ(std::string(MEM().DEVICE.trimmed()), "lead.txt");
}

TEST_F(ReportRunTest, CancellingTheRedirectDeletesTheScreenFile) {
  add_films(kThree);
  set_up("2").to_screen().later().cancel_destination();
  run_all([&] { reports::TTL_LST(*rt); });
  EXPECT_EQ(programs.commands().size(), 1u);
  EXPECT_TRUE(files_in_dir().empty());
}

TEST_F(ReportRunTest, ARedirectToANameInUseLeavesBothFilesAndSaysSo) {
  add_films(kThree);
  write_file("kept.txt", "keep me");
  set_up("2").to_screen().later().to_file("kept.txt");
  ASSERT_TRUE(run([&] { reports::TTL_LST(*rt); })) << "no message box waited for a key";
  EXPECT_EQ(message(), "Not saved as kept.txt: the report is still in #CON#.$$$");
  EXPECT_EQ(file("kept.txt"), "keep me");
  EXPECT_BYTES(file("#CON#.$$$"), title_list_of(kThree, "Title, Episode"));
}

TEST_F(ReportRunTest, TheRunTellsWhatCouldNotBeWrittenOrPrinted) {
  struct Case {
    const char* what;
    std::function<void(ReportRunTest&)> destination;
    std::string message;  // "" for none
  };
  const std::vector<Case> cases = {
      {"a file", [](ReportRunTest& t) { t.to_file("fine.txt"); }, ""},
      {"a printer that takes the job", [](ReportRunTest& t) { t.to_printer(2); }, ""},
      {"a full disk", [](ReportRunTest& t) { t.to_file("/dev/full"); },
       "The report could not be written completely."},
      {"a refused print job",
       [](ReportRunTest& t) {
         t.printer.inner.refuse("LPT1", "The printer or class does not exist.");
         t.to_printer(1);
       },
       "The report was not printed: The printer or class does not exist."},
      {"a standard printer that is not there",
       [](ReportRunTest& t) {
         t.printer.inner.refuse("PRN", "no print spooler (lp) is installed");
         t.to_file("no-such-folder/list.txt");
       },
       "The report was not printed: no print spooler (lp) is installed"},
  };
  add_films(numbered_films(40));  // more than a write buffer
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what) == "a full disk" && !std::filesystem::exists("/dev/full")) continue;
    set_up("2");
    c.destination(*this);
    if (c.message.empty()) {
      run_all([&] { reports::TTL_LST(*rt); });
    } else {
      ASSERT_TRUE(run([&] { reports::TTL_LST(*rt); })) << "no message box waited for a key";
      EXPECT_EQ(message(), c.message);
      while (screen.depth() > 0) screen.close();
    }
  }
}

TEST_F(ReportRunTest, APageProgramThatCannotStartIsTold) {
  add_films(kThree);
  programs.set_action([](const Command&) { return host::RunResult{false, 0, "not found"}; });
  set_up("2").to_screen();
  ASSERT_TRUE(run([&] { reports::TTL_LST(*rt); }));
  EXPECT_EQ(message(), "Cannot start the page program PAGE");
}

TEST_F(ReportRunTest, RedirectedToLpt2AFreshCopyIsPrintedWithItsOwnTime) {
  add_films(numbered_films(12));
  clock.set_now({1995, 6, 15, 10, 0, 0, 0});
  programs.set_action([this](const Command&) {
    shown = file("#CON#.$$$");
    clock.set_now({1995, 6, 15, 11, 15, 0, 0});  // the user reads for a while
    return host::RunResult{true, 0, {}};
  });
  set_up("1").to_screen().later().to_printer(2);
  run_all([&] { reports::TAPE_LST(*rt); });
  const std::string printed = printer.inner.bytes_on("LPT2");
  ASSERT_EQ(printer.inner.jobs().size(), 1u);
  // The same report, its pages numbered from 1 again, with the time of
  // its own production.
  std::string want = shown;
  const std::size_t at = want.find("10:00AM");
  ASSERT_NE(at, std::string::npos);
  want.replace(at, 7, "11:15AM");
  EXPECT_BYTES(printed, want);
  EXPECT_EQ(programs.commands().size(), 1u);  // not shown again
  EXPECT_TRUE(files_in_dir().empty());        // the screen file is gone
  EXPECT_EQ(std::string(MEM().DEVICE.trimmed()), "LPT2");
  EXPECT_EQ(MEM().PAGE, 2);
}

TEST_F(ReportRunTest, RedirectedToAnyPortTheReportIsPrintedThere) {
  add_films(kThree);
  for (int port : {1, 4}) {
    SCOPED_TRACE(port);
    set_up("2").to_screen().later().to_printer(port);
    run_all([&] { reports::TTL_LST(*rt); });
    EXPECT_BYTES(printer.inner.bytes_on("LPT" + std::to_string(port)),
                 title_list_of(kThree, "Title, Episode"));
    EXPECT_FALSE(exists("#CON#.$$$"));
  }
}

TEST_F(ReportRunTest, PauseAndEscKeys) {
  add_films(kThree);
  const std::string head = title_list::title_block() + title_list::heading("Title, Episode");
  const std::string whole = title_list_of(kThree, "Title, Episode");
  const std::string none = head + CR + title_list::page_end(58, "  1");
  // Esc while a block is printed: no closing block, the page still ends.
  const std::string cut = head + title_list::detail(kThree[0]) + title_list::page_end(54, "  1");
  struct Case {
    const char* what;
    std::vector<int> keys;  // pressed while the report runs
    const std::string& bytes;
  };
  const std::vector<Case> cases = {
      {"no key", {}, whole},
      {"a key pauses, another goes on", {'x', 'y'}, whole},
      {"Esc at the pause", {'x', key::Esc}, none},
      {"Esc before a record is read", {key::Esc}, none},
      {"Esc after a block", {'x', 'y', key::Esc}, cut},
      {"F7 after a block", {'x', 'y', key::F7}, cut},
      {"other keys after a block are dropped", {'x', 'y', 'z', 'w'}, whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_up("2").to_file("keys.txt");
    for (int k : c.keys) keys({k});
    run_all([&] { reports::TTL_LST(*rt); });
    EXPECT_BYTES(file("keys.txt"), c.bytes);
  }
}

TEST_F(ReportRunTest, EscPressedWhileTheFilmsArePrintedStopsAtTheNextBlock) {
  // Keys are looked at once a fiftieth of a second or so, not after every
  // block: an Esc pressed while the report runs is still taken at the
  // first block printed after the look falls due.
  const std::vector<Film> films = numbered_films(40);
  add_films(films);
  int writes = 0;
  // Write 1 is the title report, 2 the page heading, then a film each.
  printer.on_write = [&] {
    if (++writes != 10) return;
    clock.advance(2);
    term.key(key::Esc);
  };
  set_up("2").to_printer(1);
  run_all([&] { reports::TTL_LST(*rt); });
  std::string expected = title_list::title_block() + title_list::heading("Title, Episode");
  for (int i = 0; i < 8; ++i) expected += title_list::detail(films[static_cast<std::size_t>(i)]);
  expected += title_list::page_end(58 - 8 * 4, "  1");
  EXPECT_BYTES(printer.inner.bytes_on("LPT1"), expected);
}

TEST_F(ReportRunTest, ThePauseWaitsOnThePromptOfTheProgressWindow) {
  add_films(kThree);
  // A printer, so that the test hears the title line go out just before
  // the first record is read.
  printer.on_write = [this] { watch_waits(); };
  set_up("2").to_printer(1).keys({'x'});
  ASSERT_TRUE(run([&] { reports::TTL_LST(*rt); }));
  EXPECT_EQ(waiting_text(18, 26, 31), "Press any other key to continue");
  EXPECT_EQ(waiting_text(11, 45, 10), "         1");  // one record read
}

TEST_F(ReportRunTest, EscOnAScreenReport) {
  add_films(kThree);
  // Esc before a record is read ends the production normally: the report
  // is shown and offered for redirection.
  set_up("2").to_screen().keys({key::Esc}).later().cancel_destination();
  run_all([&] { reports::TTL_LST(*rt); });
  EXPECT_EQ(programs.commands().size(), 1u);
  EXPECT_TRUE(files_in_dir().empty());

  // Esc while a block is printed ends the run at once: not shown, and the
  // screen file stays.
  set_up("2").to_screen().keys({'x', 'y', key::Esc});
  run_all([&] { reports::TTL_LST(*rt); });
  EXPECT_EQ(programs.commands().size(), 1u);
  EXPECT_EQ(files_in_dir(), std::vector<std::string>{"#CON#.$$$"});
  EXPECT_EQ(std::string(MEM().DEVICE.trimmed()), "#CON#.$$$");  // the "+" is taken off
}

TEST_F(ReportRunTest, AFilmFileOpenedByTheCallerStaysOpen) {
  add_films(kThree);
  // As from the film table: the caller opened the film file.
  const std::string id = system::CFM_INIT(*rt, "FilmTbl");
  system::CFM_CHECK(*rt, rt->files.films(), "CINETRV", id, "FilmTbl");
  set_up("2").to_file("open.txt");
  run_all([&] { reports::DESC_LST(*rt); });
  EXPECT_TRUE(rt->files.films().is_open());
  system::CFM_EXIT(*rt, "FilmTbl", id);
  EXPECT_FALSE(rt->files.films().is_open());
}

}  // namespace
}  // namespace cinetrove::testing
