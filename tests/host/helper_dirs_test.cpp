// The real program runner looks for a helper program in the installation's
// helper folders, in order, before PATH, and never in the current
// directory while PATH is set.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "helpers/runtime_fixture.h"
#include "host/program_runner.h"

namespace cinetrove::host {
namespace {

namespace fs = std::filesystem;

void write_script(const fs::path& path, const std::string& says, const fs::path& out) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\nprintf '" << says << "' > '" << out.string() << "'\n";
  ::chmod(path.c_str(), 0755);
}

// A file that cannot be opened reads as an empty string, so a helper that never ran fails the
// comparison with its label.
std::string read(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(HelperDirs, TheFirstHelperFolderWinsThenTheNextThenPath) {
  const fs::path root = testing::fresh_temp_dir("helpers");
  const fs::path out = root / "out";
  write_script(root / "libexec" / "page", "libexec", out);
  write_script(root / "bin" / "page", "bin", out);
  write_script(root / "path" / "page", "path", out);
  // Copied into a string because the setenv that follows may invalidate the pointer getenv
  // returns.
  const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", ((root / "path").string() + ":/usr/bin:/bin").c_str(), 1);

  // Each row leaves one place fewer for the helper. With "missing" ahead of bin the search must
  // pass over a folder that is not there, and with "missing" alone only PATH's copy is left.
  struct Case {
    std::vector<std::string> dirs;
    std::string want;
  } cases[] = {
      {{(root / "libexec").string(), (root / "bin").string()}, "libexec"},
      {{(root / "missing").string(), (root / "bin").string()}, "bin"},
      {{(root / "missing").string()}, "path"},
  };
  for (const auto& c : cases) {
    // The output of the row before goes first, so whatever is read below was written by this run.
    fs::remove(out);
    SystemProgramRunner runner(c.dirs);
    // Asked for as PAGE while the scripts are named page, so a row passes only if the runner also
    // finds the lower-case file.
    const RunResult r = runner.run({"PAGE", {}});
    EXPECT_TRUE(r.started) << c.want << ": " << r.error;
    EXPECT_EQ(read(out), c.want);
  }
  ::setenv("PATH", saved.c_str(), 1);
  fs::remove_all(root);
}

}  // namespace
}  // namespace cinetrove::host
