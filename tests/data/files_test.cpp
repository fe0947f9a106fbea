// The data files of a run: each buffer wired to its own record file, names
// and numbers as the file-set manager uses them, the help file's disk name.
#include "data/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

namespace cinetrove::data {
namespace {

// Builds a Files object on a record store in a temporary directory and tests it from outside. One
// test sends bytes from a buffer to disk and back, one compares the pointers returned by the name
// and number lookups with the accessors' own files, and one reads the disk name that the help file
// takes from Mem. A Files is built from the store and a Mem, so both exist before it in every
// test.
class FilesTest : public ::testing::Test {
 protected:
  FilesTest() : dir_(fresh_dir()), store_(dir_.string(), "FILESTS") {}
  ~FilesTest() override {
    // The error code keeps remove_all from throwing on a file system error, because an exception
    // leaving a destructor would end the whole test program.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // The process id separates test programs running at the same time, and the counter separates
  // fixtures within one program: the first gets a name ending in -0, the next -1. Removing the
  // directory first clears leftovers from an earlier process that had the same id.
  static std::filesystem::path fresh_dir() {
    static std::atomic<int> n{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("cinetrove-files-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
  }

  // Must stay declared before store_, since members are initialised in declaration order and
  // store_ is built from this path.
  std::filesystem::path dir_;
  host::RecordStore store_;
};

TEST_F(FilesTest, EveryBufferIsTheOneItsFileReadsAndWrites) {
  Mem mem;
  Files files(store_, mem);
  struct Case {
    const char *name;
    // The lambdas spell out the reference return type; a deduced one would drop the reference and
    // return a RecordFile by value.
    std::function<host::RecordFile &()> file;
    std::span<char> record;
    std::span<char> memo;
    std::string_view disk_name;
  } cases[] = {
      {"FLM", [&]() -> host::RecordFile & { return files.films(); }, files.FLM.record(),
       files.FLM.memo_bytes(), "CINETRV.DAT"},
      {"PEO",
       [&]() -> host::RecordFile & { return files.people(); },
       files.PEO.record(),
       {},
       "PEOPLE.DAT"},
      {"COD",
       [&]() -> host::RecordFile & { return files.codes(); },
       files.COD.record(),
       {},
       "CODES.DAT"},
      {"CFG",
       [&]() -> host::RecordFile & { return files.config(); },
       files.CFG.record(),
       {},
       "CONFIG.DAT"},
      {"SOR",
       [&]() -> host::RecordFile & { return files.sorts(); },
       files.SOR.record(),
       {},
       "SORTS.DAT"},
      {"SRH",
       [&]() -> host::RecordFile & { return files.help(); },
       files.SRH.record(),
       {},
       "HELP.DAT"},
      {"ZOF", [&]() -> host::RecordFile & { return files.old_films(); }, files.ZOF.record(),
       files.ZOF.memo_bytes(), "OLDFILMS.DAT"},
      {"ZOP",
       [&]() -> host::RecordFile & { return files.old_people(); },
       files.ZOP.record(),
       {},
       "OLDPEOPL.DAT"},
      {"ZOC",
       [&]() -> host::RecordFile & { return files.old_codes(); },
       files.ZOC.record(),
       {},
       "OLDCODES.DAT"},
  };
  // Each file in turn stores a record made of its own letter and reads it
  // back into a wiped buffer; a buffer wired to the wrong file shows up as
  // the wrong bytes (or as bytes that never arrive).
  char letter = 'A';
  for (auto &c : cases) {
    SCOPED_TRACE(c.name);
    host::RecordFile &f = c.file();
    EXPECT_EQ(f.name(), c.disk_name);
    ASSERT_TRUE(f.create().good()) << f.last().text;
    std::fill(c.record.begin(), c.record.end(), letter);
    // Adding 32 turns the capital into its small letter, so FLM stores 'A' in the record and 'a'
    // in the memo, and a mix-up of the two areas shows.
    std::fill(c.memo.begin(), c.memo.end(), static_cast<char>(letter + 32));
    ASSERT_TRUE(f.add().good()) << f.last().text;
    const std::int64_t n = f.pointer();
    // Without this wipe the comparison below would pass on the bytes left from before add(), even
    // if get_no() delivered nothing.
    std::fill(c.record.begin(), c.record.end(), ' ');
    std::fill(c.memo.begin(), c.memo.end(), ' ');
    ASSERT_TRUE(f.get_no(n).good()) << f.last().text;
    EXPECT_EQ(std::string(c.record.begin(), c.record.end()), std::string(c.record.size(), letter));
    EXPECT_EQ(std::string(c.memo.begin(), c.memo.end()),
              std::string(c.memo.size(), static_cast<char>(letter + 32)));
    ++letter;
  }
}

// Lookup goes by the file's label, ignoring case and trailing blanks, and not by its disk name:
// "SRC_Help" is found but "HELP" is not.
TEST_F(FilesTest, NamesAndNumbersOfTheFileSet) {
  Mem mem;
  Files files(store_, mem);
  struct Case {
    std::string_view name;
    host::RecordFile *file;
  } names[] = {
      {"CINETRV", &files.films()},
      {"Cinetrv", &files.films()},
      {"SORTS", &files.sorts()},
      {"People", &files.people()},
      {"Config", &files.config()},
      {"CODES", &files.codes()},
      {"SRC_Help", &files.help()},
      {"SRC_HELP    ", &files.help()},
      {"OLDFILMS", &files.old_films()},
      {"OldPeople", &files.old_people()},
      {"oldcodes", &files.old_codes()},
      {"HELP", nullptr},
      {"XXFILM", nullptr},
      {"", nullptr},
  };
  for (const auto &c : names) EXPECT_EQ(files.by_name(c.name), c.file) << '"' << c.name << '"';

  // Numbers run from 1 to 6; their neighbours 0 and 7 give null, as does a negative number.
  const std::pair<int, host::RecordFile *> numbers[] = {
      {0, nullptr},         {1, &files.films()},  {2, &files.sorts()},
      {3, &files.people()}, {4, &files.config()}, {5, &files.codes()},
      {6, &files.help()},   {7, nullptr},         {-1, nullptr},
  };
  for (const auto &[n, f] : numbers) EXPECT_EQ(files.by_number(n), f) << n;
}

TEST_F(FilesTest, HelpFileIsNamedByTheMemoryVariable) {
  struct Case {
    std::string_view helpfile, disk_name;
  } cases[] = {{"HELP", "HELP.DAT"}, {"pages", "PAGES.DAT"}, {"Cine.hlp", "CINE.HLP"}};
  for (const auto &c : cases) {
    Mem mem;
    // Set before Files is constructed. A name without an extension gains .DAT, one with an
    // extension keeps it, and both come out in capitals.
    mem.HELPFILE = c.helpfile;
    Files files(store_, mem);
    EXPECT_EQ(files.help().name(), c.disk_name) << c.helpfile;
  }
}

}  // namespace
}  // namespace cinetrove::data
