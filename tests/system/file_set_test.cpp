// The file-set manager: instance numbers, the file table, opening files
// with creation and key rebuilding, the use records that decide which
// activation closes a file, and the stop box for what cannot go on.
#include "system/file_set.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/codes_record.h"
#include "data/layouts.h"
#include "helpers/shell_fixture.h"
#include "host/records/record_file_fixture.h"
#include "host/stop_box.h"

namespace cinetrove::testing {
namespace {

std::string read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using system::C_FILMGR;
using system::CFM_CHECK;
using system::CFM_EXIT;
using system::CFM_INIT;

class FileSetTest : public ShellFixture {
 protected:
  FileSetTest() {
    screen.key_map(key::F7, key::Cancel);
    C_FILMGR(R(), 0, 0);
  }

  system::FileSetTables& cfm() { return R().cfm; }
  host::RecordFile& films() { return R().files.films(); }
  host::RecordFile& people() { return R().files.people(); }
  host::RecordFile& codes() { return R().files.codes(); }
  host::RecordFile& config() { return R().files.config(); }

  // The use records, as "PROC/ID/FILE".
  std::vector<std::string> uses() {
    std::vector<std::string> out;
    for (const auto& u : cfm().T_CFM_Use) out.push_back(u.PROCNAME + "/" + u.ID + "/" + u.FILENAME);
    return out;
  }
  std::vector<std::string> procs() {
    std::vector<std::string> out;
    for (const auto& p : cfm().T_CFM_Proc) out.push_back(p.NAME + "/" + p.ID);
    return out;
  }
  const system::CfmFile* file_entry(std::string_view name) {
    for (const auto& f : cfm().T_CFM_File) {
      if (f.NAME == name) return &f;
    }
    return nullptr;
  }
  // The stop box's message row, trimmed.
  std::string stop_message() {
    std::string s = text_at(13, 17, 48);
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  bool stop_box_up() { return text_at(10, 16, 50).find("Program Stop") != std::string::npos; }
};

using Strings = std::vector<std::string>;

// ---- instance numbers ---------------------------------------------------------

TEST_F(FileSetTest, InstanceNumbersCountPerUpperCasedNameAndReuseFreedOnes) {
  cfm().T_CFM_Proc.clear();
  EXPECT_EQ(CFM_INIT(R(), "FilmTbl"), "1");
  EXPECT_EQ(CFM_INIT(R(), "FILMTBL"), "2");
  EXPECT_EQ(CFM_INIT(R(), "FilmUpd"), "1");
  EXPECT_EQ(CFM_INIT(R(), "filmtbl"), "3");
  EXPECT_EQ(procs(), (Strings{"FILMTBL/1", "FILMTBL/2", "FILMUPD/1", "FILMTBL/3"}));
  // SEQ is the number of entries the table held when the entry was added.
  for (std::size_t i = 0; i < cfm().T_CFM_Proc.size(); ++i) {
    EXPECT_EQ(cfm().T_CFM_Proc[i].SEQ, static_cast<int>(i));
  }
  CFM_EXIT(R(), "FilmTbl", "2");
  EXPECT_EQ(procs(), (Strings{"FILMTBL/1", "FILMUPD/1", "FILMTBL/3"}));
  EXPECT_EQ(CFM_INIT(R(), "FilmTbl"), "2") << "a freed number is taken again";
  EXPECT_EQ(CFM_INIT(R(), "FilmTbl"), "4");
}

TEST_F(FileSetTest, After99ActivationsOfOneNameTheNumberIsZeroAndNothingIsAdded) {
  cfm().T_CFM_Proc.clear();
  for (int i = 1; i <= 99; ++i) ASSERT_EQ(CFM_INIT(R(), "Sorter"), std::to_string(i));
  EXPECT_EQ(CFM_INIT(R(), "Sorter"), "0");
  EXPECT_EQ(CFM_INIT(R(), "SORTER"), "0");
  EXPECT_EQ(cfm().T_CFM_Proc.size(), 99u);
  EXPECT_EQ(CFM_INIT(R(), "PeoLU"), "1") << "another name has its own numbers";

  // Uses are then recorded under instance 0, and its exit releases them.
  CFM_CHECK(R(), people(), "People", "0", "Sorter");
  EXPECT_EQ(uses(), (Strings{"SORTER/0/PEOPLE"}));
  EXPECT_TRUE(people().is_open());
}

// ---- the file table -------------------------------------------------------------

TEST_F(FileSetTest, RegisteringPutsTheSixFilesInTheTableByNameAllCreatable) {
  ASSERT_EQ(cfm().T_CFM_File.size(), 6u);
  const std::vector<std::pair<std::string, int>> want = {
      {"CINETRV", 1}, {"CODES", 5}, {"CONFIG", 4}, {"PEOPLE", 3}, {"SORTS", 2}, {"SRC_HELP", 6}};
  for (std::size_t i = 0; i < want.size(); ++i) {
    const auto& f = cfm().T_CFM_File[i];
    EXPECT_EQ(f.NAME, want[i].first);
    EXPECT_EQ(f.NUMBER, want[i].second) << f.NAME;
    EXPECT_EQ(f.CREATE, 1) << f.NAME;
    EXPECT_EQ(f.OPENED, 0) << f.NAME;
  }
  EXPECT_EQ(procs(), (Strings{"C_FILMGR/1"}));
  EXPECT_EQ(R().MEM.PROCNAME, "C_FilMgr");
  EXPECT_EQ(R().MEM.PROCKIND, "Internal");
  // Nothing is opened by registering.
  for (int n = 1; n <= 6; ++n) EXPECT_FALSE(R().file_by_number(n).is_open()) << n;
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(FileSetTest, SetFileTakesTheSignOfTheNumberAsTheCreationMark) {
  cfm().T_CFM_File.clear();
  system::CFM_SETFILE(R(), codes(), "Codes", 5);
  system::CFM_SETFILE(R(), people(), "People", -3);
  ASSERT_EQ(cfm().T_CFM_File.size(), 2u);
  EXPECT_EQ(cfm().T_CFM_File[0].NAME, "CODES");
  EXPECT_EQ(cfm().T_CFM_File[0].NUMBER, 5);
  EXPECT_EQ(cfm().T_CFM_File[0].CREATE, 0);
  EXPECT_EQ(cfm().T_CFM_File[1].NAME, "PEOPLE");
  EXPECT_EQ(cfm().T_CFM_File[1].NUMBER, 3);
  EXPECT_EQ(cfm().T_CFM_File[1].CREATE, 1);
}

// ---- opening ------------------------------------------------------------------------

TEST_F(FileSetTest, AMissingFileIsCreatedOpenAndItsUseRecorded) {
  const std::string id = CFM_INIT(R(), "CODETBL");
  CFM_CHECK(R(), codes(), "Codes", id, "CodeTbl");
  EXPECT_TRUE(exists("CODES.DAT"));
  EXPECT_TRUE(codes().is_open());
  EXPECT_EQ(codes().records(), 0);
  EXPECT_EQ(uses(), (Strings{"CODETBL/1/CODES"}));
  EXPECT_EQ(file_entry("CODES")->OPENED, 1);
  EXPECT_EQ(file_entry("PEOPLE")->OPENED, 0);
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(screen.depth(), 0) << "no message";

  CFM_EXIT(R(), "CodeTbl", id);
  EXPECT_FALSE(codes().is_open());
  EXPECT_TRUE(uses().empty());
  // OPENED stays set once the file has been checked.
  EXPECT_EQ(file_entry("CODES")->OPENED, 1);
}

TEST_F(FileSetTest, AMissingFileThatMayNotBeCreatedStaysClosedWithoutAUse) {
  cfm().T_CFM_File.clear();
  system::CFM_SETFILE(R(), codes(), "Codes", 5);
  CFM_CHECK(R(), codes(), "Codes", "1", "CodeTbl");
  EXPECT_FALSE(exists("CODES.DAT"));
  EXPECT_FALSE(codes().is_open());
  EXPECT_TRUE(uses().empty());
  EXPECT_EQ(screen.depth(), 0);
}

TEST_F(FileSetTest, AFileNameBeginningWithXXIsPassedOver) {
  CFM_CHECK(R(), codes(), "xxCodes", "1", "CodeTbl");
  EXPECT_FALSE(exists("CODES.DAT"));
  EXPECT_FALSE(codes().is_open());
  EXPECT_TRUE(uses().empty());
}

TEST_F(FileSetTest, AFileAlreadyOpenRecordsNoUseAndStaysOpenForTheActivationThatOpenedIt) {
  // A table opens the film file; the form it calls finds it open.
  const std::string table = CFM_INIT(R(), "FilmTbl");
  CFM_CHECK(R(), films(), "Cinetrv", table, "FilmTbl");
  const std::string form = CFM_INIT(R(), "FilmUpd");
  CFM_CHECK(R(), films(), "Cinetrv", form, "FilmUpd");
  EXPECT_EQ(uses(), (Strings{"FILMTBL/1/CINETRV"}));

  CFM_EXIT(R(), "FilmUpd", form);
  EXPECT_TRUE(films().is_open()) << "the form leaves the file open for the table";
  // The table checks its files again after the form returns: still its own.
  CFM_CHECK(R(), films(), "Cinetrv", table, "FilmTbl");
  EXPECT_EQ(uses(), (Strings{"FILMTBL/1/CINETRV"}));

  CFM_EXIT(R(), "FilmTbl", table);
  EXPECT_FALSE(films().is_open());
  EXPECT_TRUE(uses().empty());
  EXPECT_EQ(procs(), (Strings{"C_FILMGR/1"}));
}

TEST_F(FileSetTest, LeavingClosesTheFilesOfThatActivationAndOfDeeperOnesOnly) {
  // A procedure that called itself: instance 1 opened PEOPLE, instance 2
  // CODES, instance 3 CONFIG; another procedure opened the film file.
  CFM_INIT(R(), "PeoLU");
  CFM_INIT(R(), "PeoLU");
  CFM_INIT(R(), "PeoLU");
  CFM_INIT(R(), "FilmTbl");
  CFM_CHECK(R(), people(), "People", "1", "PeoLU");
  CFM_CHECK(R(), films(), "Cinetrv", "1", "FilmTbl");
  CFM_CHECK(R(), codes(), "Codes", "2", "PeoLU");
  CFM_CHECK(R(), config(), "Config", "3", "PeoLU");

  CFM_EXIT(R(), "peolu", "2");
  EXPECT_TRUE(people().is_open());
  EXPECT_TRUE(films().is_open());
  EXPECT_FALSE(codes().is_open());
  EXPECT_FALSE(config().is_open());
  EXPECT_EQ(uses(), (Strings{"FILMTBL/1/CINETRV", "PEOLU/1/PEOPLE"}));
  EXPECT_EQ(procs(), (Strings{"C_FILMGR/1", "PEOLU/1", "PEOLU/3", "FILMTBL/1"}));
  EXPECT_EQ(screen.depth(), 0);
}

TEST_F(FileSetTest, AUseOfAnUnregisteredFileIsReportedAndDropped) {
  CFM_INIT(R(), "Sorter");
  cfm().T_CFM_Use.push_back({"SORTER", "1", "OLDFILMS"});
  keys({key::Enter});
  EXPECT_EQ(run([&] { CFM_EXIT(R(), "Sorter", "1"); }), Ended::Returned);
  EXPECT_TRUE(uses().empty());
  EXPECT_EQ(procs(), (Strings{"C_FILMGR/1"}));

  // The box said so: run it again without the key to look at it.
  CFM_INIT(R(), "Sorter");
  cfm().T_CFM_Use.push_back({"SORTER", "1", "OLDFILMS"});
  EXPECT_EQ(run([&] { CFM_EXIT(R(), "Sorter", "1"); }), Ended::OutOfKeys);
  EXPECT_EQ(stop_message(), "T_CFM_Exit: File Missing in T_CFM_File");
}

TEST_F(FileSetTest, LeavingAnActivationThatIsNotThereIsReported) {
  EXPECT_EQ(run([&] { CFM_EXIT(R(), "FilmTbl", "4"); }), Ended::OutOfKeys);
  EXPECT_EQ(stop_message(), "T_CFM_Exit: Proc Missing in T_CFM_Proc");
  screen.close();
  keys({key::Enter});
  EXPECT_EQ(run([&] { CFM_EXIT(R(), "FilmTbl", "4"); }), Ended::Returned);
  EXPECT_EQ(procs(), (Strings{"C_FILMGR/1"}));
}

TEST_F(FileSetTest, CloseActionClosesOneFileAndIgnoresAClosedOneOrABadNumber) {
  CFM_CHECK(R(), codes(), "Codes", "1", "CodeTbl");
  CFM_CHECK(R(), people(), "People", "1", "PeoLU");
  C_FILMGR(R(), 3, 5);
  EXPECT_FALSE(codes().is_open());
  EXPECT_TRUE(people().is_open());
  C_FILMGR(R(), 3, 5);  // already closed: no message
  C_FILMGR(R(), 3, 7);
  C_FILMGR(R(), 3, -1);
  EXPECT_TRUE(people().is_open());
  EXPECT_EQ(screen.depth(), 0);
}

// ---- open errors --------------------------------------------------------------------

TEST_F(FileSetTest, AnOpenErrorShowsTheStopBoxWithTheDiskNameAndTheText) {
  std::ofstream(dir / "CONFIG.DAT") << "this is a text file, not a record file\n";
  const std::string id = CFM_INIT(R(), "MainMenu");
  EXPECT_EQ(run([&] { CFM_CHECK(R(), config(), "Config", id, "MainMenu"); }), Ended::OutOfKeys);
  ASSERT_TRUE(stop_box_up()) << dump();
  const std::string msg = stop_message();
  EXPECT_EQ(msg.rfind("CONFIG.DAT: ", 0), 0u) << msg;
  EXPECT_GT(msg.size(), std::string("CONFIG.DAT: ").size()) << "the error text follows";
  EXPECT_TRUE(uses().empty());
}

// A catalogue on a disk that is not mounted: the link is not replaced by
// an empty file, and the stop box gives the whole text over its rows.
TEST_F(FileSetTest, AFileLinkedToSomethingMissingStopsNamingTheTargetAndIsNotCreated) {
  std::filesystem::create_directory(dir / "media");
  const std::string target = (dir / "media" / "CINETRV.DAT").string();
  ASSERT_EQ(::symlink(target.c_str(), (dir / "CINETRV.DAT").c_str()), 0);
  const std::string id = CFM_INIT(R(), "FilmTbl");
  EXPECT_EQ(run([&] { CFM_CHECK(R(), films(), "Cinetrv", id, "FilmTbl"); }), Ended::OutOfKeys);
  ASSERT_TRUE(stop_box_up()) << dump();
  std::string shown;
  for (int row = 11; row <= 13; ++row) shown += text_at(row, 17, 48);
  shown.erase(std::remove(shown.begin(), shown.end(), ' '), shown.end());
  std::string want = "CINETRV.DAT: links to " + target + ", which is missing: is its disk mounted?";
  want.erase(std::remove(want.begin(), want.end(), ' '), want.end());
  EXPECT_EQ(shown, want) << dump();
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "CINETRV.DAT"));
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_TRUE(uses().empty());
}

// A journal of another catalogue beside the film file (a backup put back
// after a crash): the file stays as it was, and the user is told where the
// journal went (the message waits for a key) before the procedure goes on
// with the file.
TEST_F(FileSetTest, AStrayJournalSetAsideIsToldAndTheFileIsUsed) {
  auto make_films = [&](int n, const std::string& title) {
    ASSERT_TRUE(films().create().good());
    for (int i = 0; i < n; ++i) {
      R().files.FLM.clear();
      R().files.FLM.MAIN_TITLE = title + std::to_string(i);
      ASSERT_TRUE(films().add().good()) << films().last().text;
    }
    films().close();
  };
  make_films(300, "Theirs ");
  const std::string theirs = read_bytes(dir / "CINETRV.DAT");
  std::filesystem::remove(dir / "CINETRV.DAT");
  make_films(200, "Mine ");
  const std::string mine = read_bytes(dir / "CINETRV.DAT");
  const host::testing::Interrupted crash = host::testing::interrupted_change(theirs, kTestOwner);
  ASSERT_FALSE(crash.journal.empty());
  std::ofstream(dir / "CINETRV.DAT-journal", std::ios::binary) << crash.journal;

  const std::string id = CFM_INIT(R(), "FilmTbl");
  EXPECT_EQ(run([&] { CFM_CHECK(R(), films(), "Cinetrv", id, "FilmTbl"); }), Ended::OutOfKeys);
  EXPECT_NE(text_at(13, 9, 64).find("Stray journal of CINETRV.DAT set aside as CINETRV.DAT-stray"),
            std::string::npos)
      << dump();
  while (screen.depth() > 0) screen.close();
  EXPECT_TRUE(films().is_open());
  EXPECT_EQ(films().records(), 200);
  EXPECT_TRUE(exists("CINETRV.DAT-stray"));
  films().close();
  EXPECT_EQ(read_bytes(dir / "CINETRV.DAT"), mine);
}

TEST_F(FileSetTest, EnterShowsTheOpenErrorAgainAndEscEndsTheProgram) {
  std::ofstream(dir / "CONFIG.DAT") << "not a record file\n";
  keys({key::Enter, key::Enter});
  EXPECT_EQ(run([&] { CFM_CHECK(R(), config(), "Config", "1", "MainMenu"); }), Ended::OutOfKeys);
  EXPECT_TRUE(stop_box_up()) << "Enter does not let the procedure go on\n" << dump();

  for (int k : {key::Esc, key::F7, key::CtrlQ}) {
    SCOPED_TRACE(k);
    while (screen.depth() > 0) screen.close();
    keys({key::Enter, k});
    EXPECT_EQ(run([&] { CFM_CHECK(R(), config(), "Config", "1", "MainMenu"); }), Ended::ProgramEnd);
    EXPECT_EQ(exit_code, host::kStopBoxExit);
  }
  // The file is left as it was.
  std::ifstream in(dir / "CONFIG.DAT");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "not a record file");
}

// ---- damaged keys ---------------------------------------------------------------------

// Makes CODES.DAT with two records under a key defined otherwise than the
// codes file's own: to the file's layout that key is damaged.
void make_codes_with_foreign_key(host::RecordStore& store) {
  host::FileLayout layout = data::codes_layout();
  ASSERT_FALSE(layout.keys.empty());
  layout.keys[0].unique = !layout.keys[0].unique;
  std::vector<char> rec(layout.record_size, ' ');
  host::RecordFile f(store, layout, rec);
  ASSERT_TRUE(f.create().good()) << f.last().text;
  for (char c : {'A', 'B'}) {
    std::fill(rec.begin(), rec.end(), ' ');
    rec[0] = 'C';
    rec[1] = c;
    ASSERT_TRUE(f.add().good()) << f.last().text;
  }
  f.close();
}

TEST_F(FileSetTest, DamagedKeysAreRebuiltWithTheMessageOnRow25WhileItRuns) {
  make_codes_with_foreign_key(store);
  {
    data::CodRecord probe;
    host::RecordFile f(store, data::codes_layout(), probe.record());
    ASSERT_EQ(f.open().code, host::err::kRebuildKeys)
        << "the test needs a file whose keys must be rebuilt";
    f.close();
  }
  screen.put(25, 1, std::string(80, '='), attr(7, 0));
  const host::Grid before = screen.grid();

  std::string during;
  std::vector<std::uint8_t> colours;
  store.set_fault_hook([&](std::string_view op, std::string_view) {
    if (op == "build") {
      during = screen.grid().text(25);
      for (int c = 1; c <= 80; ++c) colours.push_back(screen.grid().at(25, c).attr);
    }
    return host::Status::ok();
  });
  // As the Utilities menu leaves it before calling a procedure whose window
  // opens at the cursor.
  screen.put(3, 29, "");
  screen.hide_cursor();
  const std::string id = CFM_INIT(R(), "CodeTbl");
  ASSERT_EQ(run([&] { CFM_CHECK(R(), codes(), "codes", id, "CodeTbl"); }), Ended::Returned)
      << dump();
  EXPECT_EQ(screen.cursor().row, 3);
  EXPECT_EQ(screen.cursor().col, 29);
  EXPECT_FALSE(screen.cursor().visible);

  const std::string text = "Rebuilding Key Files For CODES";
  std::string want(80, ' ');
  want.replace((80 - text.size()) / 2, text.size(), text);
  EXPECT_EQ(during, want);
  ASSERT_EQ(colours.size(), 80u);
  const auto col = want.find('R');
  for (std::size_t c = col; c < col + text.size(); ++c) EXPECT_EQ(colours[c], attr(14, 4)) << c;
  // Afterwards row 25 is as it was, the file is open with its records, and
  // the use is recorded.
  EXPECT_TRUE(screen.grid() == before) << dump();
  EXPECT_EQ(screen.depth(), 0);
  EXPECT_EQ(screen.colour(), attr(7, 0));
  EXPECT_TRUE(codes().is_open());
  EXPECT_EQ(codes().records(), 2);
  EXPECT_EQ(uses(), (Strings{"CODETBL/1/CODES"}));
  CFM_EXIT(R(), "CodeTbl", id);
  EXPECT_EQ(codes().open().code, host::err::kNone) << "the keys are sound again";
  codes().close();
}

TEST_F(FileSetTest, ARebuildThatFailsStopsWithTheDiskNameAndTheText) {
  make_codes_with_foreign_key(store);
  store.set_fault_hook([](std::string_view op, std::string_view) {
    return op == "build" ? host::Status{host::err::kOther, "disk full"} : host::Status::ok();
  });
  keys({key::Enter});
  ASSERT_EQ(run([&] { CFM_CHECK(R(), codes(), "Codes", "1", "CodeTbl"); }), Ended::OutOfKeys);
  EXPECT_EQ(stop_message(), "CODES.DAT: disk full");
  EXPECT_TRUE(uses().empty());
}

TEST_F(FileSetTest, ACreateThatFailsStopsWithTheDiskNameAndTheText) {
  store.set_fault_hook([](std::string_view op, std::string_view) {
    return op == "create" ? host::Status{host::err::kOther, "disk full"} : host::Status::ok();
  });
  ASSERT_EQ(run([&] { CFM_CHECK(R(), people(), "People", "1", "PeoLU"); }), Ended::OutOfKeys);
  EXPECT_EQ(stop_message(), "PEOPLE.DAT: disk full");
  EXPECT_TRUE(uses().empty());
}

// ---- remembering and reopening around another program ---------------------------

TEST_F(FileSetTest, RememberedPositionsAreReadBackAndAClosedFileIsReopened) {
  const std::string id = CFM_INIT(R(), "PeoLU");
  CFM_CHECK(R(), people(), "People", id, "PeoLU");
  auto& PEO = R().files.PEO;
  for (const char* name : {"Alan Rickman", "Bette Davis", "Cary Grant"}) {
    PEO.clear();
    PEO.NAMES = name;
    ASSERT_TRUE(people().add().good());
  }
  ASSERT_TRUE(people().get_no(2).good());
  // Remember the current record of the file ...
  cfm().T_CFM_Save.push_back({"PEOLU", id, 3, 0});
  cfm().save_current = 0;
  C_FILMGR(R(), 2, 3);
  EXPECT_EQ(cfm().T_CFM_Save[0].POINTER, 2);

  // ... and read it back while the file is still open: no new use.
  ASSERT_TRUE(people().get_no(3).good());
  C_FILMGR(R(), 1, 3);
  EXPECT_EQ(PEO.NAMES, "Bette Davis");
  EXPECT_EQ(uses(), (Strings{"PEOLU/1/PEOPLE"}));

  // A file that was closed meanwhile is opened again, its use recorded
  // under the remembered activation.
  CFM_EXIT(R(), "PeoLU", id);
  cfm().T_CFM_Proc.push_back({"PEOLU", id, 1});
  PEO.clear();
  C_FILMGR(R(), 1, 3);
  EXPECT_TRUE(people().is_open());
  EXPECT_EQ(PEO.NAMES, "Bette Davis");
  EXPECT_EQ(uses(), (Strings{"PEOLU/1/PEOPLE"}));
  EXPECT_EQ(R().MEM.PROCNAME, "C_FilMgr");
}

}  // namespace
}  // namespace cinetrove::testing
