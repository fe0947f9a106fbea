// The setup step, run as the program it is: it turns the delivered sources
// into the help pages file, the help window texts and the sort orders of a
// data directory that lacks them, never touches a file that is there, and
// leaves nothing half-written when a source is faulty.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/files.h"
#include "data/layouts.h"
#include "data/memory.h"
#include "helpers/runtime_fixture.h"
#include "host/help_text.h"
#include "host/records/record_file.h"
#include "setup/delivered_text.h"

namespace cinetrove::testing {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class SetupToolTest : public ::testing::Test {
 protected:
  SetupToolTest() : work(fresh_temp_dir("setup")), data(work / "data"), config(work / "config") {
    fs::create_directories(data);
    fs::create_directories(config / "cinetrove");
    std::ofstream(config / "cinetrove" / "settings") << "owner = " << kTestOwner << "\n";
  }
  ~SetupToolTest() override {
    std::error_code ec;
    fs::remove_all(work, ec);
  }

  // Runs the setup program on a delivered folder; its exit code.
  int setup(const fs::path& delivered) {
    const std::string cmd = "XDG_CONFIG_HOME='" + config.string() +
                            "' '" CINETROVE_BINARY_DIR "/cinetrove-setup' '" + delivered.string() +
                            "' '" + data.string() + "' >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  fs::path delivered() const { return fs::path(CINETROVE_SOURCE_DIR) / "delivered"; }
  // A copy of the delivered sources that the test may spoil.
  fs::path delivered_copy() {
    const fs::path copy = work / "delivered";
    fs::create_directories(copy);
    for (const char* f : {"help_pages.txt", "help_window.txt", "sorts.txt"}) {
      fs::copy_file(delivered() / f, copy / f, fs::copy_options::overwrite_existing);
    }
    return copy;
  }

  fs::path work, data, config;
};

TEST_F(SetupToolTest, WritesTheThreeFilesFromTheDeliveredSources) {
  ASSERT_EQ(setup(delivered()), 0);
  EXPECT_TRUE(fs::exists(data / "HELP.DAT"));
  EXPECT_TRUE(fs::exists(data / "SORTS.DAT"));
  EXPECT_TRUE(fs::exists(data / "CINETRV.HLP"));

  std::vector<std::string> errors;
  const auto pages = setup::parse_help_pages(read_all(delivered() / "help_pages.txt"), &errors);
  const auto topics = setup::parse_help_topics(read_all(delivered() / "help_window.txt"), &errors);
  const auto orders = setup::parse_sort_orders(read_all(delivered() / "sorts.txt"), &errors);
  ASSERT_TRUE(errors.empty());
  ASSERT_FALSE(pages.empty());

  // Every delivered page is found by its key, with its lines and colours.
  host::RecordStore store(data.string(), kTestOwner);
  data::Mem mem;
  data::Files files(store, mem);
  ASSERT_TRUE(files.help().open().good()) << files.help().last().text;
  EXPECT_EQ(files.help().records(), static_cast<std::int64_t>(pages.size()));
  for (const auto& p : pages) {
    SCOPED_TRACE(p.proc + "/" + p.label);
    files.SRH.clear();
    files.SRH.PROCNAME = p.proc;
    files.SRH.LABELNAME = p.label;
    ASSERT_TRUE(files.help().get(data::SRH_K_HELP).good());
    EXPECT_EQ(files.SRH.LINE1, *setup::to_code_page_437(p.lines[0]));
    EXPECT_EQ(files.SRH.LINE3, *setup::to_code_page_437(p.lines[2]));
    EXPECT_EQ(files.SRH.COLORFG.get(), p.fg);
    EXPECT_EQ(files.SRH.COLORBG.get(), p.bg);
    EXPECT_EQ(files.SRH.SELECT.view()[0], p.select);
  }
  ASSERT_TRUE(files.sorts().open().good());
  EXPECT_EQ(files.sorts().records(), static_cast<std::int64_t>(orders.size()));

  // The help window texts read back topic by topic.
  const auto hlp = host::HelpText::load((data / "CINETRV.HLP").string());
  ASSERT_TRUE(hlp.has_value());
  for (const auto& t : topics) {
    SCOPED_TRACE(t.topic);
    const auto lines = hlp->topic(t.topic);
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), t.lines.size());
    if (!t.lines.empty()) {
      EXPECT_EQ(lines->front(), *setup::to_code_page_437(t.lines.front()));
    }
  }
}

TEST_F(SetupToolTest, AFileThatIsThereIsNeverTouched) {
  ASSERT_EQ(setup(delivered()), 0);
  const std::string help_before = read_all(data / "HELP.DAT");
  std::ofstream(data / "CINETRV.HLP", std::ios::trunc) << "@topic MainMenu\nmy own text\n";
  fs::remove(data / "SORTS.DAT");
  // Another letter case is the same file.
  fs::rename(data / "HELP.DAT", data / "help.dat");

  ASSERT_EQ(setup(delivered()), 0);
  EXPECT_FALSE(fs::exists(data / "HELP.DAT"));
  EXPECT_EQ(read_all(data / "help.dat"), help_before);
  EXPECT_EQ(read_all(data / "CINETRV.HLP"), "@topic MainMenu\nmy own text\n");
  EXPECT_TRUE(fs::exists(data / "SORTS.DAT")) << "a missing one is written again";
}

TEST_F(SetupToolTest, AFaultySourceIsRefusedAndLeavesNoFileBehind) {
  const fs::path copy = delivered_copy();
  std::ofstream(copy / "help_pages.txt", std::ios::app) << "@page MainMenu\n";  // no label
  std::ofstream(copy / "sorts.txt", std::ios::app) << "NO DESCRIPTION\n";
  EXPECT_EQ(setup(copy), 1);
  EXPECT_FALSE(fs::exists(data / "HELP.DAT"));
  EXPECT_FALSE(fs::exists(data / "SORTS.DAT"));
  EXPECT_TRUE(fs::exists(data / "CINETRV.HLP")) << "the sound source is still written";
  for (const auto& e : fs::directory_iterator(data)) {
    EXPECT_EQ(e.path().filename(), "CINETRV.HLP") << "nothing else is left: " << e.path();
  }
}

TEST_F(SetupToolTest, WithoutAnOwnerIdentifierNothingIsWritten) {
  fs::remove(config / "cinetrove" / "settings");
  std::ofstream(config / "cinetrove" / "settings") << "owner = SHORT\n";
  EXPECT_EQ(setup(delivered()), 1);
  EXPECT_TRUE(fs::is_empty(data));
}

}  // namespace
}  // namespace cinetrove::testing
