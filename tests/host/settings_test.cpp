// The installation's settings file: name = value lines, comments, faults
// named by line, the owner identifier's rules, and which file wins.
#include "host/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace cinetrove::host {
namespace {

TEST(SettingsTest, ParsesNamesCaseInsensitivelyAndSkipsComments) {
  std::string err;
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

TEST(SettingsTest, OwnerMustBeSevenCharactersAndIsNeverEchoed) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"owner = ABCDEFG", true}, {"owner = ABCDEF", false}, {"owner = ABCDEFGH", false},
               {"owner =", false}, {"", false}};
  for (const auto& c : cases) {
    std::string err;
    auto v = Settings::parse(c.text).owner(&err);
    EXPECT_EQ(v.has_value(), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_FALSE(err.empty());
      EXPECT_EQ(err.find("ABCDEF"), std::string::npos) << "the identifier must not be shown";
    }
  }
}

TEST(SettingsTest, UserFileWinsOverTheInstallationDefault) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("cinetrove-settings-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "prog");
  fs::create_directories(dir / "xdg/cinetrove");
  std::ofstream(dir / "prog/settings.default") << "owner = DEFAULT\n";
  const char* old = std::getenv("XDG_CONFIG_HOME");
  std::string saved = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", (dir / "xdg").c_str(), 1);

  std::string err;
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

  if (old) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace cinetrove::host
