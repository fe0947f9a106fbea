// The installation's settings file: name = value lines, comments, faults
// named by line, the owner identifier's rules, and which file wins.
#include "host/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace cinetrove::host {
namespace {

TEST(SettingsTest, ParsesNamesCaseInsensitivelyAndSkipsComments) {
  std::string err;
  // Blanks around the name and the value are dropped, and the empty third line is passed over
  // without a fault. Names match in either direction of case: "Owner" is found as OWNER, "lpt1" as
  // LPT1.
  auto s = Settings::parse("# comment\n  Owner =  ABCDEFG \n\nlpt1 = queue:PDF\n", &err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(s.get("OWNER").value(), "ABCDEFG");
  EXPECT_EQ(s.get("LPT1").value(), "queue:PDF");
  EXPECT_FALSE(s.get("lpt2").has_value());
}

TEST(SettingsTest, MalformedLineIsReportedByNumber) {
  std::string err;
  Settings::parse("owner = ABCDEFG\nthis is wrong\n", &err);
  EXPECT_EQ(err, "line 2 is not \"name = value\"");
}

TEST(SettingsTest, OwnerMustBeSevenAsciiCharactersAndIsNeverEchoed) {
  // The rule counts characters and bytes alike, so neither text with an accented letter passes,
  // whichever of its two counts happens to be 7. Being ASCII is not enough either: a tab is
  // refused, while a blank and a hyphen are accepted.
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"owner = ABCDEFG", true},
               {"owner = AB-D fG", true},
               {"owner = ABCDEF", false},
               {"owner = ABCDEFGH", false},
               {"owner =", false},
               {"", false},
               {"owner = ABCDEF\xc3\xa9", false},  // 7 characters, 8 bytes
               {"owner = ABC\xc3\xa9"
                "EF",
                false},  // 7 bytes, 6 characters
               {"owner = ABC\tEFG", false}};
  for (const auto& c : cases) {
    std::string err;
    auto v = Settings::parse(c.text).owner(&err);
    EXPECT_EQ(v.has_value(), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_FALSE(err.empty());
      // Each refused identifier that isn't empty begins with ABC, so finding that in the message
      // would mean part of it had leaked.
      EXPECT_EQ(err.find("ABC"), std::string::npos) << "the identifier must not be shown";
    }
    // "owner =" is 7 characters long, so this bound leaves out the empty and the missing owner,
    // whose wording is not fixed here.
    if (!c.ok && std::string_view(c.text).size() > 8) {
      EXPECT_NE(err.find("must be 7 ASCII characters"), std::string::npos) << err;
    }
  }
}

TEST(SettingsTest, ANameGivenTwiceIsRefusedNamingBothLines) {
  std::string err;
  Settings::parse("owner = ABCDEFG\n# a comment\nlpt1 = /dev/null\nOWNER = HIJKLMN\n", &err);
  EXPECT_EQ(err, "lines 1 and 4 both set owner: keep one of them");
  EXPECT_EQ(err.find("HIJ"), std::string::npos);
}

TEST(SettingsTest, UserFileWinsOverTheInstallationDefault) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folders; a
  // leftover with the same id is removed first.
  fs::path dir = fs::temp_directory_path() / ("cinetrove-settings-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "prog");
  fs::create_directories(dir / "xdg/cinetrove");
  std::ofstream(dir / "prog/settings.default") << "owner = DEFAULT\n";
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // The text is copied because setenv may invalidate the pointer getenv returned. After that, old
  // only tells whether the variable was set at all.
  std::string saved = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", (dir / "xdg").c_str(), 1);

  std::string err;
  // The user's folder exists but is still empty, so the search falls through to settings.default.
  auto s = Settings::load((dir / "prog").string(), &err);
  ASSERT_TRUE(s) << err;
  EXPECT_EQ(s->get("owner").value(), "DEFAULT");

  std::ofstream(dir / "xdg/cinetrove/settings") << "owner = USEROWN\n";
  s = Settings::load((dir / "prog").string(), &err);
  ASSERT_TRUE(s) << err;
  EXPECT_EQ(s->get("owner").value(), "USEROWN");

  fs::remove_all(dir / "prog");
  fs::remove_all(dir / "xdg");
  EXPECT_FALSE(Settings::load((dir / "prog").string(), &err));
  EXPECT_NE(err.find("no settings file"), std::string::npos);

  if (old)
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
  fs::remove_all(dir);
}

// Gives each test an emptied folder as XDG_CONFIG_HOME, with path naming the user's settings file
// inside it. That file does not exist until the test makes it, so a test can equally put a folder
// or a link in its place.
class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest()
      : dir(std::filesystem::temp_directory_path() /
            ("cinetrove-settings-file-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "cinetrove");
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    path = (dir / "cinetrove" / "settings").string();
  }
  ~SettingsFileTest() override {
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(dir);
  }
  // Replaces the whole file. The mode is set by chmod afterwards because the umask would trim the
  // mode of a newly created file, and an existing file would keep its old one.
  void write(std::string_view text, mode_t mode) {
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
  }
  static mode_t mode_of(const std::string& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    // Drops the file type bits, so that a plain file compares equal to 0600. stat follows links,
    // so for a link this is the mode of its target.
    return st.st_mode & 07777;
  }
  std::filesystem::path dir;
  std::string path;
};

TEST_F(SettingsFileTest, AFileOthersMayReadIsMadePrivateAndTheUserIsTold) {
  // Access by the group alone (0640), by others alone (0606) or by both (0644) is each enough to
  // have the file narrowed to 0600.
  for (mode_t loose : {0644, 0640, 0606, 0660}) {
    write("owner = ABCDEFG\n", loose);
    std::string err, notice;
    // With an empty list of delivered files, only the user's own file can satisfy the load.
    auto s = Settings::load(std::vector<std::string>{}, &err, &notice);
    ASSERT_TRUE(s) << err;
    EXPECT_EQ(mode_of(path), 0600u) << std::oct << loose;
    EXPECT_EQ(notice, "the settings file " + path +
                          " could be read by others: it is now private (mode 600)");
    EXPECT_EQ(s->owner(&err).value(), "ABCDEFG");
  }
  write("owner = ABCDEFG\n", 0600);
  std::string err, notice;
  ASSERT_TRUE(Settings::load(std::vector<std::string>{}, &err, &notice));
  EXPECT_EQ(notice, "");
}

TEST_F(SettingsFileTest, ProblemsNameTheFileAndWhatToDo) {
  std::string err;
  // Eight characters still load: the identifier's rule is applied by owner(), which names the file
  // too. A name given twice, below, already fails in load().
  write("owner = ABCDEFGH\n", 0600);
  auto s = Settings::load(std::vector<std::string>{}, &err);
  ASSERT_TRUE(s) << err;
  EXPECT_FALSE(s->owner(&err));
  EXPECT_EQ(err,
            "the owner identifier in the settings file " + path +
                " must be 7 ASCII characters (letters, digits or marks): correct its owner line");

  write("owner = ABCDEFG\nowner = ABCDEFG\n", 0600);
  EXPECT_FALSE(Settings::load(std::vector<std::string>{}, &err));
  EXPECT_EQ(err, "settings file " + path + ": lines 1 and 2 both set owner: keep one of them");

  // A settings name that is a folder, or a link that leads nowhere: not
  // read, and the message says what it found.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  EXPECT_FALSE(Settings::load(std::vector<std::string>{}, &err));
  EXPECT_EQ(err, "cannot read the settings file " + path + ": it is a folder, not a file");
  std::filesystem::remove(path);
  std::filesystem::create_symlink(dir / "elsewhere", path);
  EXPECT_FALSE(Settings::load(std::vector<std::string>{}, &err));
  // Only the start is compared; the reason after the colon is left open.
  EXPECT_EQ(err.rfind("cannot read the settings file " + path + ": ", 0), 0u) << err;
}

// Dotfiles kept in a folder of their own and linked into place: the link is
// followed, and the permissions that count are those of the file it reaches.
TEST_F(SettingsFileTest, ALinkIsFollowedAndTheFileItReachesIsChecked) {
  const std::string kept = (dir / "dotfiles-settings").string();
  std::ofstream(kept) << "owner = ABCDEFG\n";
  std::filesystem::create_symlink(kept, path);
  // The same file is loaded twice through the link: at 0600 without a notice, then at 0644, where
  // the target is narrowed and the user is told.
  for (mode_t mode : {0600, 0644}) {
    ::chmod(kept.c_str(), mode);
    std::string err, notice;
    auto s = Settings::load(std::vector<std::string>{}, &err, &notice);
    ASSERT_TRUE(s) << err;
    EXPECT_EQ(s->owner(&err).value(), "ABCDEFG");
    EXPECT_TRUE(s->users());
    EXPECT_EQ(mode_of(kept), 0600u) << std::oct << mode;
    EXPECT_EQ(notice.empty(), mode == 0600) << notice;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(path)) << "the link itself stays";
}

TEST_F(SettingsFileTest, TheDeliveredSettingsAreReadWhateverTheUsersFileHolds) {
  write("owner = ABCDEFG\n", 0600);
  const std::string delivered = (dir / "settings.default").string();
  std::ofstream(delivered) << "owner = CTROVE7\n";
  std::string err;
  // The delivered file is offered here as well, yet the user's file comes first.
  auto users = Settings::load(std::vector<std::string>{delivered}, &err);
  ASSERT_TRUE(users) << err;
  EXPECT_EQ(users->owner(&err).value(), "ABCDEFG");
  // load_delivered() passes over the user's file and goes down its list past the missing entry to
  // the first file it can use. With nothing but a missing entry it returns no settings.
  auto d = Settings::load_delivered({(dir / "missing").string(), delivered});
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->users());
  EXPECT_EQ(d->owner(&err).value(), "CTROVE7");
  EXPECT_FALSE(Settings::load_delivered({(dir / "missing").string()}));
}

}  // namespace
}  // namespace cinetrove::host
