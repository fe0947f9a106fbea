// The disk: the operating system's answers for each operation the system
// relies on (a rename that never replaces, a claim that a second taker
// finds held, a name found in any letter case, appending only to what is
// there); the small files read whole (the help window texts and the
// settings) saying so when the disk cannot read them; and a printer device
// that fails part way through a job.
#include "host/disk.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "helpers/faulting_disk.h"
#include "helpers/runtime_fixture.h"
#include "helpers/screen_driver.h"
#include "host/help_text.h"
#include "host/printer.h"
#include "host/settings.h"

namespace cinetrove::testing {
namespace {

namespace fs = std::filesystem;
using host::Disk;

class SystemDiskTest : public ::testing::Test {
 protected:
  ~SystemDiskTest() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  void put(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::string out;
    EXPECT_EQ(disk.read_whole(path(name), &out), 0) << name;
    return out;
  }

  fs::path dir = fresh_temp_dir("disk");
  Disk& disk = host::system_disk();
};

TEST_F(SystemDiskTest, WritesCreateOrAppendAndAppendingNeedsAFile) {
  int error = 0;
  EXPECT_EQ(disk.open_for_write(path("list.txt"), Disk::Write::Append, &error), nullptr);
  EXPECT_EQ(error, ENOENT);
  put("list.txt", "an older, longer report");
  for (auto [how, bytes] :
       {std::pair{Disk::Write::Create, "title"}, {Disk::Write::Append, " body"}}) {
    auto file = disk.open_for_write(path("list.txt"), how, &error);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->write(bytes), 0);
    EXPECT_EQ(file->close(), 0);
    EXPECT_EQ(file->close(), 0) << "a second close does nothing";
  }
  EXPECT_EQ(read("list.txt"), "title body");
  EXPECT_EQ(disk.open_for_write(path("no-folder/x.txt"), Disk::Write::Create, &error), nullptr);
  EXPECT_EQ(error, ENOENT);
}

TEST_F(SystemDiskTest, RenamesRefuseOrReplaceAsAskedAndRemovalsSayWhatIsMissing) {
  put("a", "A");
  put("b", "B");
  EXPECT_EQ(disk.rename_no_replace(path("a"), path("b")), EEXIST);
  EXPECT_EQ(read("a"), "A");
  EXPECT_EQ(read("b"), "B");
  EXPECT_EQ(disk.rename_no_replace(path("a"), path("c")), 0);
  EXPECT_EQ(disk.rename_replacing(path("c"), path("b")), 0);
  EXPECT_EQ(read("b"), "A");
  EXPECT_FALSE(fs::exists(dir / "c"));
  EXPECT_EQ(disk.remove(path("b")), 0);
  EXPECT_EQ(disk.remove(path("b")), ENOENT);
  std::string out = "left over";
  EXPECT_EQ(disk.read_whole(path("b"), &out), ENOENT);
  EXPECT_EQ(out, "");
}

TEST_F(SystemDiskTest, NamesAreFoundWhateverTheirLetterCase) {
  put("Films.Txt", "x");
  const struct {
    const char* asked;
    std::string found;
  } cases[] = {
      {"Films.Txt", path("Films.Txt")},
      {"FILMS.TXT", path("Films.Txt")},
      {"films.txt", path("Films.Txt")},
      {"films.txt2", path("films.txt2")},  // none: the name as asked
  };
  for (const auto& c : cases)
    EXPECT_EQ(disk.find_any_case(dir.string(), c.asked), c.found) << c.asked;
}

TEST_F(SystemDiskTest, ASecondClaimFindsTheFileHeldUntilTheFirstGoes) {
  put("CINETRV.DAT", "x");
  std::unique_ptr<host::FileClaim> first, second;
  int error = 0;
  ASSERT_EQ(disk.claim(path("CINETRV.DAT"), false, &first, &error), Disk::Claim::kTaken);
  EXPECT_EQ(disk.claim(path("CINETRV.DAT"), false, &second, &error), Disk::Claim::kHeldElsewhere);
  EXPECT_EQ(second, nullptr);
  first.reset();
  EXPECT_EQ(disk.claim(path("CINETRV.DAT"), false, &second, &error), Disk::Claim::kTaken);

  // Making a new file refuses one that is there; claiming a missing one fails.
  std::unique_ptr<host::FileClaim> other;
  EXPECT_EQ(disk.claim(path("CINETRV.DAT"), true, &other, &error), Disk::Claim::kFailed);
  EXPECT_EQ(error, EEXIST);
  EXPECT_EQ(disk.claim(path("PEOPLE.DAT"), false, &other, &error), Disk::Claim::kFailed);
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(disk.claim(path("PEOPLE.DAT"), true, &other, &error), Disk::Claim::kTaken);
  EXPECT_TRUE(fs::exists(dir / "PEOPLE.DAT"));
}

struct UnreadableFiles : ::testing::Test, test::ScreenFixture {
  ~UnreadableFiles() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir = fresh_temp_dir("unreadable");
  FaultingDisk disk;
};

TEST_F(UnreadableFiles, TheHelpWindowSaysItsFileCannotBeRead) {
  const std::string path = (dir / "CINETRV.HLP").string();
  std::ofstream(path) << "@topic FilmTbl\nThe film list.\n";
  disk.fail(FaultingDisk::Op::Read, "CINETRV.HLP", EIO);
  EXPECT_EQ(host::HelpText::load(path, disk), std::nullopt);
  press(key::Esc);
  const host::HelpArea area{.row = 5, .col = 8, .rows = 15, .cols = 65, .scroll_col = 74};
  run([&] { host::show_help_topic(screen, path, "FilmTbl", area, disk); });
  EXPECT_EQ(text_at(5, 8, 35), "No help is available: the help file") << dump();
  EXPECT_EQ(text_at(6, 8, 29), "CINETRV.HLP cannot be read.  ") << dump();
  // The same file through the system's disk reads.
  EXPECT_NE(host::HelpText::load(path), std::nullopt);
}

TEST_F(UnreadableFiles, APrinterDeviceThatFailsPartWayPrintsOnlyInPart) {
  const std::string device = (dir / "lp0").string();
  const host::Settings s = host::Settings::parse("lpt1 = " + device + "\n");
  host::SystemPrinter printer(&s, "lp", disk);
  disk.fail(FaultingDisk::Op::Write, "lp0", EIO, 1);
  auto job = printer.start("LPT1");
  for (int i = 0; i < 4; ++i) job->write(std::string(50000, 'x'));  // several blocks
  const host::PrintOutcome o = job->finish();
  EXPECT_EQ(o.result, host::PrintOutcome::Result::Incomplete);
  EXPECT_EQ(o.reason, device + ": Input/output error");
  EXPECT_GT(fs::file_size(device), 0u);
  EXPECT_LT(fs::file_size(device), 200000u);
}

// The settings hold the owner identifier and are read straight into memory
// kept out of core dumps, not through the disk interface: an unreadable
// settings file is made here with a real directory in its place.
TEST_F(UnreadableFiles, SettingsThatCannotBeReadAreAnErrorNamingTheFile) {
  fs::create_directories(dir / "xdg" / "cinetrove" / "settings");
  std::ofstream(dir / "settings.default") << "owner = DEFAULT\n";
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", (dir / "xdg").c_str(), 1);
  std::string error;
  EXPECT_EQ(host::Settings::load(dir.string(), &error), std::nullopt);
  const std::string user = (dir / "xdg" / "cinetrove" / "settings").string();
  EXPECT_EQ(error.rfind("cannot read the settings file " + user, 0), 0u) << error;
  fs::remove(dir / "xdg" / "cinetrove" / "settings");
  EXPECT_NE(host::Settings::load(dir.string(), &error), std::nullopt) << error;
  if (old) {
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
}  // namespace cinetrove::testing
