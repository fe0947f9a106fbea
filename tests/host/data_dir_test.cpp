/*
 * Checks prepare_data_dir on the real file system: it takes an optional path and gives back the
 * directory to use, or nothing with the reason in the error string. Each test works under its own
 * temporary directory, removed afterwards, and reads results back from disk.
 */
#include "host/data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "helpers/runtime_fixture.h"

namespace cinetrove::host {
namespace {

namespace fs = std::filesystem;

class DataDirTest : public ::testing::Test {
 protected:
  DataDirTest() : dir(testing::fresh_temp_dir("datadir")) {}
  ~DataDirTest() override { fs::remove_all(dir); }
  static mode_t mode_of(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    // Drops the file type bits, so a directory's 040700 compares as 0700.
    return st.st_mode & 07777;
  }
  fs::path dir;
};

TEST_F(DataDirTest, AnAbsentDirectoryIsCreatedPrivate) {
  const fs::path wanted = dir / "a" / "b" / "catalogue";
  std::string error;
  const auto got = prepare_data_dir(wanted.string(), &error);
  ASSERT_TRUE(got) << error;
  EXPECT_EQ(*got, wanted.string());
  EXPECT_TRUE(fs::is_directory(wanted));
  EXPECT_EQ(mode_of(wanted), 0700u);
  // Parents made on the way must be private too, not just the last directory.
  EXPECT_EQ(mode_of(dir / "a"), 0700u);
  // An existing one is used as it is.
  ::chmod(wanted.c_str(), 0755);
  // 0755 differs from the 0700 given at creation, so resetting the mode would show. The trailing
  // slash must be accepted as well.
  ASSERT_TRUE(prepare_data_dir(wanted.string() + "/", &error));
  EXPECT_EQ(mode_of(wanted), 0755u);
}

TEST_F(DataDirTest, WithoutAChoiceTheUsersDataHomeIsUsed) {
  ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
  std::string error;
  const auto got = prepare_data_dir(std::nullopt, &error);
  ASSERT_TRUE(got) << error;
  EXPECT_EQ(*got, (dir / "xdg" / "cinetrove").string());
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", (dir / "home").c_str(), 1);
  // With XDG_DATA_HOME unset, the path is built from HOME.
  ASSERT_TRUE(prepare_data_dir(std::nullopt, &error));
  EXPECT_TRUE(fs::is_directory(dir / "home" / ".local" / "share" / "cinetrove"));
}

TEST_F(DataDirTest, ADirectoryThatCannotBeUsedIsOneLineNamingIt) {
  std::ofstream(dir / "plain") << "x";
  // A plain file fails differently as the directory itself and as its parent; the second message
  // ends with the system's own error text.
  const std::pair<fs::path, std::string> cases[] = {
      {dir / "plain", "the data directory " + (dir / "plain").string() + " is not a directory"},
      {dir / "plain" / "sub",
       "cannot use the data directory " + (dir / "plain" / "sub").string() + ": Not a directory"},
  };
  for (const auto& [path, message] : cases) {
    std::string error;
    EXPECT_FALSE(prepare_data_dir(path.string(), &error));
    EXPECT_EQ(error, message);
  }
}

}  // namespace
}  // namespace cinetrove::host
