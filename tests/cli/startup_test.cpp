// The start-up of a run on a catalogue made under the delivered default:
// every data file of the file set, the sorter's old copies among them, is
// re-enciphered under the user's identifier before anything uses it, and
// the user is told once.
#include "cli/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/files.h"
#include "data/memory.h"
#include "helpers/runtime_fixture.h"
#include "host/records/record_file.h"
#include "host/records/record_store.h"

namespace cinetrove::cli {
namespace {

constexpr std::string_view kDefault = "CTROVE7";
constexpr std::string_view kOwn = "K7QX2MP";

std::vector<host::RecordFile*> every_file(data::Files& f) {
  return {&f.films(), &f.people(),    &f.codes(),      &f.config(),   &f.sorts(),
          &f.help(),  &f.old_films(), &f.old_people(), &f.old_codes()};
}

// For each file of the set, whether it opens under `owner` alone.
std::vector<bool> open_under(const std::string& dir, std::string_view owner) {
  host::RecordStore store(dir, owner);
  data::Mem mem;
  data::Files files(store, mem);
  std::vector<bool> out;
  for (host::RecordFile* f : every_file(files)) {
    out.push_back(f->open().good());
    if (f->is_open()) f->close();
  }
  return out;
}

Startup startup_of(std::string_view own, std::optional<std::string_view> delivered) {
  Startup s;
  s.settings = host::Settings::parse("owner = " + std::string(own));
  if (delivered) s.delivered = host::Settings::parse("owner = " + std::string(*delivered));
  return s;
}

TEST(Startup, EveryDataFileMadeUnderTheDefaultIsReencipheredAndToldOnce) {
  const auto dir = testing::fresh_temp_dir("startup-rekey");
  {
    host::RecordStore store(dir.string(), kDefault);
    data::Mem mem;
    data::Files files(store, mem);
    for (host::RecordFile* f : every_file(files)) {
      ASSERT_TRUE(f->create().good()) << f->name();
      f->close();
    }
  }
  const std::vector<bool> all(9, true), none(9, false);
  ASSERT_EQ(open_under(dir.string(), kDefault), all);

  // The user's identifier is the default itself, or no delivered settings
  // were found: nothing is touched.
  for (const Startup& s : {startup_of(kDefault, kDefault), startup_of(kOwn, std::nullopt)}) {
    host::RecordStore store(dir.string(), *s.settings.owner(nullptr));
    std::vector<std::string> notes;
    reencipher_old_files(s, store, &notes);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(store.reenciphered(), 0);
  }
  EXPECT_EQ(open_under(dir.string(), kDefault), all);

  const Startup s = startup_of(kOwn, kDefault);
  {
    host::RecordStore store(dir.string(), kOwn);
    std::vector<std::string> notes;
    reencipher_old_files(s, store, &notes);
    EXPECT_EQ(notes, std::vector<std::string>{std::string(host::RecordFile::kReencipheredNotice)});
    EXPECT_EQ(store.reenciphered(), 9);
  }
  EXPECT_EQ(open_under(dir.string(), kOwn), all);
  EXPECT_EQ(open_under(dir.string(), kDefault), none);
  // The next start has nothing to do or tell.
  host::RecordStore store(dir.string(), kOwn);
  std::vector<std::string> notes;
  reencipher_old_files(s, store, &notes);
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(store.reenciphered(), 0);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace cinetrove::cli
