// Running another program: the command split into the program and its
// arguments, programs found whatever the letter case of their names, the
// real runner on tiny child programs (each argument intact, SIGINT and
// SIGQUIT ignored here and at their defaults in the child, exit codes, a
// missing program), and RUNDOSPROG: the switching screen, the terminal
// handed over and the screen given back exactly, and the open files with
// their current records remembered and read back after the child changed
// them.
#include "system/run_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/layouts.h"
#include "helpers/runtime_fixture.h"
#include "host/program_runner.h"
#include "system/file_set.h"

namespace cinetrove::testing {
namespace {

namespace fs = std::filesystem;
using host::attr;
using host::Command;

void write_program(const fs::path& path, const std::string& body, bool executable = true) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  fs::permissions(path, executable ? fs::perms(0755) : fs::perms(0644));
}

std::string read_all(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SplitCommand, WordsAtBlanksWithDoubleQuotesGrouping) {
  struct Case {
    const char* line;
    Command want;
  };
  const std::vector<Case> cases = {
      {"PAGE #CON#.$$$", {"PAGE", {"#CON#.$$$"}}},
      {"PAGE", {"PAGE", {}}},
      {"PAGE   ", {"PAGE", {}}},
      {"  less   -S  report.txt  ", {"less", {"-S", "report.txt"}}},
      {"less -S -R", {"less", {"-S", "-R"}}},
      {"\"my viewer\" -x", {"my viewer", {"-x"}}},
      {"view --title=\"two words\" f", {"view", {"--title=two words", "f"}}},
      {"view \"\" f", {"view", {"", "f"}}},  // an empty word of its own
      {"view \"open to the end", {"view", {"open to the end"}}},
      {"/usr/bin/less x", {"/usr/bin/less", {"x"}}},
      {"", {"", {}}},
      {"   ", {"", {}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::split_command(c.line), c.want) << "\"" << c.line << "\"";
}

class FindProgramTest : public ::testing::Test {
 protected:
  FindProgramTest() : root(fresh_temp_dir("find")) {
    fs::create_directories(root / "bin1");
    fs::create_directories(root / "bin2");
    fs::create_directories(root / "self");
    write_program(root / "bin2" / "page", "");
    write_program(root / "bin1" / "Viewer", "");
    write_program(root / "bin1" / "notes", "", false);  // not executable
    write_program(root / "bin2" / "notes", "");
    write_program(root / "self" / "page", "");
    fs::create_directories(root / "bin1" / "tool");  // a directory, not a program
    write_program(root / "bin2" / "tool", "");
  }
  ~FindProgramTest() override { fs::remove_all(root); }
  std::string path() const { return (root / "bin1").string() + ":" + (root / "bin2").string(); }
  fs::path root;
};

TEST_F(FindProgramTest, NamesAreFoundWhateverTheirLetterCase) {
  struct Case {
    const char* name;
    bool with_self;
    std::optional<fs::path> want;
  };
  const std::vector<Case> cases = {
      {"PAGE", false, root / "bin2" / "page"},
      {"page", true, root / "self" / "page"},  // beside the program first
      {"Page.Exe", true, root / "self" / "page"},
      {"VIEWER", false, root / "bin1" / "Viewer"},
      {"notes", false, root / "bin2" / "notes"},  // the first one cannot run
      {"TOOL", false, root / "bin2" / "tool"},
      {"nothing", true, std::nullopt},
      {"", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got =
        host::find_program(c.name, path(), c.with_self ? (root / "self").string() : "");
    if (c.want) {
      ASSERT_TRUE(got.has_value());
      EXPECT_TRUE(fs::equivalent(*got, *c.want)) << *got;
    } else {
      EXPECT_FALSE(got.has_value()) << *got;
    }
  }
  // A name with a directory is looked for there only, its last part in
  // any letter case.
  const auto in_dir = host::find_program((root / "bin1" / "VIEWER").string(), "", "");
  ASSERT_TRUE(in_dir.has_value());
  EXPECT_TRUE(fs::equivalent(*in_dir, root / "bin1" / "Viewer"));
  EXPECT_FALSE(host::find_program((root / "bin1" / "page").string(), path(), "").has_value());
}

class SystemRunnerTest : public ::testing::Test {
 protected:
  SystemRunnerTest() : dir(fresh_temp_dir("run")) {}
  ~SystemRunnerTest() override { fs::remove_all(dir); }
  host::RunResult run(const std::string& body, std::vector<std::string> arguments = {}) {
    write_program(dir / "child", body);
    host::SystemProgramRunner runner;
    return runner.run({(dir / "CHILD").string(), std::move(arguments)});
  }
  fs::path out() const { return dir / "out"; }
  fs::path dir;
};

TEST_F(SystemRunnerTest, EachArgumentReachesTheChildIntact) {
  const std::string body = "printf '%s\\n' \"$#\" \"$@\" > '" + out().string() + "'";
  struct Case {
    std::vector<std::string> arguments;
    std::string want;
  };
  const std::vector<Case> cases = {
      {{"#CON#.$$$"}, "1\n#CON#.$$$\n"},
      {{"two words"}, "1\ntwo words\n"},
      {{"*.txt"}, "1\n*.txt\n"},
      {{"$HOME;ls"}, "1\n$HOME;ls\n"},
      {{"-S", "#CON#.$$$"}, "2\n-S\n#CON#.$$$\n"},
      {{}, "0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    const host::RunResult r = run(body, c.arguments);
    EXPECT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(read_all(out()), c.want);
  }
}

TEST_F(SystemRunnerTest, ExitCodesComeBack) {
  EXPECT_EQ(run("exit 3").exit_code, 3);
  EXPECT_EQ(run("exit 0").exit_code, 0);
  EXPECT_EQ(run("kill -TERM $$").exit_code, 128 + SIGTERM);
}

TEST_F(SystemRunnerTest, InterruptsAreIgnoredHereAndDefaultInTheChild) {
  struct sigaction before {};
  struct sigaction ign {};
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  // Even when this process ignored SIGINT already, the child starts with
  // the default.
  ASSERT_EQ(::sigaction(SIGINT, &ign, &before), 0);
  // The child looks at its own ignored signals, then interrupts its parent:
  // ignored while the child runs, so this test goes on.
  const std::string body = "grep SigIgn /proc/$$/status > '" + out().string() +
                           "'; kill -INT $PPID; kill -QUIT $PPID; exit 0";
  const host::RunResult r = run(body);
  EXPECT_TRUE(r.started);
  const std::string status = read_all(out());
  ASSERT_TRUE(status.starts_with("SigIgn:")) << status;
  const unsigned long long ignored = std::stoull(status.substr(7), nullptr, 16);
  EXPECT_EQ(ignored & ((1ull << (SIGINT - 1)) | (1ull << (SIGQUIT - 1))), 0u) << status;

  // Afterwards the dispositions are as they were before the run.
  struct sigaction now {};
  ::sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  ::sigaction(SIGINT, &before, nullptr);
  ::sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, before.sa_handler);
  struct sigaction quit {};
  ::sigaction(SIGQUIT, nullptr, &quit);
  EXPECT_NE(quit.sa_handler, SIG_IGN);
}

TEST_F(SystemRunnerTest, AMissingProgramDoesNotStart) {
  host::SystemProgramRunner runner;
  const host::RunResult r = runner.run({(dir / "no-such-program").string(), {"x"}});
  EXPECT_FALSE(r.started);
  EXPECT_FALSE(r.error.empty());
  // A file that is not executable does not start either.
  write_program(dir / "plain", "", false);
  EXPECT_FALSE(runner.run({(dir / "plain").string(), {}}).started);
}

// ---- RUNDOSPROG ------------------------------------------------------------

class RunProgramTest : public RuntimeFixture {
 protected:
  static constexpr std::uint8_t kUnder = attr(7, 1);

  RunProgramTest() {
    rebuild_runtime(Services{doubles.printer, runner, doubles.free_memory, doubles.settings});
    system::C_FILMGR(*rt, 0, 0);
    for (int r = 1; r <= host::kRows; ++r)
      screen.put(r, 1, std::string(80, static_cast<char>('a' + r)), kUnder);
    screen.put(5, 10, "a report is shown", attr(14, 4));
    screen.set_cursor(7, 12);
    screen.refresh();
  }

  // An activation of a report with the film file open (three films, the
  // buffer on the second) and SORTS open (the buffer on its third record).
  std::string open_report_files() {
    const std::string id = system::CFM_INIT(*rt, "TTL_LST");
    system::CFM_CHECK(*rt, rt->files.films(), "CINETRV", id, "TTL_LST");
    system::CFM_CHECK(*rt, rt->files.sorts(), "SORTS", id, "TTL_LST");
    for (const char* t : {"Alien", "Brazil", "Casablanca"}) {
      rt->files.FLM.clear();
      rt->files.FLM.MAIN_TITLE = t;
      EXPECT_TRUE(rt->files.films().add().good());
    }
    for (const char* d : {"One", "Two", "Three"}) {
      rt->files.SOR.clear();
      rt->files.SOR.DESCRIPTION = d;
      EXPECT_TRUE(rt->files.sorts().add().good());
    }
    EXPECT_TRUE(rt->files.films().get_no(2).good());
    EXPECT_TRUE(rt->files.sorts().get_no(3).good());
    return id;
  }

  host::RecordingProgramRunner runner;
};

TEST_F(RunProgramTest, TheCommandGoesToTheRunnerAsProgramAndArgument) {
  EXPECT_TRUE(system::RUNDOSPROG(*rt, "PAGE #CON#.$$$"));
  EXPECT_TRUE(system::RUNDOSPROG(*rt, "less report.txt", "SWAP"));
  const std::vector<Command> want = {{"PAGE", {"#CON#.$$$"}}, {"less", {"report.txt"}}};
  EXPECT_EQ(runner.commands(), want);
}

TEST_F(RunProgramTest, SwitchingScreenWhileTheProgramRuns) {
  host::Grid during;
  host::Cursor cursor;
  int suspends = -1, resumes = -1;
  runner.set_action([&](const Command&) {
    during = screen.grid();
    cursor = screen.cursor();
    suspends = term.suspends();
    resumes = term.resumes();
    return host::RunResult{true, 0, {}};
  });
  const host::Grid before = screen.grid();
  ASSERT_TRUE(system::RUNDOSPROG(*rt, "PAGE #CON#.$$$"));

  // Row 22: alternating upper and lower half blocks in bright white on
  // green, broken at columns 31-50 by "Switching programs", blinking
  // yellow on green.
  for (int c = 1; c <= 80; ++c) {
    SCOPED_TRACE(c);
    if (c >= 31 && c <= 50) {
      EXPECT_EQ(during.at(22, c).attr, attr(14, 2) | host::kBlink);
    } else {
      EXPECT_EQ(during.at(22, c).ch, c % 2 == 1 ? 0xDF : 0xDC);
      EXPECT_EQ(during.at(22, c).attr, attr(15, 2));
    }
  }
  EXPECT_EQ(during.text(22, 31, 20), " Switching programs ");
  // Everything else stays as it was.
  for (int r = 1; r <= 25; ++r) {
    if (r == 22) continue;
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(during.at(r, c), before.at(r, c)) << r << "," << c;
  }
  // The terminal was handed over with the cursor at row 25, column 1.
  EXPECT_EQ(suspends, 1);
  EXPECT_EQ(resumes, 0);
  EXPECT_EQ(cursor.row, 25);
  EXPECT_EQ(cursor.col, 1);
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(std::string(rt->MEM.PROCKIND.trimmed()), "RunProc");

  // Taken back, and the screen is exactly as before: the grid, what the
  // terminal shows, and the cursor.
  EXPECT_EQ(term.resumes(), 1);
  EXPECT_TRUE(screen.grid() == before);
  EXPECT_TRUE(term.grid() == before);
  EXPECT_EQ(screen.cursor().row, 7);
  EXPECT_EQ(screen.cursor().col, 12);
  EXPECT_EQ(screen.depth(), 0);
}

TEST_F(RunProgramTest, OpenFilesAndTheirRecordsAreReadBackAfterTheProgramChangedThem) {
  const std::string id = open_report_files();
  std::vector<system::CfmSave> saved;
  std::size_t uses_during = 99;
  runner.set_action([&](const Command&) {
    saved = rt->cfm.T_CFM_Save;
    uses_during = rt->cfm.T_CFM_Use.size();
    // The other program changes the remembered film and leaves the
    // buffers elsewhere.
    auto& films = rt->files.films();
    EXPECT_TRUE(films.get_no(2).good());
    rt->files.FLM.MAIN_TITLE = "Brazil, changed";
    EXPECT_TRUE(films.put().good());
    EXPECT_TRUE(films.get_no(3).good());
    EXPECT_TRUE(rt->files.sorts().get_no(1).good());
    return host::RunResult{true, 0, {}};
  });
  ASSERT_TRUE(system::RUNDOSPROG(*rt, "PAGE #CON#.$$$"));

  // Remembered: who used which file and the current record numbers; the
  // uses were emptied while the program ran.
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].PROCNAME, "TTL_LST");
  EXPECT_EQ(saved[0].ID, id);
  EXPECT_EQ(saved[0].NUMBER, 1);
  EXPECT_EQ(saved[0].POINTER, 2);
  EXPECT_EQ(saved[1].NUMBER, 2);
  EXPECT_EQ(saved[1].POINTER, 3);
  EXPECT_EQ(uses_during, 0u);

  // Read back by record number, with what the program wrote.
  EXPECT_EQ(rt->files.FLM.MAIN_TITLE.trimmed(), "Brazil, changed");
  EXPECT_EQ(rt->files.films().pointer(), 2);
  EXPECT_EQ(rt->files.SOR.DESCRIPTION.trimmed(), "Three");
  EXPECT_TRUE(rt->cfm.T_CFM_Save.empty());
  // The files were still open, so no use is recorded anew: they stay open
  // after the report leaves.
  EXPECT_TRUE(rt->cfm.T_CFM_Use.empty());
  system::CFM_EXIT(*rt, "TTL_LST", id);
  EXPECT_TRUE(rt->files.films().is_open());
  EXPECT_TRUE(rt->files.sorts().is_open());
}

TEST_F(RunProgramTest, AFileClosedMeanwhileIsOpenedAgainWithItsUse) {
  const std::string id = open_report_files();
  runner.set_action([&](const Command&) {
    rt->files.films().close();
    return host::RunResult{true, 0, {}};
  });
  ASSERT_TRUE(system::RUNDOSPROG(*rt, "PAGE X"));
  EXPECT_TRUE(rt->files.films().is_open());
  EXPECT_EQ(rt->files.FLM.MAIN_TITLE.trimmed(), "Brazil");
  ASSERT_EQ(rt->cfm.T_CFM_Use.size(), 1u);
  EXPECT_EQ(rt->cfm.T_CFM_Use[0].PROCNAME, "TTL_LST");
  EXPECT_EQ(rt->cfm.T_CFM_Use[0].ID, id);
  EXPECT_EQ(rt->cfm.T_CFM_Use[0].FILENAME, "CINETRV");
  system::CFM_EXIT(*rt, "TTL_LST", id);
  EXPECT_FALSE(rt->files.films().is_open());
}

TEST_F(RunProgramTest, AProgramThatCannotStartShowsNothingAndWorkGoesOn) {
  open_report_files();
  runner.set_action([](const Command&) { return host::RunResult{false, 0, "not found"}; });
  const host::Grid before = screen.grid();
  EXPECT_FALSE(system::RUNDOSPROG(*rt, "NOPAGE #CON#.$$$"));
  EXPECT_TRUE(screen.grid() == before);
  EXPECT_EQ(term.suspends(), 1);
  EXPECT_EQ(term.resumes(), 1);
  EXPECT_EQ(rt->files.FLM.MAIN_TITLE.trimmed(), "Brazil");
  EXPECT_TRUE(rt->cfm.T_CFM_Save.empty());
}

TEST_F(RunProgramTest, TheRealRunnerStartsAChildFoundWhateverItsCase) {
  host::SystemProgramRunner real;
  rebuild_runtime(Services{doubles.printer, real, doubles.free_memory, doubles.settings});
  system::C_FILMGR(*rt, 0, 0);
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  const fs::path out = dir / "argument";
  write_program(bin / "show-arg", "printf '%s' \"$1\" > '" + out.string() + "'");
  const host::Grid before = screen.grid();
  EXPECT_TRUE(system::RUNDOSPROG(*rt, (bin / "SHOW-ARG").string() + " #CON#.$$$"));
  EXPECT_EQ(read_all(out), "#CON#.$$$");
  EXPECT_TRUE(screen.grid() == before);
  EXPECT_FALSE(system::RUNDOSPROG(*rt, (bin / "NO-SUCH").string() + " #CON#.$$$"));
  EXPECT_TRUE(screen.grid() == before);
}

}  // namespace
}  // namespace cinetrove::testing
