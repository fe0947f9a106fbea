// Getting a whole file back after a sort that could not finish: the old
// copy put back by the next CFM_CHECK (and what becomes of the file found
// under the name), the claims that keep a sort in progress from being
// disturbed, a sort refused while another program holds the file, and a
// damaged file that the sorter reads nothing from and leaves as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/records/file_lock.h"
#include "host/records/owner_key.h"
#include "maintenance/sorter_fixture.h"
#include "system/file_set.h"
#include "system/old_copy.h"

namespace cinetrove::testing {
namespace {

namespace fs = std::filesystem;

class InterruptedSortTest : public SorterFixture {
 protected:
  InterruptedSortTest() {
    written_films = {
        {"Vertigo", ""}, {"Brazil", ""}, {"Metropolis", ""}, {"Alien", ""}, {"Zardoz", ""}};
  }

  // Films by number into a film-like file; `changed` films get another
  // description than the catalogue's.
  void write_ids(const host::FileLayout& layout, const std::vector<std::uint32_t>& ids,
                 const std::vector<std::uint32_t>& changed = {}) {
    data::FlmRecord f;
    host::RecordFile file(store, layout, f.record(), f.memo_bytes());
    ASSERT_TRUE(file.create().good());
    for (std::uint32_t id : ids) {
      f = film(id, written_films[id]);
      if (std::find(changed.begin(), changed.end(), id) != changed.end()) f.memo[0] = '#';
      ASSERT_TRUE(file.add().good()) << file.last().text;
    }
    ASSERT_TRUE(file.close().good());
  }
  host::FileLayout kept_layout(const std::string& name) const {
    host::FileLayout l = data::films_layout();
    l.disk_name = name;
    return l;
  }
  // The film file's numbers, read without checking them against the
  // catalogue (a kept file may hold changed films).
  std::vector<std::uint32_t> ids_in(const host::FileLayout& layout) {
    std::vector<std::uint32_t> ids;
    for (const data::FlmRecord& f : read_film_file(layout)) ids.push_back(film_id(f).value_or(999));
    return ids;
  }

  // CFM_CHECK of the film file as a procedure does it, with `answers`
  // keys for its messages. True when it waited for more keys.
  bool check_films(int answers = 1) {
    for (int i = 0; i < answers; ++i) script.key(key::Enter);
    const std::string id = system::CFM_INIT(*rt, "Test");
    bool waited = false;
    try {
      system::CFM_CHECK(*rt, rt->files.films(), "Cinetrv", id, "Test");
    } catch (const host::ScriptExhausted&) {
      waited = true;
    }
    system::CFM_EXIT(*rt, "Test", id);
    EXPECT_TRUE(script.script_empty()) << "keys left unread";
    return waited;
  }
};

const std::string kBack = "A sort of CINETRV.DAT was interrupted: its old copy is back";

// What is found beside the old copy of films 0-4, and what becomes of it.
struct LeftCase {
  const char* name;
  bool new_file;                       // a CINETRV.DAT is there
  std::vector<std::uint32_t> ids;      // its films
  std::vector<std::uint32_t> changed;  // of those, changed since the old copy was made
  std::string kept_as;                 // "" when it is removed
};

void PrintTo(const LeftCase& c, std::ostream* os) { *os << c.name; }

class LeftBehind : public InterruptedSortTest, public ::testing::WithParamInterface<LeftCase> {};

TEST_P(LeftBehind, TheOldCopyComesBackAndTheNewFileGoesOnlyWhenItHoldsNothingElse) {
  const LeftCase& c = GetParam();
  write_ids(data::old_films_layout(), {3, 1, 4, 0, 2});
  if (c.new_file) write_ids(data::films_layout(), c.ids, c.changed);

  EXPECT_FALSE(check_films(c.kept_as.empty() ? 1 : 2));
  std::vector<std::string> messages{kBack};
  if (!c.kept_as.empty()) messages.push_back("The unfinished new file is kept as " + c.kept_as);
  EXPECT_EQ(term.messages, messages);
  std::vector<std::string> files{"CINETRV.DAT"};
  if (!c.kept_as.empty()) files.insert(files.begin(), c.kept_as);
  EXPECT_EQ(disk_files(), files);
  // The old copy, as it was, under the file's name.
  EXPECT_EQ(film_ids(), (std::vector<std::uint32_t>{3, 1, 4, 0, 2}));
  if (!c.kept_as.empty()) {
    EXPECT_EQ(ids_in(kept_layout(c.kept_as)), c.ids);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftBehind,
    ::testing::Values(LeftCase{"NoNewFile", false, {}, {}, ""},
                      LeftCase{"EmptyNewFile", true, {}, {}, ""},
                      LeftCase{"PartOfTheFilms", true, {2, 0}, {}, ""},
                      LeftCase{"EveryFilm", true, {0, 1, 2, 3, 4}, {}, ""},
                      LeftCase{"AFilmChangedSince", true, {0, 1}, {1}, "CINETRV.001"},
                      LeftCase{"AFilmTwice", true, {1, 1}, {}, "CINETRV.001"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterruptedSortTest, AFilmOnlyInTheNewFileKeepsItUnderTheNextFreeName) {
  written_films.push_back({"Solaris", ""});  // film 5, added after the old copy was made
  write_ids(data::old_films_layout(), {0, 1});
  data::FlmRecord f;
  {
    host::RecordFile file(store, data::films_layout(), f.record(), f.memo_bytes());
    ASSERT_TRUE(file.create().good());
    for (std::uint32_t id : {1u, 5u}) {
      f = film(id, written_films[id]);
      ASSERT_TRUE(file.add().good());
    }
    ASSERT_TRUE(file.close().good());
  }
  std::ofstream(dir / "CINETRV.001") << "kept from an earlier time";

  EXPECT_FALSE(check_films(2));
  EXPECT_EQ(term.messages,
            (std::vector<std::string>{kBack, "The unfinished new file is kept as CINETRV.002"}));
  EXPECT_EQ(film_ids(), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(film_ids(kept_layout("CINETRV.002")), (std::vector<std::uint32_t>{1, 5}));
  EXPECT_EQ(bytes_on_disk("CINETRV.001"), "kept from an earlier time");
}

TEST_F(InterruptedSortTest, ANewFileThatCannotBeReadIsKept) {
  write_ids(data::old_films_layout(), {0, 1, 2});
  std::ofstream(dir / "CINETRV.DAT") << "half a file";
  EXPECT_FALSE(check_films(2));
  EXPECT_EQ(term.messages,
            (std::vector<std::string>{kBack, "The unfinished new file is kept as CINETRV.001"}));
  EXPECT_EQ(film_ids(), (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(bytes_on_disk("CINETRV.001"), "half a file");
}

// The old copy cannot be moved back: a file found under the name that
// holds a film of its own goes back there too, and the user is told where
// the records are.
TEST_F(InterruptedSortTest, AFileKeptAsideComesBackWhenTheOldCopyCannot) {
  write_ids(data::old_films_layout(), {0, 1, 2});
  write_ids(data::films_layout(), {2}, {2});
  int renames = 0;
  store.set_fault_hook([&renames](std::string_view what, std::string_view) {
    if (what == "rename" && ++renames == 2) return host::Status{host::err::kOther, "injected"};
    return host::Status::ok();
  });
  EXPECT_FALSE(check_films(3));
  EXPECT_EQ(term.messages, (std::vector<std::string>{
                               "A sort of CINETRV.DAT was interrupted and could not be undone",
                               "Its records are all in OLDFILMS.DAT, which cannot be put back:",
                               "OLDFILMS.DAT: injected"}));
  store.set_fault_hook({});
  EXPECT_EQ(disk_files(), (std::vector<std::string>{"CINETRV.DAT", "OLDFILMS.DAT"}));
  EXPECT_EQ(ids_in(data::films_layout()), std::vector<std::uint32_t>{2});
  EXPECT_EQ(film_ids(data::old_films_layout()), (std::vector<std::uint32_t>{0, 1, 2}));
}

// A claim on either file is a sort in progress, here or in another
// program: nothing is moved and nothing said. (A lock taken on its own
// descriptor stands for another program: flock() claims do not share.)
TEST_F(InterruptedSortTest, ASortInProgressIsLeftAlone) {
  enum class Holder { OldCopy, File, OldCopyOpenHere };
  for (Holder h : {Holder::OldCopy, Holder::File, Holder::OldCopyOpenHere}) {
    SCOPED_TRACE(static_cast<int>(h));
    write_ids(data::old_films_layout(), {0, 1, 2});
    write_ids(data::films_layout(), {1});
    const std::vector<std::string> files = disk_files();
    host::FileLock lock;
    host::Status e;
    if (h == Holder::OldCopyOpenHere) {
      ASSERT_TRUE(rt->files.old_films().open().good());
    } else {
      const fs::path held = dir / (h == Holder::OldCopy ? "OLDFILMS.DAT" : "CINETRV.DAT");
      ASSERT_EQ(lock.take(held.string(), false, e), host::FileLock::Result::kTaken);
    }

    EXPECT_FALSE(check_films(0));
    EXPECT_TRUE(term.messages.empty());
    EXPECT_EQ(disk_files(), files);
    rt->files.films().close();
    rt->files.old_films().close();
    lock.release();
    EXPECT_EQ(film_ids(), std::vector<std::uint32_t>{1});
    EXPECT_EQ(film_ids(data::old_films_layout()), (std::vector<std::uint32_t>{0, 1, 2}));
    fs::remove(dir / "CINETRV.DAT");
    fs::remove(dir / "OLDFILMS.DAT");
  }
}

// The sorter's own check puts an old copy back for each of its files, then
// sorts what came back.
TEST_F(InterruptedSortTest, EachSortPutsItsOldCopyBackFirst) {
  struct Case {
    int item;
    host::FileLayout old_layout, layout;
    std::string own;
  };
  const std::vector<std::string> names = {"Zola", "Adams", "Moreau"};
  for (const Case& c :
       {Case{kPeople, data::old_people_layout(), data::people_layout(), "PEOPLE.DAT"},
        Case{kCodes, data::old_codes_layout(), data::codes_layout(), "CODES.DAT"}}) {
    SCOPED_TRACE(c.own);
    term.messages.clear();
    if (c.item == kPeople) {
      write_records<data::PeoRecord>(
          c.old_layout, 3, [&](data::PeoRecord& r, std::size_t i) { r.NAMES = names[i]; });
    } else {
      write_records<data::CodRecord>(c.old_layout, 3, [&](data::CodRecord& r, std::size_t i) {
        r.SCODETYPE = "C";
        r.SCODE = names[i];
      });
    }
    EXPECT_FALSE(sort(c.item, 1));
    EXPECT_EQ(term.messages, std::vector<std::string>{"A sort of " + c.own +
                                                      " was interrupted: its old copy is back"});
    EXPECT_FALSE(on_disk(c.old_layout.disk_name));
    std::vector<std::string> got = c.item == kPeople ? read_records<data::PeoRecord>(c.layout)
                                                     : read_records<data::CodRecord>(c.layout);
    ASSERT_EQ(got.size(), 3u);
    const std::size_t at = c.item == kPeople ? 0 : 1;
    EXPECT_EQ(got[0].substr(at, 5), "Adams");
    EXPECT_EQ(got[2].substr(at, 4), "Zola");
  }
  write_ids(data::old_films_layout(), {0, 4, 2});
  term.messages.clear();
  EXPECT_FALSE(sort(kFilms, 1));
  EXPECT_EQ(term.messages, std::vector<std::string>{kBack});
  EXPECT_EQ(film_ids(), (std::vector<std::uint32_t>{2, 0, 4}));  // Metropolis, Vertigo, Zardoz
}

// ---- another program holds the file -----------------------------------------

// A process of its own that holds a claim on a file until it is let go.
class OtherProgram {
 public:
  explicit OtherProgram(const fs::path& file) {
    int ready[2], go[2];
    if (pipe(ready) != 0 || pipe(go) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(go[1]);
      const int fd = ::open(file.c_str(), O_RDONLY);
      const char ok = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
      (void)!write(ready[1], &ok, 1);
      char c;
      (void)!read(go[0], &c, 1);
      _exit(0);
    }
    close(ready[1]);
    close(go[0]);
    go_ = go[1];
    char ok = 'n';
    if (read(ready[0], &ok, 1) != 1) ok = 'n';
    close(ready[0]);
    holds_ = ok == 'y';
  }
  ~OtherProgram() {
    if (go_ >= 0) close(go_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool holds() const { return holds_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  bool holds_ = false;
};

TEST_F(InterruptedSortTest, AFileAnotherProgramHoldsIsNotSorted) {
  struct Case {
    int item;
    std::string own, label;
  };
  write_ids(data::films_layout(), {4, 3, 2, 1, 0});
  write_records<data::PeoRecord>(
      data::people_layout(), 2, [](data::PeoRecord& r, std::size_t i) { r.NAMES = i ? "A" : "B"; });
  write_records<data::CodRecord>(data::codes_layout(), 2, [](data::CodRecord& r, std::size_t i) {
    r.SCODETYPE = "C";
    r.SCODE = i ? "A" : "B";
  });
  for (const Case& c :
       {Case{kFilms, "CINETRV.DAT", "Cinetrv Film"}, Case{kPeople, "PEOPLE.DAT", "People"},
        Case{kCodes, "CODES.DAT", "Codes"}}) {
    SCOPED_TRACE(c.own);
    term.messages.clear();
    const std::vector<std::string> files = disk_files();
    const std::string bytes = bytes_on_disk(c.own);
    {
      OtherProgram other(dir / c.own);
      ASSERT_TRUE(other.holds());
      const int beeps = script.beeps();
      EXPECT_FALSE(sort(c.item, 2));
      ASSERT_EQ(term.messages.size(), 2u);
      EXPECT_EQ(term.messages[0],
                "The " + c.label + " file is in use by another program: not sorted");
      EXPECT_EQ(term.messages[1].rfind(
                    c.own + " is claimed by process " + std::to_string(other.pid()), 0),
                0u)
          << term.messages[1];
      EXPECT_EQ(script.beeps(), beeps + 1);
      EXPECT_FALSE(sorter_active());
      EXPECT_FALSE(rt->files.films().is_open());
    }
    EXPECT_EQ(disk_files(), files);
    EXPECT_EQ(bytes_on_disk(c.own), bytes);
  }
}

// ---- damage -------------------------------------------------------------------

// The root page of a file's records table, read with the owner's key.
std::int64_t records_root_page(const fs::path& path) {
  host::OwnerKey key(kTestOwner);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, (key.key_pragma() + "; PRAGMA cipher_page_size = 4096").c_str(), nullptr,
               nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'records'", -1, &st,
                     nullptr);
  const std::int64_t page = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return page;
}

void flip_byte(const fs::path& path, std::int64_t page, std::size_t at) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekg(static_cast<std::streamoff>((page - 1) * 4096 + static_cast<std::int64_t>(at)));
  char c = 0;
  f.get(c);
  f.seekp(static_cast<std::streamoff>((page - 1) * 4096 + static_cast<std::int64_t>(at)));
  f.put(static_cast<char>(c ^ 0x5a));
}

class SorterDamageTest : public SorterFixture {};

TEST_F(SorterDamageTest, ADamagedFileIsNotSortedAndStaysAsItWas) {
  std::vector<Titles> films;
  for (int i = 0; i < 200; ++i) films.push_back({"Film " + std::to_string(1000 - i), ""});
  write_films(films);
  const std::int64_t page = records_root_page(dir / "CINETRV.DAT");
  ASSERT_GT(page, 1);
  flip_byte(dir / "CINETRV.DAT", page, 2000);
  const std::string damaged = bytes_on_disk("CINETRV.DAT");

  EXPECT_FALSE(sort(kFilms, 3));
  ASSERT_EQ(term.messages.size(), 3u);
  EXPECT_EQ(term.messages[0], "The records of the Cinetrv Film file cannot be read whole");
  EXPECT_NE(term.messages[1].find("damaged"), std::string::npos) << term.messages[1];
  EXPECT_EQ(term.messages[2], "Nothing was sorted: CINETRV.DAT is as it was before");
  EXPECT_EQ(script.beeps(), 1);
  EXPECT_EQ(disk_files(), std::vector<std::string>{"CINETRV.DAT"});
  EXPECT_EQ(bytes_on_disk("CINETRV.DAT"), damaged);
}

}  // namespace
}  // namespace cinetrove::testing
