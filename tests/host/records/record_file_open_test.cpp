// Opening: the error codes, foreign and damaged files, and keys that must
// be rebuilt (missing, made to other definitions, or damaged on disk).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/records/owner_key.h"
#include "host/records/record_file.h"
#include "host/records/record_file_fixture.h"

namespace cinetrove::host {
namespace {

using testing::FilmSet;
using testing::TempDir;
namespace film = testing::film;

// Runs SQL on a record file with the owner's key, as another tool might.
void raw_sql(const std::string& path, const std::string& sql,
             std::string_view owner = testing::kOwner) {
  OwnerKey key(owner);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  std::string all = ("PRAGMA key = \"" + std::string(key.raw_key()) + "\"") +
                    "; PRAGMA cipher_page_size = 4096; " + sql;
  char* msg = nullptr;
  EXPECT_EQ(sqlite3_exec(db, all.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
  sqlite3_free(msg);
  sqlite3_close(db);
}

// The name may be a table's as well as an index's, since sqlite_master lists both. The result is 0
// when no such name exists. Callers assert a page above 1, because page 1 holds the schema and 0
// would send flip_byte outside the file.
std::int64_t root_page(const std::string& path, const std::string& index) {
  OwnerKey key(testing::kOwner);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(
      db,
      (("PRAGMA key = \"" + std::string(key.raw_key()) + "\"") + "; PRAGMA cipher_page_size = 4096")
          .c_str(),
      nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     ("SELECT rootpage FROM sqlite_master WHERE name = '" + index + "'").c_str(),
                     -1, &st, nullptr);
  std::int64_t page = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return page;
}

// SQLite counts pages from 1, so page 5 with at = 1000 changes the byte at 4 * 4096 + 1000 =
// 17384. The XOR value is not zero, so the byte is sure to differ. Call it on a closed file,
// because the whole file is read and written back.
void flip_byte(const std::string& path, std::int64_t page, std::size_t at) {
  std::string bytes = testing::read_file_bytes(path);
  bytes[static_cast<std::size_t>(page - 1) * 4096 + at] ^= 0x5a;
  testing::write_file_bytes(path, bytes);
}

class Opening : public ::testing::Test {
 protected:
  // A closed film file with `n` films.
  void make_films(int n) {
    ASSERT_TRUE(f.file.create().good());
    // Titles count down while tapes count up. Five films are "Film 1000", "Film 999" down to "Film
    // 996" with tapes 0 to 4. Compared as text, "Film 1000" comes first and "Film 996" next, so
    // title order differs from record order.
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(f.add({.title = "Film " + std::to_string(1000 - i),
                         .tape = std::to_string(i),
                         .memo = "memo " + std::to_string(i)})
                      .good());
    }
    // Closed so that the tests can change the bytes on disk, or run SQL on them, before the next
    // open.
    ASSERT_TRUE(f.file.close().good());
  }
  // Every film's title and memo read in key order, "" when reading fails.
  std::string titles_by_key(int key) {
    // A failure comes back as text in place of the list, so comparing the result with an earlier
    // good list also catches a read that stopped halfway.
    std::string out;
    if (!f.file.set(key).good()) return "set failed";
    while (!f.file.eof()) {
      if (!f.file.next().good()) return "next failed: " + f.file.last().text;
      out += f.title() + "=" + f.b.memo_text() + ";";
    }
    return out;
  }
  std::string path() const { return dir.file("CINETRV.DAT"); }

  // dir is declared before f because f is built from its path; f is also destroyed first, while
  // the directory is still there.
  TempDir dir;
  FilmSet f{dir.path()};
};

TEST_F(Opening, ErrorCodesForMissingAndAlreadyOpenFiles) {
  Status s = f.file.open();
  EXPECT_EQ(s.code, err::kMissing);
  EXPECT_FALSE(s.text.empty());
  EXPECT_FALSE(f.file.is_open());
  make_films(1);
  ASSERT_TRUE(f.file.open().good());
  EXPECT_FALSE(f.file.read_only());
  // A second open or create on the same object is refused without disturbing the one in progress,
  // which the count of records confirms.
  EXPECT_EQ(f.file.open().code, err::kAlreadyOpen);
  EXPECT_EQ(f.file.create().code, err::kAlreadyOpen);
  EXPECT_TRUE(f.file.is_open());
  EXPECT_EQ(f.file.records(), 1);  // still open and whole
  ASSERT_TRUE(f.file.close().good());
  // Closing a file that is already closed is reported as an error, not passed over.
  EXPECT_EQ(f.file.close().code, err::kOther);
  // An existing file is found whatever the letter case of its name.
  std::filesystem::rename(path(), dir.file("cinetrv.dat"));
  ASSERT_TRUE(f.file.open().good());
  EXPECT_EQ(f.file.records(), 1);
}

// Nothing that is not one of our files may crash an open, read as missing,
// or be changed by the attempt.
TEST_F(Opening, ForeignAndDamagedFilesGiveATextAndStayUntouched) {
  // Made once in a directory of its own and read after the close, so the damaged cases below start
  // from the bytes of one complete file.
  auto valid_film_file = [&] {
    TempDir other;
    FilmSet g(other.path());
    EXPECT_TRUE(g.file.create().good());
    for (int i = 0; i < 40; ++i)
      EXPECT_TRUE(g.add({.title = "T" + std::to_string(i), .memo = "m"}).good());
    g.file.close();
    return testing::read_file_bytes(other.file("CINETRV.DAT"));
  };
  const std::string film_bytes = valid_film_file();
  const struct {
    const char* what;
    std::function<void()> make;
    const char* text;  // part of the text expected
  } cases[] = {
      {"another owner identifier",
       [&] {
         // The layout and disk name match and the owner differs, so the key is what stops this
         // open.
         FilmSet g(dir.path(), "OTHER01");
         ASSERT_TRUE(g.file.create().good());
         ASSERT_TRUE(g.add({.title = "Theirs"}).good());
       },
       "wrong owner"},
      {"plain SQLite file",
       [&] {
         sqlite3* db = nullptr;
         sqlite3_open(path().c_str(), &db);
         sqlite3_exec(db,
                      "CREATE TABLE records(no INTEGER PRIMARY KEY, rec BLOB); INSERT INTO records "
                      "VALUES (1, x'00')",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       "data file"},
      {"text file",
       [&] { testing::write_file_bytes(path(), "Tape 1: Casablanca\nTape 2: Vertigo\n"); },
       "data file"},
      {"empty file", [&] { testing::write_file_bytes(path(), ""); }, "data file"},
      {"random bytes",
       [&] {
         std::string b(3 * 4096, '\0');
         // The bytes follow from the index alone, so each run tests the same content.
         for (std::size_t i = 0; i < b.size(); ++i)
           b[i] = static_cast<char>((i * 2654435761u) >> 13);
         testing::write_file_bytes(path(), b);
       },
       "data file"},
      {"truncated to half",
       [&] { testing::write_file_bytes(path(), film_bytes.substr(0, film_bytes.size() / 2)); },
       "damaged"},
      {"truncated inside the first page",
       [&] { testing::write_file_bytes(path(), film_bytes.substr(0, 1000)); }, ""},
      {"first page flipped",
       [&] {
         std::string b = film_bytes;
         b[200] ^= 1;
         testing::write_file_bytes(path(), b);
       },
       ""},
      {"a file of another layout",
       [&] {
         // Made through the same store, and so under the same key: the file decrypts, and what
         // sets it apart is the layout recorded in it.
         testing::Buffers nb(testing::names::kRecord);
         RecordFile names(f.store, testing::names::layout(), nb.rec_span());
         ASSERT_TRUE(names.create().good());
         names.close();
         std::filesystem::rename(dir.file("PEOPLE.DAT"), path());
       },
       "another kind of record"},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty directory; the listing check at the end of the loop depends
    // on it.
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directory(dir.path());
    c.make();
    const std::string bytes = testing::read_file_bytes(path());
    Status s = f.file.open();
    EXPECT_NE(s.code, err::kNone) << c.what;
    // Being taken for missing, or for a file that merely needs its keys rebuilt, would lead a
    // caller on to create() or build(), and both write.
    EXPECT_NE(s.code, err::kMissing) << c.what;
    EXPECT_NE(s.code, err::kRebuildKeys) << c.what;
    EXPECT_FALSE(s.text.empty()) << c.what;
    EXPECT_NE(s.text.find(c.text), std::string::npos) << c.what << ": " << s.text;
    // The text may be shown to anyone, so it must not give away the owner identifier.
    EXPECT_EQ(s.text.find(testing::kOwner), std::string::npos) << c.what;
    EXPECT_FALSE(f.file.is_open()) << c.what;
    EXPECT_EQ(testing::read_file_bytes(path()), bytes) << c.what;
    // The failed open must leave no journal or other companion beside the file either.
    EXPECT_EQ(testing::listing(dir.path()), std::vector<std::string>{"CINETRV.DAT"}) << c.what;
  }
}

TEST_F(Opening, AMissingKeyIndexAsksForARebuildThatRestoresIt) {
  make_films(30);
  const std::string expected = [&] {
    f.file.open();
    std::string t = titles_by_key(film::KTITLE);
    f.file.close();
    return t;
  }();
  raw_sql(path(), "DROP INDEX records_k0");
  Status s = f.file.open();
  EXPECT_EQ(s.code, err::kRebuildKeys);
  EXPECT_FALSE(s.text.empty());
  EXPECT_TRUE(f.file.is_open());  // so that the rebuild can follow
  // With the index gone, reading by that key and adding are both refused until build() has run.
  EXPECT_EQ(f.file.set(film::KTITLE).code, err::kRebuildKeys);
  EXPECT_EQ(f.file.add().code, err::kRebuildKeys);
  // Lengths are compared because the order differs: each film adds the same characters to the
  // string in either order.
  EXPECT_EQ(titles_by_key(RecordFile::kRecordOrder).size(),
            expected.size());  // record order still reads
  ASSERT_TRUE(f.file.build().good()) << f.file.last().text;
  EXPECT_TRUE(f.file.is_open());
  EXPECT_EQ(titles_by_key(film::KTITLE), expected);
  ASSERT_TRUE(f.file.close().good());
  // Opening again shows that the rebuilt index was stored, not just held by the open file.
  ASSERT_TRUE(f.file.open().good());
  EXPECT_EQ(titles_by_key(film::KTITLE), expected);
  EXPECT_EQ(f.file.records(), 30);
}

TEST_F(Opening, KeysMadeToOtherDefinitionsAreRebuiltToTheLayout) {
  make_films(5);
  // The same records, but KTITLE now runs over the tape number alone.
  FileLayout changed = film::layout();
  // In title order the five tapes would read 0,4,3,2,1, so the 0,1,2,3,4 expected below cannot
  // come from the old index.
  changed.keys[film::KTITLE].parts = {{film::kTape, 4}};
  changed.keys.pop_back();  // and one index fewer
  testing::Buffers b(film::kRecord, film::kMemo);
  RecordFile file(f.store, changed, b.rec_span(), b.memo_span());
  EXPECT_EQ(file.open().code, err::kRebuildKeys);
  ASSERT_TRUE(file.close().good());
  ASSERT_TRUE(file.build().good()) << file.last().text;  // opens the file itself
  EXPECT_TRUE(file.is_open());
  std::string tapes;
  file.set(film::KTITLE);
  while (!file.eof() && file.next().good()) tapes += b.text(film::kTape, 4) + ",";
  EXPECT_EQ(tapes, "0,1,2,3,4,");
  ASSERT_TRUE(file.close().good());
  ASSERT_TRUE(file.open().good());
  // ...and the original layout now finds them made to other definitions.
  EXPECT_EQ(f.file.open().code, err::kRebuildKeys);
}

TEST_F(Opening, DamageFoundInAKeyIsRememberedUntilABuildRepairsIt) {
  make_films(60);
  ASSERT_TRUE(f.file.open().good());
  const std::string expected = titles_by_key(film::KTITLE);
  ASSERT_TRUE(f.file.close().good());
  // A search enters an index at its root page, so damage there is met by the first read through
  // this key.
  const std::int64_t page = root_page(path(), "records_k0");
  ASSERT_GT(page, 1);
  flip_byte(path(), page, 1000);

  // The open-time check is cheap and does not read the key's pages.
  ASSERT_TRUE(f.file.open().good());
  f.b.clear();
  // The damage may show when the order is set or when the first record is fetched; the test
  // accepts either.
  Status s = f.file.set(film::KTITLE);
  if (s.good()) s = f.file.next();
  EXPECT_EQ(s.code, err::kRebuildKeys) << s.text;
  // This companion file carries the finding past the close. The next open asks for a rebuild
  // because of it, though the open above succeeded on the same damage, and a successful build
  // removes it.
  EXPECT_TRUE(std::filesystem::exists(path() + "-keys"));
  EXPECT_EQ(titles_by_key(RecordFile::kRecordOrder).empty(), false);  // records are sound
  EXPECT_TRUE(f.file.get_no(7).good());
  ASSERT_TRUE(f.file.close().good());

  EXPECT_EQ(f.file.open().code, err::kRebuildKeys);
  ASSERT_TRUE(f.file.build().good()) << f.file.last().text;
  EXPECT_FALSE(std::filesystem::exists(path() + "-keys"));
  EXPECT_EQ(titles_by_key(film::KTITLE), expected);
  EXPECT_EQ(f.file.records(), 60);
  ASSERT_TRUE(f.file.close().good());
  EXPECT_TRUE(f.file.open().good());
}

TEST_F(Opening, DamageInAnIndexBuiltOnDemandIsRepairedByBuildingIt) {
  ASSERT_TRUE(f.file.create().good());
  for (int i = 0; i < 300; ++i) {
    // Categories repeat every 7 films and ratings every 3, giving 21 pairs: films 0 and 21 both
    // have C0 and R0. The index therefore holds many equal values.
    ASSERT_TRUE(f.add({.title = "T" + std::to_string(i),
                       .category = "C" + std::to_string(i % 7),
                       .rating = "R" + std::to_string(i % 3)})
                    .good());
  }
  ASSERT_TRUE(f.file.build(film::RAT_CAT).good());
  ASSERT_TRUE(f.file.close().good());
  const std::int64_t page = root_page(path(), "ix3_k");
  ASSERT_GT(page, 1);
  flip_byte(path(), page, 500);

  // Building the damaged index again cannot drop its pages in place; the
  // whole file is made afresh instead.
  ASSERT_TRUE(f.file.open().good());
  ASSERT_TRUE(f.file.build(film::RAT_CAT).good()) << f.file.last().text;
  std::string last_key;
  int n = 0;
  ASSERT_TRUE(f.file.set(film::RAT_CAT).good());
  while (!f.file.eof()) {
    ASSERT_TRUE(f.file.next().good()) << f.file.last().text;
    const std::string k = f.file.key_value(film::RAT_CAT);
    // Equal neighbours are allowed because values repeat. Order alone would not reveal a lost
    // entry, so the films are counted too.
    EXPECT_LE(last_key, k);
    last_key = k;
    ++n;
  }
  EXPECT_EQ(n, 300);
  ASSERT_TRUE(f.file.close().good());
  EXPECT_TRUE(f.file.open().good());
}

// A tool may have switched the file to write-ahead logging, whose companions
// would not move with the file: opening for writing puts the rollback
// journal back.
TEST_F(Opening, AFileLeftInAnotherJournalModeGetsItsRollbackJournalBack) {
  make_films(2);
  // SQLite records WAL mode in the file itself, so it outlasts this connection.
  raw_sql(path(), "PRAGMA journal_mode = WAL");
  ASSERT_TRUE(f.file.open().good()) << f.file.last().text;
  // A write would bring the -wal and -shm companions into being if the mode were still WAL; the
  // listing after the close shows neither.
  ASSERT_TRUE(f.add({.title = "After"}).good());
  ASSERT_TRUE(f.file.close().good());
  EXPECT_EQ(testing::listing(dir.path()), std::vector<std::string>{"CINETRV.DAT"});
  // The mode is read through a separate connection, so the answer comes from the file and not from
  // the record layer's own settings.
  OwnerKey key(testing::kOwner);
  sqlite3* db = nullptr;
  sqlite3_open(path().c_str(), &db);
  sqlite3_exec(
      db,
      (("PRAGMA key = \"" + std::string(key.raw_key()) + "\"") + "; PRAGMA cipher_page_size = 4096")
          .c_str(),
      nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // "delete" is SQLite's name for the rollback journal that is removed when a transaction ends.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "delete");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST_F(Opening, ADamagedRecordPageGivesATextOnReadingIt) {
  make_films(3);
  // The root page of the table itself, not of a key, so fetching any record has to pass through
  // it.
  const std::int64_t page = root_page(path(), "records");
  ASSERT_GT(page, 1);
  flip_byte(path(), page, 2000);
  ASSERT_TRUE(f.file.open().good());
  Status s = f.file.get_no(1);
  // Not kRebuildKeys: keys are computed from the records, so a rebuild could not bring back a
  // damaged record page.
  EXPECT_EQ(s.code, err::kOther);
  EXPECT_NE(s.text.find("damaged"), std::string::npos) << s.text;
}

}  // namespace
}  // namespace cinetrove::host
