// The names a report may not be written to: the catalogue's files and
// their companions in any letter case and by any path (".", "..", other
// directories, symbolic links, chains of them, links that lead nowhere),
// and whatever is not a regular file or a character device.
#include "reports/report_name.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "helpers/runtime_fixture.h"

namespace cinetrove::reports {
namespace {

namespace fs = std::filesystem;

class ReportNameTest : public ::testing::Test {
 protected:
  ReportNameTest() : root(testing::fresh_temp_dir("report-name")), data(root / "data") {
    fs::create_directories(data / "sub");
    fs::create_directories(root / "elsewhere");
    for (const char* name : {"CINETRV.DAT", "CINETRV.HLP", "PEOPLE.DAT", "old.txt"}) {
      std::ofstream(data / name) << "kept";
    }
    fs::create_symlink("CINETRV.HLP", data / "help.txt");
    fs::create_symlink("help.txt", data / "chain.txt");  // a link to a link
    fs::create_symlink("NEWFILMS.DAT", data / "nowhere.txt");
    fs::create_symlink(data / "PEOPLE.DAT", root / "elsewhere" / "people.txt");
    fs::create_symlink(data, root / "elsewhere" / "datadir");
    fs::create_symlink(data / "old.txt", data / "to-old.txt");
    ::mkfifo((data / "pipe").c_str(), 0644);
  }
  ~ReportNameTest() override { fs::remove_all(root); }

  std::optional<std::string> refusal(const std::string& name,
                                     std::string_view help = "CINETRV.HLP") {
    return report_name_refusal(data.string(), name, help);
  }

  fs::path root, data;
};

TEST_F(ReportNameTest, TheCatalogueFilesAndWhatIsNotAFileAreRefused) {
  const std::string other = (root / "elsewhere").string();
  struct Case {
    std::string name;
    const char* why;  // nullptr: the name may be used
  };
  const Case cases[] = {
      {"report.txt", nullptr},  // new
      {"", nullptr},            // no file: the standard printer
      {"old.txt", nullptr},     // replaced, as asked
      {"report.da", nullptr},
      {".dat.txt", nullptr},
      {"/dev/null", nullptr},  // a character device, as a printer port is
      {"to-old.txt", nullptr},
      {other + "/new.txt", nullptr},
      {"cinetrv.dat", "a file of the catalogue"},
      {"SOMEWHERE.Dat", "a file of the catalogue"},  // any data file, even one not there yet
      {"CINETRV.DAT-journal", "a file of the catalogue"},
      {"people.dat-KEYS", "a file of the catalogue"},
      {"Cinetrv.Dat-New", "a file of the catalogue"},
      {"cinetrv.hlp", "a file of the catalogue"},
      {"#con#.$$$", "a file of the catalogue"},
      {"./CINETRV.HLP", "a file of the catalogue"},
      {"sub/../cinetrv.hlp", "a file of the catalogue"},
      {"../data/CINETRV.HLP", "a file of the catalogue"},
      {other + "/datadir/cinetrv.hlp", "a file of the catalogue"},
      {"help.txt", "a file of the catalogue"},
      {"chain.txt", "a file of the catalogue"},
      {"nowhere.txt", "a file of the catalogue"},
      {other + "/people.txt", "a file of the catalogue"},
      {"pipe", "not a file"},
      {"sub", "a directory"},
      {"..", "a directory"},
  };
  for (const Case& c : cases) {
    const auto got = refusal(c.name);
    if (c.why == nullptr) {
      EXPECT_FALSE(got) << c.name << ": " << got.value_or("");
    } else {
      EXPECT_EQ(got.value_or("(allowed)"), c.why) << c.name;
    }
  }
  // The help window texts by the name this run uses for them.
  EXPECT_EQ(refusal("myhelp.txt", "MYHELP.TXT").value_or("(allowed)"), "a file of the catalogue");
  // Nothing was touched on the way.
  std::ifstream in(data / "CINETRV.HLP");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "kept");
}

}  // namespace
}  // namespace cinetrove::reports
