// Reports on a disk that fails, through the run's disk: a report file that
// cannot be created goes to the standard printer, a disk that fills up in
// the middle of a report is told, and a screen report that cannot be
// saved under its new name stays in the screen file and says so.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "helpers/faulting_disk.h"
#include "reports/report_run_fixture.h"
#include "reports/title_list.h"

namespace cinetrove::testing {
namespace {

using Op = FaultingDisk::Op;

class ReportDiskTest : public ReportRunFixture {
 public:
  ReportDiskTest() {
    MEM().HEADING = "Tapes of 1995";
    store.set_disk(disk);
  }
  FaultingDisk disk;
};

TEST_F(ReportDiskTest, WhatTheDiskRefusesIsToldAndNothingIsLost) {
  struct Case {
    const char* what;
    std::function<void(ReportDiskTest&)> fault_and_destination;
    std::string message;                // "" for none
    std::vector<std::string> files;     // in the data directory afterwards
    std::size_t standard_printer_jobs;  // jobs on PRN
  };
  const std::vector<Case> cases = {
      {"a report file that cannot be created",
       [](ReportDiskTest& t) {
         t.disk.fail(Op::OpenForWrite, "films.txt", EACCES);
         t.to_file("films.txt");
       },
       "",
       {},
       1},
      {"a disk that fills after the first block",
       [](ReportDiskTest& t) {
         t.disk.fail(Op::Write, "films.txt", ENOSPC, 1);
         t.to_file("films.txt");
       },
       "The report could not be written completely.",
       {"films.txt"},
       0},
      {"a screen report that cannot take its new name",
       [](ReportDiskTest& t) {
         t.disk.fail(Op::Rename, "#CON#.$$$", EIO);
         t.to_screen().later().to_file("saved.txt");
       },
       "Not saved as saved.txt: the report is still in #CON#.$$$",
       {"#CON#.$$$"},
       0},
  };
  add_films(numbered_films(300));  // a report of more than two write buffers
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t jobs_before = printer.inner.jobs().size();
    set_up("2");
    c.fault_and_destination(*this);
    if (c.message.empty()) {
      run_all([&] { reports::TTL_LST(*rt); });
    } else {
      ASSERT_TRUE(run([&] { reports::TTL_LST(*rt); })) << "no message box waited for a key";
      EXPECT_EQ(message(), c.message);
      while (screen.depth() > 0) screen.close();
    }
    EXPECT_EQ(files_in_dir(), c.files);
    std::size_t on_prn = 0;
    for (std::size_t i = jobs_before; i < printer.inner.jobs().size(); ++i) {
      if (printer.inner.jobs()[i].port == "PRN") ++on_prn;
    }
    EXPECT_EQ(on_prn, c.standard_printer_jobs);
    disk.clear();
    for (const std::string& name : c.files) std::filesystem::remove(dir / name);
  }
  EXPECT_GT(disk.calls(Op::Write), 2) << "the reports did not reach the run's disk";
}

TEST_F(ReportDiskTest, TheStandardPrinterGetsTheWholeReportWhenTheFileCannotBeMade) {
  const std::vector<Film> films = {{.title = "Alpha", .tape = "0003", .counter = "00100"},
                                   {.title = "Bravo", .tape = "0001", .counter = "00200"}};
  add_films(films);
  disk.fail(Op::OpenForWrite, "list.txt", EROFS);
  set_up("2").to_file("list.txt");
  run_all([&] { reports::TTL_LST(*rt); });
  ASSERT_EQ(printer.inner.jobs().size(), 1u);
  EXPECT_EQ(printer.inner.jobs()[0].port, "PRN");
  std::string want = title_list::title_block() + title_list::heading("Title, Episode");
  for (const Film& f : films) want += title_list::detail(f);
  want += CR + title_list::page_end(58 - 4 * static_cast<int>(films.size()), "  1");
  EXPECT_EQ(printer.inner.jobs()[0].bytes, want);
}

}  // namespace
}  // namespace cinetrove::testing
